#pragma once
// A look-ahead peak limiter for the mix bus. It first multiplies by `makeup` (the mixer mixes its voices
// that far under full scale, so that their sum does not saturate, and gives the level back here), then
// keeps every sample within the ceiling: the gain starts to fall `lookAhead` frames before a peak arrives,
// reaches exactly what the peak needs as it passes, and recovers over `release`. A mix that stays under
// the ceiling comes out as it went in, only late by the look-ahead. Interleaved 16-bit frames are worked on
// in place; nothing is allocated after construction and no lock is taken, so it runs on the audio thread.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Limiter final {
public:
    struct Settings {
        float ceiling{0.891f}; // the largest |sample| let out, as a fraction of full scale (0.891: -1 dBFS)
        float makeup{1.0f};    // gain before limiting
        int lookAhead{64};     // frames (64 at 44.1 kHz: 1.5 ms), the time the gain takes to fall
        double release{0.08};  // seconds for the gain to recover by 1/e once the peak has passed
    };

    Limiter(int channels, int sampleRate, Settings settings);

    void Process(std::int16_t* samples, std::size_t frames);     // interleaved, in place
    [[nodiscard]] float Gain() const { return _gain; }           // applied to the frame last let out (1: idle)
    [[nodiscard]] float LeastGain() const { return _leastGain; } // the lowest since construction
    [[nodiscard]] int Channels() const { return _channels; }
    [[nodiscard]] int Latency() const { return _lookAhead - 1; } // frames the output lags the input

private:
    int _channels;
    int _lookAhead;
    float _ceiling;                // in sample units
    float _makeup;                 // gain before limiting
    float _releaseStep;            // fraction of the way back to the target gain per frame
    std::vector<float> _delayed;   // lookAhead frames of input (after makeup), a ring
    std::vector<float> _required;  // the gain each of the last lookAhead frames needs, a ring
    std::vector<float> _windowMin; // the least required gain over the look-ahead, for each of the last frames
    std::size_t _index{0};         // ring position of the newest frame
    double _windowSum;             // sum of _windowMin
    float _gain{1.0f};
    float _leastGain{1.0f};
};

} // namespace engine
