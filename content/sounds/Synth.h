#pragma once
// A small mono synthesiser for the game's clips: oscillators, noise, envelopes, filters, resonators and a
// reverb, all on float signals at 44100 Hz in [-1, 1]. Everything is deterministic: noise takes a seed.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace content {

inline constexpr int SAMPLE_RATE = 44100;

using Signal = std::vector<float>; // mono samples at SAMPLE_RATE

[[nodiscard]] std::size_t SamplesFor(double seconds); // whole samples in `seconds` (0 when negative)
[[nodiscard]] double SecondsOf(const Signal& signal);
[[nodiscard]] float DbToGain(float decibels);
[[nodiscard]] float GainToDb(float gain); // -inf for 0

// ---- sources ----
enum class Waveform { Sine, Triangle, Saw, Square };
enum class NoiseColour { White, Pink, Brown };

// A steady tone; saw and square are band-limited (polyBLEP) so high notes do not alias.
[[nodiscard]] Signal Tone(Waveform waveform, double frequency, double seconds, float amplitude = 1.0f,
                          double phase = 0.0);
// A tone whose frequency glides exponentially from `startHz` to `endHz` over its length.
[[nodiscard]] Signal Sweep(Waveform waveform, double startHz, double endHz, double seconds, float amplitude = 1.0f);
// Noise of the given colour, about unit peak before `amplitude`: white is flat, pink falls 3 dB per
// octave, brown 6 dB per octave (a rumble).
[[nodiscard]] Signal Noise(NoiseColour colour, double seconds, std::uint32_t seed, float amplitude = 1.0f);
// A short percussive click: one full-scale sample followed by a quickly decaying noise tail.
[[nodiscard]] Signal Click(double seconds, std::uint32_t seed, float amplitude = 1.0f);

// One damped partial of a struck object.
struct Mode {
    double frequency{440.0}; // Hz
    double decay{0.1};       // seconds for the partial to fall by 1/e
    float amplitude{1.0f};
};
// The ring of a struck object: a sum of exponentially decaying sines (wood knock, glass clink, steel).
[[nodiscard]] Signal Modes(const std::vector<Mode>& modes, double seconds);
// A plucked string (Karplus-Strong): `brightness` 0..1 sets how bright the attack is, `decay` the
// seconds for the note to fall by 60 dB.
[[nodiscard]] Signal Pluck(double frequency, double seconds, float brightness, double decay, std::uint32_t seed);

// ---- envelopes (applied in place) ----
struct Adsr {
    double attack{0.01}; // seconds to full level
    double decay{0.1};   // seconds from full level to sustain
    float sustain{0.7f}; // level held until the release
    double release{0.2}; // seconds, ending at the end of the signal
};
void ApplyAdsr(Signal& signal, const Adsr& envelope);
// A linear rise over `attack` seconds, then exponential decay with time constant `decay` seconds.
void ApplyExpDecay(Signal& signal, double decay, double attack = 0.0);
void FadeIn(Signal& signal, double seconds);
void FadeOut(Signal& signal, double seconds);

// ---- filters ----
// A one-pole filter: 6 dB per octave, no resonance. Cheap and never rings.
class OnePole final {
public:
    static OnePole LowPass(double cutoffHz);
    static OnePole HighPass(double cutoffHz);
    [[nodiscard]] float Process(float x);
    void SetLowPass(double cutoffHz);

private:
    float _a{0};           // smoothing coefficient
    float _state{0};       // low-passed value
    bool _highPass{false}; // output the input minus the low-passed value
};

// A second-order (RBJ cookbook) filter, 12 dB per octave with a resonance set by Q.
class Biquad final {
public:
    enum class Kind { LowPass, HighPass, BandPass };
    Biquad() = default;
    Biquad(Kind kind, double frequencyHz, double q);
    void Set(Kind kind, double frequencyHz, double q); // keeps the state, for swept filters
    [[nodiscard]] float Process(float x);
    void Reset();

private:
    float _b0{1}, _b1{0}, _b2{0}, _a1{0}, _a2{0}; // normalised coefficients
    float _z1{0}, _z2{0};                         // transposed direct form II state
};

void LowPass(Signal& signal, double cutoffHz, double q = 0.7071);
void HighPass(Signal& signal, double cutoffHz, double q = 0.7071);
void BandPass(Signal& signal, double centreHz, double q = 1.0);
void OnePoleLowPass(Signal& signal, double cutoffHz);
void OnePoleHighPass(Signal& signal, double cutoffHz);

// A mono Schroeder-style reverb (parallel damped combs into series all-passes), as in a small room.
class Reverb final {
public:
    explicit Reverb(float roomSize = 0.7f, float damping = 0.4f); // both 0..1
    [[nodiscard]] float Process(float x);                         // the wet signal only

private:
    struct Comb {
        std::vector<float> buffer;
        std::size_t index{0};
        float filter{0};
    };
    struct AllPass {
        std::vector<float> buffer;
        std::size_t index{0};
    };
    std::vector<Comb> _combs;
    std::vector<AllPass> _allPasses;
    float _feedback{0.8f};
    float _damping{0.4f};
};

// ---- mixing and measuring ----
// Adds `source` times `gain` into `into` starting at sample `offset`, growing `into` as needed.
void MixInto(Signal& into, const Signal& source, std::size_t offset = 0, float gain = 1.0f);
// As MixInto, but samples past the end of `into` wrap to its start: for loops that must join seamlessly.
void MixWrapped(Signal& into, const Signal& source, std::size_t offset, float gain = 1.0f);
void Scale(Signal& signal, float gain);
// Soft saturation (tanh) with the given drive, level-matched for small signals.
void Saturate(Signal& signal, float drive);
[[nodiscard]] float Peak(const Signal& signal);  // largest absolute sample
[[nodiscard]] double Mean(const Signal& signal); // the DC offset
[[nodiscard]] double Rms(const Signal& signal);
// The RMS of the loudest stretch of `windowSeconds` (the whole signal when shorter): how loud a short sound
// is while it sounds, which the RMS of its whole length, silence included, does not say.
[[nodiscard]] double LoudestRms(const Signal& signal, double windowSeconds);
void RemoveDc(Signal& signal); // subtracts the mean
// Scales the signal so that its peak sits at `peakDb` dBFS (e.g. -1). A silent signal is left as it is.
void Normalize(Signal& signal, float peakDb = -1.0f);

} // namespace content
