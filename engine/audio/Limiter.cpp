#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

Limiter::Limiter(int channels, int sampleRate, Settings settings)
    : _channels(std::max(channels, 1)), _lookAhead(std::max(settings.lookAhead, 1)),
      _ceiling(std::clamp(settings.ceiling, 0.01f, 1.0f) * 32767.0f), _makeup(std::max(settings.makeup, 0.0f)),
      _releaseStep(float(1.0 - std::exp(-1.0 / (std::max(settings.release, 1e-4) * std::max(sampleRate, 1))))),
      _delayed(std::size_t(_lookAhead * _channels), 0.0f), _required(std::size_t(_lookAhead), 1.0f),
      _windowMin(std::size_t(_lookAhead), 1.0f), _windowSum(double(_lookAhead)) {}

void Limiter::Process(std::int16_t* samples, std::size_t frames) {
    const auto length = std::size_t(_lookAhead);
    const auto channels = std::size_t(_channels);
    for (std::size_t f = 0; f < frames; ++f) {
        std::int16_t* frame = samples + f * channels;
        _index = (_index + 1) % length;

        // The frame comes into the line, with the gain it needs to stay under the ceiling.
        float* in = &_delayed[_index * channels];
        float peak = 0.0f;
        for (std::size_t c = 0; c < channels; ++c) {
            in[c] = float(frame[c]) * _makeup;
            peak = std::max(peak, std::abs(in[c]));
        }
        _required[_index] = peak > _ceiling ? _ceiling / peak : 1.0f;

        // The least need over the look-ahead, averaged over the look-ahead once more: the gain glides down
        // across lookAhead frames and is at or below the need of every frame inside the line, so also of
        // the one leaving it now.
        const float least = *std::min_element(_required.begin(), _required.end());
        _windowSum += double(least) - double(_windowMin[_index]);
        _windowMin[_index] = least;
        if (_index == 0) { // summed afresh once per turn of the ring, so rounding cannot creep in
            _windowSum = 0;
            for (float m : _windowMin)
                _windowSum += m;
        }
        const float target = std::min(1.0f, float(_windowSum / double(length)));
        _gain = target < _gain ? target : _gain + (target - _gain) * _releaseStep;
        _leastGain = std::min(_leastGain, _gain);

        // The oldest frame of the line leaves, lookAhead - 1 frames after it came in. The clamp only takes
        // off what float rounding of the average may leave over the ceiling.
        const float* out = &_delayed[((_index + 1) % length) * channels];
        for (std::size_t c = 0; c < channels; ++c)
            frame[c] = std::int16_t(std::lround(std::clamp(out[c] * _gain, -_ceiling, _ceiling)));
    }
}

} // namespace engine
