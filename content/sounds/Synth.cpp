/*
 * Builds sounds as vectors of samples: a source function allocates a Signal of the wanted length,
 * envelopes, filters and gain functions rewrite it in place, and the mixing functions add it into
 * a longer one. Random sources draw from a generator seeded on each call, so equal arguments give
 * equal samples. OnePole, Biquad and Reverb carry state from one sample to the next and must be
 * fed in time order, while the whole-signal filter functions start a fresh filter on each call.
 * Oscillator and filter frequencies are clamped to at most about half the sample rate.
 */
#include "content/sounds/Synth.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace content {
namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;

// A tiny counter-based generator: the same seed gives the same noise everywhere.
class White final {
public:
    explicit White(std::uint32_t seed) : _state(seed * 0x9e3779b9u + 0x7f4a7c15u) {}
    float Next() { // [-1, 1)
        // The state only counts, by an odd step, so it passes through all 2^32 values before it
        // repeats; the shifts and multiplies scramble each count. Unsigned overflow wraps by
        // definition, and the generator relies on that.
        std::uint32_t h = (_state += 0x9e3779b9u);
        h ^= h >> 16;
        h *= 0x7feb352du;
        h ^= h >> 15;
        h *= 0x846ca68bu;
        h ^= h >> 16;
        // The top 24 bits fit a float exactly. Dividing 0..16777215 by 8388608 gives [0, 2), so 0
        // maps to -1 and the largest value to just below 1.
        return float(h >> 8) / float(1 << 23) - 1.0f;
    }

private:
    std::uint32_t _state;
};

// Residual of the band-limited step, subtracted at a saw's or square's jump.
double PolyBlep(double t, double dt) {
    // Just after the jump: the residual runs from -1 at t = 0 up to 0 at t = dt. When dt is 0
    // neither branch is taken, so nothing divides by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // Just before the jump: this is (t + 1)^2, climbing from 0 to 1. A saw that would fall from 1
    // to -1 therefore meets 0 from both sides.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Oscillator(Waveform waveform, double phase, double dt) { // phase in [0, 1)
    switch (waveform) {
    case Waveform::Sine:
        return std::sin(TWO_PI * phase);
    case Waveform::Triangle:
        // The 0.75 offset makes the triangle start like the sine: phase 0 gives 0, 0.25 gives 1
        // and 0.75 gives -1.
        return 4.0 * std::abs(std::fmod(phase + 0.75, 1.0) - 0.5) - 1.0;
    case Waveform::Saw:
        return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
    case Waveform::Square: {
        const double naive = phase < 0.5 ? 1.0 : -1.0;
        // A square jumps twice per cycle, up at phase 0 and down at 0.5, so the second residual is
        // shifted by half a cycle and has the opposite sign.
        return naive + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
    }
    }
    return 0.0;
}

// Keeps filter state out of the subnormal range, where arithmetic becomes very slow.
float Flush(float x) {
    return std::abs(x) < 1e-20f ? 0.0f : x;
}

} // namespace

std::size_t SamplesFor(double seconds) {
    // Rounds to the nearest sample rather than down, so a product such as 22049.9999 still gives
    // 22050.
    return seconds <= 0.0 ? 0 : std::size_t(std::llround(seconds * SAMPLE_RATE));
}
double SecondsOf(const Signal& signal) {
    return double(signal.size()) / SAMPLE_RATE;
}
float DbToGain(float decibels) {
    return std::pow(10.0f, decibels / 20.0f);
}
float GainToDb(float gain) {
    // The logarithm has no finite value at zero and none below it, so both cases count as silence.
    return gain <= 0.0f ? -INFINITY : 20.0f * std::log10(gain);
}

Signal Tone(Waveform waveform, double frequency, double seconds, float amplitude, double phase) {
    Signal out(SamplesFor(seconds));
    // A step of at most half a cycle keeps the two PolyBlep windows from overlapping and lets a
    // single subtraction below bring the phase back under 1. Higher frequencies are held at 22050
    // Hz.
    const double dt = std::clamp(frequency / SAMPLE_RATE, 0.0, 0.5);
    // Keeps the fractional part for negative phases too: -0.25 becomes 0.75.
    double p = phase - std::floor(phase);
    for (float& s : out) {
        s = float(Oscillator(waveform, p, dt)) * amplitude;
        p += dt;
        if (p >= 1.0) p -= 1.0;
    }
    return out;
}

Signal Sweep(Waveform waveform, double startHz, double endHz, double seconds, float amplitude) {
    Signal out(SamplesFor(seconds));
    // An exponential glide needs two positive ends; otherwise the ratio of 1 holds startHz
    // throughout.
    const double ratio = (startHz > 0.0 && endHz > 0.0) ? endHz / startHz : 1.0;
    double p = 0.0;
    for (std::size_t n = 0; n < out.size(); ++n) {
        // Dividing by size - 1 makes the last sample land on endHz, and a one-sample signal avoids
        // 0 / 0. Halfway from 100 to 400 Hz the frequency is 100 * 4^0.5 = 200 Hz, not 250.
        const double t = out.size() > 1 ? double(n) / double(out.size() - 1) : 0.0;
        const double dt = std::clamp(startHz * std::pow(ratio, t) / SAMPLE_RATE, 0.0, 0.5);
        out[n] = float(Oscillator(waveform, p, dt)) * amplitude;
        p += dt;
        if (p >= 1.0) p -= 1.0;
    }
    return out;
}

Signal Noise(NoiseColour colour, double seconds, std::uint32_t seed, float amplitude) {
    Signal out(SamplesFor(seconds));
    White white(seed);
    switch (colour) {
    case NoiseColour::White:
        for (float& s : out)
            s = white.Next();
        break;
    case NoiseColour::Pink: { // Paul Kellet's economy filter: within 0.5 dB of -3 dB/octave
        float b0 = 0, b1 = 0, b2 = 0;
        for (float& s : out) {
            const float w = white.Next();
            b0 = 0.99765f * b0 + w * 0.0990460f;
            b1 = 0.96300f * b1 + w * 0.2965164f;
            b2 = 0.57000f * b2 + w * 1.0526913f;
            s = b0 + b1 + b2 + w * 0.1848f;
        }
        break;
    }
    case NoiseColour::Brown: { // leaky integration of white noise
        float b = 0;
        for (float& s : out) {
            b = (b + 0.02f * white.Next()) / 1.02f;
            s = b;
        }
        break;
    }
    }
    // The offset goes first because removing it moves the peak; measured in the other order, the
    // result would miss the requested amplitude. White noise is used as drawn, with whatever small
    // mean it has.
    if (colour != NoiseColour::White) RemoveDc(out);
    const float peak = Peak(out);
    // The peak is 0 for an empty signal, which must not reach the division.
    if (peak > 0.0f) Scale(out, amplitude / peak);
    return out;
}

Signal Click(double seconds, std::uint32_t seed, float amplitude) {
    // At least one sample, since out[0] is written whatever the length.
    Signal out(std::max<std::size_t>(SamplesFor(seconds), 1));
    White white(seed);
    // A fifth of the length is the time constant, so the tail has fallen to e^-5, about 0.7 %, by
    // the end. For 0.01 s that is 441 samples and a tau of 88.2. The floor keeps the divisor
    // positive for zero or negative lengths.
    const double tau = std::max(seconds, 1e-4) / 5.0 * SAMPLE_RATE;
    for (std::size_t n = 1; n < out.size(); ++n)
        out[n] = white.Next() * float(std::exp(-double(n) / tau)) * 0.6f;
    out[0] = 1.0f;
    Scale(out, amplitude);
    return out;
}

Signal Modes(const std::vector<Mode>& modes, double seconds) {
    Signal out(SamplesFor(seconds));
    for (const Mode& mode : modes) {
        // A partial too near half the sample rate is left out rather than clamped, because a
        // clamped one would ring at a wrong pitch. A decay of zero or less would make the factor r
        // meaningless.
        if (mode.frequency <= 0.0 || mode.frequency >= 0.49 * SAMPLE_RATE || mode.decay <= 0.0) continue;
        // Rotate a phasor that shrinks by a constant factor per sample: two multiplies per sample.
        const double w = TWO_PI * mode.frequency / SAMPLE_RATE, r = std::exp(-1.0 / (mode.decay * SAMPLE_RATE));
        const double cr = std::cos(w) * r, sr = std::sin(w) * r;
        double re = mode.amplitude, im = 0.0;
        for (std::size_t n = 0; n < out.size(); ++n) {
            // The imaginary part is the sine and starts at 0, so a struck mode begins without a
            // step.
            out[n] += float(im);
            // The new real part waits in nre because the next line still needs the old one.
            const double nre = re * cr - im * sr;
            im = re * sr + im * cr;
            re = nre;
            // The test runs once per 256 samples to keep the loop cheap. The sum of both parts is
            // never below the phasor's length, so a sine merely crossing zero cannot end the
            // partial early.
            if ((n & 255) == 0 && std::abs(re) + std::abs(im) < 1e-7) break; // inaudible from here on
        }
    }
    return out;
}

Signal Pluck(double frequency, double seconds, float brightness, double decay, std::uint32_t seed) {
    Signal out(SamplesFor(seconds));
    if (frequency <= 0.0 || out.empty()) return out;
    // The loop's averaging filter delays by half a sample; the rest of the period is split into a whole
    // delay line and a first-order all-pass for the fraction, which keeps the pitch in tune.
    const double period = double(SAMPLE_RATE) / frequency - 0.5;
    // At 441 Hz the period is 100 - 0.5 = 99.5 samples, giving a line of 99, a fraction of 0.5 and
    // c = 1/3.
    std::size_t length = std::max<std::size_t>(2, std::size_t(period));
    double fraction = period - double(length);
    // A fraction near 0 would push c towards 1, where the all-pass itself rings for long.
    // Borrowing a sample from the line turns 0.05 into 1.05 and c into about -0.02, with the same
    // total delay.
    if (fraction < 0.1 && length > 2) --length, fraction += 1.0;
    const float c = float((1.0 - fraction) / (1.0 + fraction));
    // Gain per trip round the loop. There are frequency * decay trips in the decay time, and
    // together they multiply to 10^-3, or -60 dB: 100 Hz over 2 s makes 200 trips at about 0.966
    // each.
    const float loss = float(std::pow(10.0, -3.0 / (frequency * std::max(decay, 0.01))));

    std::vector<float> line(length);
    White white(seed);
    // Brightness moves the cutoff of the initial noise from 200 Hz at 0 to 9200 Hz at 1.
    OnePole soften = OnePole::LowPass(200.0 + 9000.0 * std::clamp(brightness, 0.0f, 1.0f));
    for (float& s : line)
        s = soften.Process(white.Next());
    // The averaging filter passes a constant unchanged, so an offset left in the line would linger
    // under the note, fading only through the loss factor.
    float mean = 0;
    for (float s : line)
        mean += s;
    mean /= float(line.size());
    for (float& s : line)
        s -= mean;

    std::size_t index = 0;
    float previous = 0, apIn = 0, apOut = 0;
    for (float& s : out) {
        // The slot is read before it is overwritten below, so a written value comes back exactly
        // `length` samples later.
        const float current = line[index];
        s = current;
        // Averaging neighbours weakens high partials on each trip, so they die before the low
        // ones, as on a real string.
        const float averaged = 0.5f * (current + previous);
        previous = current;
        const float shifted = c * (averaged - apOut) + apIn;
        apIn = averaged;
        apOut = Flush(shifted);
        line[index] = apOut * loss;
        if (++index == length) index = 0;
    }
    return out;
}

void ApplyAdsr(Signal& signal, const Adsr& envelope) {
    const double n = double(signal.size());
    const double a = envelope.attack * SAMPLE_RATE, d = envelope.decay * SAMPLE_RATE,
                 r = envelope.release * SAMPLE_RATE;
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const double t = double(i);
        double level;
        // Zero lengths need no special case: with a = 0 or d = 0 the matching branch is never
        // entered, so its division never runs.
        if (t < a)
            level = t / a;
        else if (t < a + d)
            level = 1.0 - (1.0 - envelope.sustain) * (t - a) / d;
        else
            level = envelope.sustain;
        // The release ramps whatever level was reached down to zero at the very end.
        if (r > 0.0) level *= std::clamp((n - t) / r, 0.0, 1.0);
        signal[i] *= float(level);
    }
}

void ApplyExpDecay(Signal& signal, double decay, double attack) {
    const double a = attack * SAMPLE_RATE, k = std::exp(-1.0 / (std::max(decay, 1e-5) * SAMPLE_RATE));
    double level = 1.0;
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const double t = double(i);
        if (t < a) {
            signal[i] *= float(t / a);
        } else {
            // The level is advanced only here, so the decay starts from 1 when the attack ends,
            // however long that took.
            signal[i] *= float(level);
            level *= k;
        }
    }
}

void FadeIn(Signal& signal, double seconds) {
    // Limited to the signal's length, so an overlong fade spans all of it. With n = 0 the loop,
    // and its division, does not run.
    const std::size_t n = std::min(SamplesFor(seconds), signal.size());
    for (std::size_t i = 0; i < n; ++i)
        signal[i] *= float(i) / float(n);
}

void FadeOut(Signal& signal, double seconds) {
    const std::size_t n = std::min(SamplesFor(seconds), signal.size());
    // Mirrors FadeIn from the end: i = 0 is the last sample, which becomes exactly 0.
    for (std::size_t i = 0; i < n; ++i)
        signal[signal.size() - 1 - i] *= float(i) / float(n);
}

OnePole OnePole::LowPass(double cutoffHz) {
    OnePole f;
    f.SetLowPass(cutoffHz);
    return f;
}

OnePole OnePole::HighPass(double cutoffHz) {
    OnePole f = LowPass(cutoffHz);
    // Both kinds share the coefficient and state; Process subtracts the low-passed value to get
    // the high band.
    f._highPass = true;
    return f;
}

void OnePole::SetLowPass(double cutoffHz) {
    // The clamp keeps the coefficient between 0 and 1, so the state moves towards the input
    // without overshooting. 1000 Hz gives about 0.133. The state is untouched, so the cutoff can
    // change in mid-signal.
    _a = float(1.0 - std::exp(-TWO_PI * std::clamp(cutoffHz, 0.1, 0.49 * SAMPLE_RATE) / SAMPLE_RATE));
}

float OnePole::Process(float x) {
    _state = Flush(_state + _a * (x - _state));
    return _highPass ? x - _state : _state;
}

Biquad::Biquad(Kind kind, double frequencyHz, double q) {
    Set(kind, frequencyHz, q);
}

void Biquad::Set(Kind kind, double frequencyHz, double q) {
    // The clamp keeps w0 strictly between 0 and pi, where the sine is positive; with the floor on
    // q, alpha is then positive and finite, as a stable filter needs.
    const double w0 = TWO_PI * std::clamp(frequencyHz, 1.0, 0.49 * SAMPLE_RATE) / SAMPLE_RATE;
    const double cosw = std::cos(w0), alpha = std::sin(w0) / (2.0 * std::max(q, 0.05));
    double b0 = 0, b1 = 0, b2 = 0;
    switch (kind) {
    case Kind::LowPass:
        b0 = (1.0 - cosw) / 2.0, b1 = 1.0 - cosw, b2 = b0;
        break;
    case Kind::HighPass:
        b0 = (1.0 + cosw) / 2.0, b1 = -(1.0 + cosw), b2 = b0;
        break;
    case Kind::BandPass:
        // With alpha as the outer coefficients the gain at the centre is 1 for every q, so a
        // higher q narrows the band without making it louder.
        b0 = alpha, b1 = 0.0, b2 = -alpha;
        break;
    }
    const double a0 = 1.0 + alpha;
    _b0 = float(b0 / a0), _b1 = float(b1 / a0), _b2 = float(b2 / a0);
    _a1 = float(-2.0 * cosw / a0), _a2 = float((1.0 - alpha) / a0);
}

float Biquad::Process(float x) {
    const float y = _b0 * x + _z1;
    // _z1 must be updated first, as it takes the _z2 left by the previous sample.
    _z1 = Flush(_b1 * x - _a1 * y + _z2);
    _z2 = Flush(_b2 * x - _a2 * y);
    return y;
}

void Biquad::Reset() {
    _z1 = _z2 = 0.0f;
}

namespace {
void RunBiquad(Signal& signal, Biquad::Kind kind, double hz, double q) {
    Biquad f(kind, hz, q);
    for (float& s : signal)
        s = f.Process(s);
}
} // namespace

void LowPass(Signal& signal, double cutoffHz, double q) {
    RunBiquad(signal, Biquad::Kind::LowPass, cutoffHz, q);
}
void HighPass(Signal& signal, double cutoffHz, double q) {
    RunBiquad(signal, Biquad::Kind::HighPass, cutoffHz, q);
}
void BandPass(Signal& signal, double centreHz, double q) {
    RunBiquad(signal, Biquad::Kind::BandPass, centreHz, q);
}

void OnePoleLowPass(Signal& signal, double cutoffHz) {
    OnePole f = OnePole::LowPass(cutoffHz);
    for (float& s : signal)
        s = f.Process(s);
}

void OnePoleHighPass(Signal& signal, double cutoffHz) {
    OnePole f = OnePole::HighPass(cutoffHz);
    for (float& s : signal)
        s = f.Process(s);
}

Reverb::Reverb(float roomSize, float damping) {
    // Mutually prime delay lengths (in samples at 44.1 kHz) so that the echoes do not pile up into tones.
    static constexpr std::size_t COMBS[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr std::size_t ALL_PASSES[] = {556, 441, 341, 225};
    for (std::size_t length : COMBS)
        _combs.push_back({std::vector<float>(length, 0.0f)});
    for (std::size_t length : ALL_PASSES)
        _allPasses.push_back({std::vector<float>(length, 0.0f)});
    // Feedback spans 0.7 to 0.98 and so stays below 1, which makes the echoes die away; the
    // default room size of 0.7 gives 0.896.
    _feedback = 0.7f + 0.28f * std::clamp(roomSize, 0.0f, 1.0f);
    _damping = 0.4f * std::clamp(damping, 0.0f, 1.0f);
}

float Reverb::Process(float x) {
    // Eight combs are summed and each builds up through its feedback, so the input is made small
    // beforehand.
    const float input = x * 0.015f;
    float out = 0.0f;
    for (Comb& comb : _combs) {
        // Only delayed samples leave the combs, so the first output comes 1116 samples, about 25
        // ms, after the input. To draw out the tail, a caller goes on feeding zeros.
        const float delayed = comb.buffer[comb.index];
        // This low-pass sits inside the feedback loop, so each repeat is duller than the one
        // before when damping is above 0.
        comb.filter = Flush(delayed * (1.0f - _damping) + comb.filter * _damping);
        comb.buffer[comb.index] = input + comb.filter * _feedback;
        if (++comb.index == comb.buffer.size()) comb.index = 0;
        out += delayed;
    }
    for (AllPass& pass : _allPasses) {
        const float delayed = pass.buffer[pass.index];
        // Feeding back half of the delayed value turns each echo into a denser cluster.
        pass.buffer[pass.index] = Flush(out + delayed * 0.5f);
        out = delayed - out;
        if (++pass.index == pass.buffer.size()) pass.index = 0;
    }
    return out;
}

void MixInto(Signal& into, const Signal& source, std::size_t offset, float gain) {
    // Adding 50 samples at offset 80 to a signal of 100 grows it to 130; a gap before the offset
    // is filled with silence.
    if (into.size() < offset + source.size()) into.resize(offset + source.size(), 0.0f);
    for (std::size_t i = 0; i < source.size(); ++i)
        into[offset + i] += source[i] * gain;
}

void MixWrapped(Signal& into, const Signal& source, std::size_t offset, float gain) {
    assert(!into.empty() && "a wrapped mix needs a loop of fixed length");
    // Where asserts are compiled out, this still prevents the modulo by zero.
    if (into.empty()) return;
    std::size_t index = offset % into.size();
    for (float s : source) {
        into[index] += s * gain;
        // A source longer than the loop goes round more than once and adds onto itself. 50 samples
        // at offset 80 in a loop of 100 fill 80..99 and then 0..29.
        if (++index == into.size()) index = 0;
    }
}

void Scale(Signal& signal, float gain) {
    for (float& s : signal)
        s *= gain;
}

void Saturate(Signal& signal, float drive) {
    if (drive <= 0.0f) return;
    // Dividing by the drive keeps quiet samples at their level but lowers the ceiling to 1 /
    // drive: at drive 2 a full-scale sample becomes about 0.48.
    for (float& s : signal)
        s = std::tanh(s * drive) / drive;
}

float Peak(const Signal& signal) {
    float peak = 0.0f;
    for (float s : signal)
        peak = std::max(peak, std::abs(s));
    return peak;
}

double Mean(const Signal& signal) {
    if (signal.empty()) return 0.0;
    double sum = 0.0;
    for (float s : signal)
        sum += s;
    return sum / double(signal.size());
}

double Rms(const Signal& signal) {
    if (signal.empty()) return 0.0;
    double sum = 0.0;
    for (float s : signal)
        sum += double(s) * s;
    return std::sqrt(sum / double(signal.size()));
}

double LoudestRms(const Signal& signal, double windowSeconds) {
    const std::size_t window = std::max<std::size_t>(SamplesFor(windowSeconds), 1);
    if (signal.size() <= window) return Rms(signal);
    double sum = 0.0;
    for (std::size_t i = 0; i < window; ++i)
        sum += double(signal[i]) * signal[i];
    double loudest = sum;
    for (std::size_t i = window; i < signal.size(); ++i) {
        // Slides the window by one sample, adding the new square and dropping the oldest, so the
        // cost does not grow with the window length. For 0, 3, 4, 0 and a window of 2 the sums are
        // 9, 25 and 16.
        sum += double(signal[i]) * signal[i] - double(signal[i - window]) * signal[i - window];
        loudest = std::max(loudest, sum);
    }
    return std::sqrt(std::max(loudest, 0.0) / double(window));
}

void RemoveDc(Signal& signal) {
    const auto mean = float(Mean(signal));
    for (float& s : signal)
        s -= mean;
}

void Normalize(Signal& signal, float peakDb) {
    const float peak = Peak(signal);
    // A peak of 0.5 with a target of -1 dB, a gain of about 0.891, is scaled by about 1.78.
    if (peak > 0.0f) Scale(signal, DbToGain(peakDb) / peak);
}

} // namespace content
