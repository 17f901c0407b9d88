/*
 * Brings play requests into range, renders a varied play into plain samples, and keeps voices on a
 * clock that makes no sound. Play clamps the variation, works out when the voice will end and
 * stores it; the queries then compare that end with the current time. Time moves only in Advance,
 * so a voice that does not loop counts as playing until the clock is advanced far enough or it is
 * stopped.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float ClampVolume(float v) {
    // The finite test comes first because std::clamp would hand a NaN straight back; infinity
    // gives silence too, not full volume.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

} // namespace

PlayVariation Clamped(const AudioClip& clip, const PlayVariation& v, bool loop) {
    PlayVariation out;
    // A clip has at least one take, which keeps the upper bound from falling below zero, where
    // std::clamp is undefined.
    out.take = std::clamp(v.take, 0, clip.TakeCount() - 1);
    out.pitch = std::isfinite(v.pitch) ? std::clamp(v.pitch, 0.5f, 2.0f) : 1.0f;
    out.gain = ClampVolume(v.gain);
    out.delay = loop || !std::isfinite(v.delay) ? 0.0 : std::clamp(v.delay, 0.0, 1.0);
    return out;
}

double PlayedLength(const AudioClip& clip, const PlayVariation& variation, bool loop) {
    // Clamping first keeps the pitch at 0.5 or more, so the division is sound: a 2 s take at pitch
    // 0.5 after a 0.25 s delay gives 4.25 s. For a loop this is one pass.
    const PlayVariation v = Clamped(clip, variation, loop);
    return v.delay + clip.Length(v.take) / v.pitch;
}

std::shared_ptr<AudioClip> RenderVariation(const AudioClip& clip, const PlayVariation& variation) {
    const PlayVariation varied = Clamped(clip, variation, false);
    const float rate = varied.pitch, level = varied.gain;
    const AudioClip::Samples16& in = clip.Samples(varied.take);
    const int channels = clip.Channels();
    const std::size_t inFrames = clip.Frames(varied.take);
    const auto silence = std::size_t(std::lround(varied.delay * clip.SampleRate()));
    // Pitch 2 turns 100 frames into 50 and pitch 0.5 into 200. An empty take gives 0, so the loop
    // below never evaluates inFrames - 1 for it, which would wrap around.
    const auto frames = std::size_t(std::ceil(double(inFrames) / rate));
    AudioClip::Samples16 out((silence + frames) * std::size_t(channels), 0);
    // Each channel as floats with two silent frames on either side, so the interpolation never tests bounds.
    std::vector<float> padded(inFrames + 4);
    for (int c = 0; c < channels; ++c) {
        for (std::size_t f = 0; f < inFrames; ++f)
            padded[f + 2] = float(in[f * std::size_t(channels) + std::size_t(c)]) * level;
        for (std::size_t f = 0; f < frames; ++f) {
            const double position = double(f) * rate;
            const std::size_t i = std::min(std::size_t(position), inFrames - 1); // frames never reads past the end
            const auto t = float(position - double(i));
            // Catmull-Rom through the four frames around the read position.
            const float p0 = padded[i + 1], p1 = padded[i + 2], p2 = padded[i + 3], p3 = padded[i + 4];
            const float value =
                p1 + 0.5f * t * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0)));
            // The cubic can overshoot the samples it passes through, and converting a float
            // outside the 16-bit range is undefined.
            const float clamped = std::clamp(value, -32768.0f, 32767.0f);
            out[(silence + f) * std::size_t(channels) + std::size_t(c)] =
                std::int16_t(clamped + (clamped >= 0.0f ? 0.5f : -0.5f)); // rounded to the nearest
        }
    }
    return std::make_shared<AudioClip>(clip.Name(), clip.SampleRate(), channels, std::move(out));
}

AudioVoice NullMixer::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                           const PlayVariation& variation) {
    if (!clip) {
        Log::Warning("the mixer was asked to play no clip");
        return {};
    }
    Advance(0); // drop voices that ended exactly now, so that their channels are free
    const PlayVariation varied = Clamped(*clip, variation, loop);
    if (clip->Frames(varied.take) == 0) return {};
    if (PlayingCount() >= _channels) {
        Log::Warning("all {} sound channels are busy; \"{}\" was dropped", _channels, clip->Name());
        return {};
    }
    // Counting up before use keeps 0 for the unset voice, and since ids are not reused, an old
    // handle cannot reach a newer voice.
    const AudioVoice voice{++_nextId};
    const float v = ClampVolume(volume);
    _voices.push_back({voice, clip, v, loop, _now + PlayedLength(*clip, varied, loop)});
    // Holds the clamped values, and only for plays that got a voice.
    if (_recording) _played.push_back({clip->Name(), v, loop, _now, voice, varied});
    return voice;
}

const NullMixer::Voice* NullMixer::Find(AudioVoice voice) const {
    for (const Voice& v : _voices)
        if (v.voice == voice && (v.loop || _now < v.endsAt)) return &v;
    return nullptr;
}

void NullMixer::Stop(AudioVoice voice) {
    std::erase_if(_voices, [&](const Voice& v) { return v.voice == voice; });
}

void NullMixer::SetVolume(AudioVoice voice, float volume) {
    for (Voice& v : _voices)
        if (v.voice == voice && (v.loop || _now < v.endsAt)) v.volume = ClampVolume(volume);
}

bool NullMixer::IsPlaying(AudioVoice voice) const {
    return voice.IsSet() && Find(voice) != nullptr;
}

void NullMixer::StopAll() {
    _voices.clear();
}

void NullMixer::SetMasterVolume(float volume) {
    _master = ClampVolume(volume);
}

int NullMixer::PlayingCount() const {
    return int(
        std::count_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.loop || _now < v.endsAt; }));
}

// A negative or NaN step leaves the clock alone but still prunes. A voice ends at the exact moment
// _now reaches endsAt, matching the strict comparison in Find, SetVolume and PlayingCount.
void NullMixer::Advance(double seconds) {
    if (seconds > 0) _now += seconds;
    std::erase_if(_voices, [&](const Voice& v) { return !v.loop && _now >= v.endsAt; });
}

float NullMixer::VolumeOf(AudioVoice voice) const {
    const Voice* v = Find(voice);
    return v ? v->volume : -1.0f;
}

int NullMixer::CountPlayed(const std::string& clipName) const {
    return int(std::count_if(_played.begin(), _played.end(), [&](const Record& r) { return r.clip == clipName; }));
}

} // namespace engine
