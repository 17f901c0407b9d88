#include "content/sounds/GameSounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace content {
namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;

// Deterministic draws for scattered events (debris grains, timings).
class Dice final {
public:
    explicit Dice(std::uint32_t seed) : _state(seed * 0x2545f491u + 0x9e3779b9u) {}
    double Next() { // [0, 1)
        std::uint32_t h = (_state += 0x9e3779b9u);
        h ^= h >> 16;
        h *= 0x7feb352du;
        h ^= h >> 15;
        h *= 0x846ca68bu;
        h ^= h >> 16;
        return double(h >> 8) / double(1 << 24);
    }
    double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }
    std::uint32_t Seed() { return std::uint32_t(Next() * 4294967295.0); }

private:
    std::uint32_t _state;
};

void Add(Signal& into, const Signal& source, double atSeconds, float gain = 1.0f) {
    MixInto(into, source, SamplesFor(atSeconds), gain);
}

Signal Shaped(Signal s, double decay, double attack = 0.0) {
    ApplyExpDecay(s, decay, attack);
    return s;
}

// The last steps every effect takes: no rumble below hearing, no DC, a silent last sample, a set peak.
Signal Finish(Signal s, float peakDb) {
    OnePoleHighPass(s, 18.0);
    RemoveDc(s);
    FadeIn(s, 0.0005);
    FadeOut(s, 0.02);
    Normalize(s, peakDb);
    return s;
}

// Finish, then set the loudness instead of the peak. The peak is kept at least 1 dB under full scale: should
// a level ask for more, the sound stays quieter than asked rather than clip.
Signal FinishAtLevel(Signal s, float levelDb) {
    s = Finish(std::move(s), -6.0f);
    const double level = LoudestRms(s, EFFECT_LEVEL_WINDOW);
    if (level > 0.0) Scale(s, DbToGain(levelDb) / float(level));
    if (Peak(s) > DbToGain(-1.0f)) Normalize(s, -1.0f);
    return s;
}

void ScaleToRms(Signal& s, float decibels) {
    const double rms = Rms(s);
    if (rms > 0.0) Scale(s, DbToGain(decibels) / float(rms));
}

double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// A light strike of something hard: a click for the contact, shaped so it is not a bare sample spike.
Signal Tick(double seconds, std::uint32_t seed, double highPassHz) {
    Signal s = Click(seconds, seed);
    HighPass(s, highPassHz);
    return s;
}

// A small glass vessel struck lightly; `detune` shifts every partial so two strikes do not sound identical.
Signal GlassClink(double detune, float brightness) {
    Signal s = Modes({{2240 * detune, 0.26, 0.5f},
                      {3610 * detune, 0.19, 0.4f * brightness},
                      {5280 * detune, 0.12, 0.28f * brightness},
                      {6930 * detune, 0.08, 0.18f * brightness},
                      {1180 * detune, 0.05, 0.2f}},
                     0.7);
    ApplyExpDecay(s, 10.0, 0.0006); // a soft half-millisecond onset keeps the strike from clicking
    return s;
}

// The knock of a small object on a wooden table top: low plank modes and a dull contact thump.
Signal WoodKnock(double pitch, std::uint32_t seed) {
    Signal s = Modes({{190 * pitch, 0.045, 0.6f},
                      {415 * pitch, 0.03, 0.4f},
                      {880 * pitch, 0.018, 0.25f},
                      {1630 * pitch, 0.01, 0.12f}},
                     0.25);
    ApplyExpDecay(s, 10.0, 0.0005);
    Signal thump = Noise(NoiseColour::Brown, 0.06, seed);
    LowPass(thump, 420.0);
    ApplyExpDecay(thump, 0.012, 0.001);
    MixInto(s, thump, 0, 0.5f);
    return s;
}

// Knuckles knocked hard on the table top: the plank's low modes, all short-lived (a thick board held down
// by its load does not ring), the dull thump of the hand and the sharp tick of bone on wood.
Signal TableKnock(double pitch, std::uint32_t seed) {
    Signal s = Modes({{150 * pitch, 0.05, 0.7f},
                      {310 * pitch, 0.035, 0.55f},
                      {570 * pitch, 0.022, 0.4f},
                      {980 * pitch, 0.012, 0.25f},
                      {1650 * pitch, 0.006, 0.16f},
                      {2450 * pitch, 0.004, 0.1f}},
                     0.3);
    ApplyExpDecay(s, 10.0, 0.0008);
    Signal thump = Noise(NoiseColour::Brown, 0.08, seed);
    LowPass(thump, 380.0);
    ApplyExpDecay(thump, 0.016, 0.0015);
    MixInto(s, thump, 0, 0.7f);
    Signal tick = Noise(NoiseColour::White, 0.012, seed + 1);
    BandPass(tick, 1900.0 * pitch, 1.1);
    ApplyExpDecay(tick, 0.003, 0.0003);
    MixInto(s, tick, 0, 0.6f);
    return s;
}

// A small toggle switch: the snap of its spring and the tick of its body.
Signal SwitchClick(double pitch, std::uint32_t seed) {
    Signal s = Modes({{2600 * pitch, 0.006, 0.6f}, {4100 * pitch, 0.004, 0.4f}, {640 * pitch, 0.014, 0.35f}}, 0.06);
    ApplyExpDecay(s, 10.0, 0.0003);
    MixInto(s, Tick(0.003, seed, 2000.0), 0, 0.5f);
    return s;
}

// Mains hum of the lamp's transformer and filament: 50 Hz and its harmonics, and the buzz of the choke at
// twice the mains, rich in overtones. The buzz is what small speakers, which give nothing under 150 Hz or
// so, let through: without it the lamp would be a bare click there.
Signal Hum(double seconds) {
    Signal s(SamplesFor(seconds));
    for (int h = 1; h <= 8; ++h) {
        const float amplitude = float((h % 2 ? 1.0 : 0.6) / std::pow(double(h), 1.1));
        const Signal partial = Tone(Waveform::Sine, 50.0 * h, seconds, amplitude, 0.13 * h);
        MixInto(s, partial, 0, h == 1 ? 0.5f : 1.0f);
    }
    LowPass(s, 1400.0);
    Signal buzz = Tone(Waveform::Saw, 100.0, seconds, 1.0f, 0.3);
    HighPass(buzz, 190.0);
    HighPass(buzz, 190.0);
    LowPass(buzz, 1600.0);
    MixInto(s, buzz, 0, 1.3f);
    return s;
}

// Earth, grit and splinters raining down after a strike: `count` grains from `start` for `spread` seconds,
// thicker at first. `level` scales the whole shower.
void Debris(Signal& into, Dice& dice, int count, double start, double spread, float level) {
    for (int i = 0; i < count; ++i) {
        const double r = dice.Next();
        const double at = start + spread * r * r;
        const float gain = level * float(dice.Range(0.25, 1.0)) * float(1.0 - 0.6 * r);
        if (dice.Next() < 0.6) { // a clod of earth: a dull grainy puff
            Signal grain = Noise(NoiseColour::White, dice.Range(0.008, 0.03), dice.Seed());
            BandPass(grain, dice.Range(700.0, 2600.0), 1.2);
            ApplyExpDecay(grain, dice.Range(0.004, 0.012), 0.001);
            Add(into, grain, at, gain);
        } else { // a pebble or splinter ticking on the planks
            const double f = dice.Range(900.0, 2800.0);
            Signal grain = Modes({{f, dice.Range(0.006, 0.02), 1.0f}, {f * 2.31, 0.006, 0.4f}}, 0.06);
            ApplyExpDecay(grain, 10.0, 0.0004);
            Add(into, grain, at, gain * 0.7f);
        }
    }
    // Fine sand hissing down between the planks.
    Signal sand = Noise(NoiseColour::White, spread, dice.Seed());
    BandPass(sand, 3800.0, 0.7);
    ApplyAdsr(sand, {spread * 0.12, spread * 0.3, 0.35f, spread * 0.5});
    Add(into, sand, start, level * 0.25f);
}

// Runs a stateful per-sample process over a loop as if it had been playing forever: the process first
// hears the loop's last `warmup` samples, so that its state (filter memories, echoes, reverb) at the first
// sample is the state it would have after the previous pass.
template <class Process> void ProcessLoop(Signal& loop, std::size_t warmup, Process&& process) {
    const std::size_t n = loop.size();
    if (n == 0) return;
    for (std::size_t i = 0; i < warmup; ++i) {
        const std::size_t index = (n - warmup % n + i) % n;
        (void)process(loop[index], index);
    }
    for (std::size_t i = 0; i < n; ++i)
        loop[i] = process(loop[i], i);
}

} // namespace

float EffectLevelDb(const Signal& effect) {
    return GainToDb(float(LoudestRms(effect, EFFECT_LEVEL_WINDOW)));
}

Signal MakeCardSound(int take) {
    // How each take lands: a card tossed flat, one laid down heavily and dragged a little, one flicked so
    // that its far edge slaps down a moment after the near one, one dropped short that slides to rest.
    struct Take {
        std::uint32_t seed;       // of its noises
        double hit;               // seconds: the card meets the table
        float swish;              // the air its edge cuts before it lands
        double slapLow, slapHigh; // band of the papery burst, Hz
        double slapDecay;         // seconds
        float body;               // the duller part of the slap
        double knockPitch;        // the table's answer
        float knock;
        double edge; // seconds until the far edge lands too (0: flat at once)
        float edgeGain;
        float slide; // a short scrape as it comes to rest
    };
    static constexpr std::array<Take, CARD_TAKES> TAKES = {{
        {101, 0.030, 0.12f, 900.0, 7500.0, 0.0070, 0.45f, 1.00, 0.50f, 0.0, 0.0f, 0.0f},
        {111, 0.024, 0.07f, 750.0, 6200.0, 0.0090, 0.60f, 0.88, 0.65f, 0.0, 0.0f, 0.14f},
        {121, 0.036, 0.16f, 1150.0, 8500.0, 0.0055, 0.35f, 1.13, 0.40f, 0.009, 0.55f, 0.0f},
        {131, 0.028, 0.10f, 950.0, 7000.0, 0.0065, 0.45f, 1.06, 0.45f, 0.005, 0.30f, 0.22f},
    }};
    const Take& t = TAKES[std::size_t(std::clamp(take, 0, CARD_TAKES - 1))];
    Signal out(SamplesFor(0.32));
    // The card's edge cutting the air just before it lands.
    Signal swish = Noise(NoiseColour::White, t.hit, t.seed);
    BandPass(swish, 3600.0, 0.8);
    for (std::size_t i = 0; i < swish.size(); ++i)
        swish[i] *= float(std::pow(double(i) / double(swish.size()), 2.0));
    Add(out, swish, 0.0, t.swish);
    // The slap: a bright papery burst as the flat card meets the wood and pushes the air out.
    auto slap = [&](std::uint32_t seed) {
        Signal burst = Noise(NoiseColour::White, 0.07, seed);
        HighPass(burst, t.slapLow);
        LowPass(burst, t.slapHigh);
        return Shaped(burst, t.slapDecay, 0.0006);
    };
    Add(out, slap(t.seed + 1), t.hit, 0.9f);
    if (t.edge > 0.0) Add(out, slap(t.seed + 4), t.hit + t.edge, 0.9f * t.edgeGain);
    Signal body = Noise(NoiseColour::Pink, 0.06, t.seed + 2);
    LowPass(body, 1800.0);
    Add(out, Shaped(body, 0.012, 0.0008), t.hit, t.body);
    // The table answers softly.
    Add(out, WoodKnock(t.knockPitch, t.seed + 3), t.hit, t.knock);
    if (t.slide > 0.0f) {
        Signal scrape = Noise(NoiseColour::White, 0.09, t.seed + 5);
        BandPass(scrape, 2400.0, 1.1);
        ApplyAdsr(scrape, {0.008, 0.02, 0.5f, 0.05});
        Add(out, scrape, t.hit + 0.012, t.slide);
    }
    return FinishAtLevel(out, CARD_LEVEL_DB);
}

std::vector<Signal> MakeCardTakes() {
    std::vector<Signal> takes;
    for (int take = 0; take < CARD_TAKES; ++take)
        takes.push_back(MakeCardSound(take));
    return takes;
}

Signal MakeMedicamentsSound() {
    Signal out(SamplesFor(1.35));
    // Lifted: the base scrapes off the wood and the lid clinks once.
    Signal scrape = Noise(NoiseColour::White, 0.09, 201);
    BandPass(scrape, 1300.0, 1.6);
    ApplyAdsr(scrape, {0.02, 0.02, 0.6f, 0.05});
    Add(out, scrape, 0.0, 0.25f);
    Add(out, Tick(0.002, 202, 3000.0), 0.07, 0.12f);
    Add(out, GlassClink(1.0, 0.6f), 0.07, 0.3f);
    // Set down: a clay knock on the table, the lid rattles twice and settles.
    constexpr double DOWN = 0.62;
    Add(out, WoodKnock(1.25, 203), DOWN, 0.9f);
    Signal clay = Modes({{1420, 0.012, 1.0f}, {2150, 0.008, 0.5f}}, 0.08);
    ApplyExpDecay(clay, 10.0, 0.0004);
    Add(out, clay, DOWN, 0.25f);
    Add(out, Tick(0.002, 204, 3000.0), DOWN + 0.006, 0.2f);
    Add(out, GlassClink(1.012, 1.0f), DOWN + 0.006, 0.6f);
    Add(out, GlassClink(0.994, 0.8f), DOWN + 0.07, 0.25f);
    Add(out, GlassClink(1.004, 0.6f), DOWN + 0.11, 0.1f);
    return Finish(out, -6.0f);
}

Signal MakeKnifeSound() {
    // Two knocks of the knuckles on the table by the knife, as the soldier's hand comes down twice: all wood
    // and flesh, nothing that rings on. The first lands at once, on the frame the player sees it.
    Signal out(SamplesFor(0.62));
    constexpr double FIRST = 0.004, SECOND = FIRST + 0.2;
    Add(out, TableKnock(1.0, 301), FIRST, 1.0f);
    Add(out, TableKnock(0.96, 311), SECOND, 0.8f);
    return FinishAtLevel(out, KNIFE_LEVEL_DB);
}

Signal MakeLampOnSound() {
    Signal out(SamplesFor(1.3));
    // The lever leaves its rest, then the spring snaps it over.
    Add(out, SwitchClick(1.0, 401), 0.0, 0.3f);
    Add(out, SwitchClick(1.06, 402), 0.018, 1.0f);
    // The filament flares with a soft whoomph and settles into a flickering hum.
    constexpr double ON = 0.03;
    Signal flare = Noise(NoiseColour::Pink, 0.7, 403);
    BandPass(flare, 1600.0, 0.7);
    Add(out, Shaped(flare, 0.15, 0.04), ON, 0.2f);
    Signal thump = Tone(Waveform::Sine, 100.0, 0.4);
    Add(out, Shaped(thump, 0.07, 0.005), ON, 0.25f);
    Signal hum = Hum(1.25);
    Signal flicker = Noise(NoiseColour::White, 1.25, 404);
    LowPass(flicker, 12.0);
    const float flickerPeak = std::max(Peak(flicker), 1e-6f);
    for (std::size_t i = 0; i < hum.size(); ++i)
        hum[i] *= 1.0f + 0.3f * flicker[i] / flickerPeak;
    ApplyAdsr(hum, {0.12, 0.3, 0.55f, 0.6});
    Add(out, hum, ON, 0.22f);
    return FinishAtLevel(out, LAMP_LEVEL_DB);
}

Signal MakeLampOffSound() {
    Signal out(SamplesFor(0.4));
    Add(out, SwitchClick(0.9, 501), 0.0, 1.0f);
    Add(out, SwitchClick(0.86, 502), 0.014, 0.25f);
    // The hum that was there dies in a few hundredths of a second.
    Add(out, Shaped(Hum(0.2), 0.03), 0.0, 0.16f);
    return FinishAtLevel(out, LAMP_LEVEL_DB);
}

Signal MakeExplosionFarSound() {
    Signal out(SamplesFor(4.5));
    Dice dice(601);
    // Far away, the earth carries mostly the low end: a sagging boom, a body of low noise and a long roll...
    Signal boom = Sweep(Waveform::Sine, 62.0, 30.0, 1.8);
    Add(out, Shaped(boom, 0.45, 0.02), 0.0, 0.8f);
    Signal body = Noise(NoiseColour::Brown, 3.0, dice.Seed());
    LowPass(body, 160.0);
    Add(out, Shaped(body, 0.7, 0.03), 0.0, 0.9f);
    Signal roll = Noise(NoiseColour::Brown, 4.4, dice.Seed());
    LowPass(roll, 70.0);
    Add(out, Shaped(roll, 1.4, 0.25), 0.0, 0.6f);
    Signal onset = Noise(NoiseColour::Pink, 0.3, dice.Seed());
    LowPass(onset, 400.0);
    Add(out, Shaped(onset, 0.06, 0.004), 0.0, 0.35f);
    // ...but the dugout's timbers and the earth around them answer the blow with a dull wooden whump, the
    // part that is still heard on small speakers.
    Signal whump = Noise(NoiseColour::Pink, 1.2, dice.Seed());
    HighPass(whump, 160.0);
    LowPass(whump, 520.0);
    LowPass(whump, 520.0);
    Add(out, Shaped(whump, 0.22, 0.012), 0.01, 5.0f);
    Add(out, TableKnock(0.7, dice.Seed()), 0.015, 0.5f); // the planks jump
    // The same blast comes back off a hillside, softer and duller.
    Signal echo = Shaped(Noise(NoiseColour::Brown, 2.0, dice.Seed()), 0.5, 0.05);
    LowPass(echo, 110.0);
    Add(out, echo, 0.38, 0.3f);
    Add(out, Shaped(whump, 0.3, 0.04), 0.4, 1.5f);
    Normalize(out, 0.0f);
    // The dugout shivers: a little dust trickles from the ceiling.
    Debris(out, dice, 60, 0.2, 1.8, 0.07f);
    Saturate(out, 1.5f);
    return FinishAtLevel(out, EXPLOSION_FAR_LEVEL_DB);
}

Signal MakeExplosionNearSound() {
    Signal out(SamplesFor(6.0));
    Dice dice(701);
    // Close by, the blast itself arrives: a broadband crack before the boom.
    Signal crack = Noise(NoiseColour::White, 0.15, dice.Seed());
    LowPass(crack, 5000.0);
    Add(out, Shaped(crack, 0.018, 0.0005), 0.0, 0.8f);
    Signal blast = Noise(NoiseColour::Pink, 0.4, dice.Seed());
    LowPass(blast, 1500.0);
    Add(out, Shaped(blast, 0.05, 0.001), 0.0, 0.8f);
    Signal boom = Sweep(Waveform::Sine, 85.0, 28.0, 2.2);
    Add(out, Shaped(boom, 0.6, 0.005), 0.0, 1.0f);
    Signal growl = Sweep(Waveform::Triangle, 170.0, 56.0, 1.0);
    Add(out, Shaped(growl, 0.25, 0.005), 0.0, 0.25f);
    // The walls take the shock: the timbers' heavy whump and the roar of the air in the narrow trench, which
    // carry the blast on speakers too small for the boom.
    Signal whump = Noise(NoiseColour::Pink, 1.5, dice.Seed());
    HighPass(whump, 150.0);
    LowPass(whump, 900.0);
    Add(out, Shaped(whump, 0.3, 0.004), 0.003, 4.5f);
    Add(out, TableKnock(0.6, dice.Seed()), 0.004, 0.8f);
    Signal body = Noise(NoiseColour::Brown, 3.5, dice.Seed());
    LowPass(body, 250.0);
    Add(out, Shaped(body, 0.9, 0.01), 0.0, 1.0f);
    Signal roll = Noise(NoiseColour::Brown, 6.0, dice.Seed());
    LowPass(roll, 80.0);
    Add(out, Shaped(roll, 2.0, 0.2), 0.0, 0.7f);
    Normalize(out, 0.0f);
    // Earth, grit and splinters rain onto the planks overhead and the table.
    Debris(out, dice, 170, 0.3, 4.2, 0.2f);
    Saturate(out, 2.0f);
    return Finish(out, -1.0f);
}

Signal MakeMusicLoop() {
    const std::size_t length = SamplesFor(MUSIC_LOOP_SECONDS);
    constexpr double CHORD_SECONDS = MUSIC_LOOP_SECONDS / 4.0;
    // i - VI - iv - V in D minor: Dm, Bb, Gm, A, the A leading back into the Dm at the top of the loop.
    struct Chord {
        int bass;
        std::array<int, 3> notes; // MIDI numbers
    };
    constexpr std::array<Chord, 4> CHORDS = {
        {{38, {50, 53, 57}}, {34, {50, 53, 58}}, {31, {50, 55, 58}}, {33, {49, 52, 57}}}};

    // The pad: three slightly detuned saws per note, swelling in and out so that the chords cross-fade.
    Signal pad(length, 0.0f);
    constexpr double PAD_LEAD = 3.0, PAD_TAIL = 6.0;
    for (std::size_t c = 0; c < CHORDS.size(); ++c) {
        const double start = double(c) * CHORD_SECONDS - PAD_LEAD, seconds = CHORD_SECONDS + PAD_LEAD + PAD_TAIL;
        Signal voice(SamplesFor(seconds), 0.0f);
        for (int note : CHORDS[c].notes) {
            for (double cents : {-7.0, 0.0, 6.0}) {
                const double hz = MidiToHz(note + cents / 100.0);
                MixInto(voice, Tone(Waveform::Saw, hz, seconds, 0.2f, (cents + 7.0) / 13.0), 0, 1.0f);
            }
        }
        const double bassHz = MidiToHz(CHORDS[c].bass + 12);
        MixInto(voice, Tone(Waveform::Sine, bassHz, seconds, 0.5f), 0, 1.0f);
        MixInto(voice, Tone(Waveform::Triangle, bassHz * 2.0, seconds, 0.12f), 0, 1.0f);
        ApplyAdsr(voice, {5.0, 3.0, 0.8f, PAD_TAIL + 1.0});
        MixWrapped(pad, voice, start < 0 ? length - SamplesFor(-start) : SamplesFor(start), 1.0f);
    }
    // A low-pass that breathes twice per loop keeps the saws dark and slowly moving.
    {
        Biquad filter;
        ProcessLoop(pad, SamplesFor(4.0), [&](float x, std::size_t n) {
            if (n % 32 == 0) {
                const double phase = TWO_PI * 2.0 * double(n) / double(length);
                filter.Set(Biquad::Kind::LowPass, 620.0 + 260.0 * std::sin(phase), 0.9);
            }
            return filter.Process(x);
        });
    }
    // A drone an octave under the tonic, tuned to a whole number of cycles per loop so it joins cleanly.
    {
        const double cycles = std::round(MidiToHz(26 + 12) * MUSIC_LOOP_SECONDS);
        for (std::size_t n = 0; n < length; ++n) {
            const double t = double(n) / double(length);
            pad[n] += float(0.12 * std::sin(TWO_PI * cycles * t) * (0.75 + 0.25 * std::sin(TWO_PI * 3.0 * t)));
        }
    }

    // The melody: a lone guitar somewhere along the trench, a few notes per chord.
    struct Note {
        double at;
        int midi;
        float gain;
    };
    constexpr std::array<Note, 30> MELODY = {{
        {2.0, 69, 1.0f},  {3.5, 65, 0.8f},  {5.0, 64, 0.8f},  {6.0, 62, 0.9f},  {9.0, 69, 0.9f},  {10.5, 72, 1.0f},
        {11.5, 69, 0.7f}, {13.0, 67, 0.8f}, {18.0, 65, 0.9f}, {19.5, 62, 0.7f}, {21.0, 58, 0.8f}, {22.5, 60, 0.7f},
        {25.0, 62, 0.9f}, {26.5, 65, 0.8f}, {28.0, 67, 1.0f}, {29.5, 65, 0.7f}, {34.0, 67, 0.9f}, {35.5, 70, 1.0f},
        {37.0, 69, 0.8f}, {38.5, 67, 0.7f}, {41.0, 62, 0.8f}, {42.5, 65, 0.8f}, {44.0, 64, 0.7f}, {45.5, 62, 0.8f},
        {50.0, 64, 0.9f}, {51.5, 61, 0.8f}, {53.0, 57, 0.8f}, {56.5, 67, 0.9f}, {58.0, 65, 0.8f}, {59.5, 64, 0.8f},
    }};
    Signal melody(length, 0.0f);
    for (std::size_t i = 0; i < MELODY.size(); ++i) {
        const Note& note = MELODY[i];
        Signal pluck = Pluck(MidiToHz(note.midi), 5.0, 0.35f, 3.2, 800 + std::uint32_t(i));
        LowPass(pluck, 2600.0);
        FadeOut(pluck, 0.5);
        MixWrapped(melody, pluck, SamplesFor(note.at), 0.55f * note.gain);
    }
    // A slow echo, as if off the trench walls.
    {
        std::vector<float> line(SamplesFor(0.75), 0.0f);
        std::size_t index = 0;
        ProcessLoop(melody, SamplesFor(12.0), [&](float x, std::size_t) {
            const float delayed = line[index];
            line[index] = x + delayed * 0.35f;
            if (++index == line.size()) index = 0;
            return x + 0.45f * delayed;
        });
    }

    // Night outside: a low rumble that swells and fades, a faint wind, and two far-off shell bursts.
    Signal outside = Noise(NoiseColour::White, MUSIC_LOOP_SECONDS, 900);
    outside.resize(length, 0.0f);
    {
        OnePole integrate = OnePole::LowPass(25.0);
        Biquad rumble(Biquad::Kind::LowPass, 60.0, 0.7);
        Biquad wind(Biquad::Kind::BandPass, 380.0, 0.6);
        ProcessLoop(outside, SamplesFor(6.0), [&](float x, std::size_t n) {
            const double t = double(n) / double(length);
            const float swell = float(0.55 + 0.45 * std::sin(TWO_PI * 2.0 * t + 1.3));
            const float gust = float(0.3 + 0.7 * std::pow(0.5 + 0.5 * std::sin(TWO_PI * 3.0 * t + 0.4), 2.0));
            return 14.0f * swell * rumble.Process(integrate.Process(x)) + 0.05f * gust * wind.Process(x);
        });
    }
    for (double at : {21.3, 45.7}) {
        Signal thud = Sweep(Waveform::Sine, 52.0, 28.0, 2.5);
        ApplyExpDecay(thud, 0.7, 0.03);
        Signal body = Noise(NoiseColour::Brown, 2.5, std::uint32_t(at * 10));
        LowPass(body, 90.0);
        MixInto(thud, Shaped(body, 0.8, 0.05), 0, 0.8f);
        MixWrapped(outside, thud, SamplesFor(at), 0.35f);
    }

    // Balance by loudness rather than by hand-tuned gains: the pad carries, the melody sits clearly on
    // top of it (sparse notes, so a lower average), the night outside stays underneath.
    ScaleToRms(pad, -16.0f);
    ScaleToRms(melody, -21.0f);
    ScaleToRms(outside, -27.0f);

    // Everything but the rumble shares one small-room reverb: the dugout itself.
    Signal wet(length, 0.0f);
    for (std::size_t n = 0; n < length; ++n)
        wet[n] = 0.6f * pad[n] + melody[n];
    {
        Reverb room(0.78f, 0.5f);
        ProcessLoop(wet, SamplesFor(12.0), [&](float x, std::size_t) { return room.Process(x); });
    }
    ScaleToRms(wet, -21.0f);
    Signal mix(length, 0.0f);
    for (std::size_t n = 0; n < length; ++n)
        mix[n] = pad[n] + melody[n] + outside[n] + wet[n];
    RemoveDc(mix);
    ScaleToRms(mix, MUSIC_LEVEL_DB);
    return mix;
}

} // namespace content
