/*
 * Draws random numbers from one shared generator or from separate Rng objects, which take their
 * seeds from NextSeed. A global seed restarts the shared generator and starts a second one that
 * only hands out seeds, so results repeat only if draws and Rng constructions happen in the same
 * order.
 */
#include "engine/core/Random.h"

#include <chrono>
#include <cmath>
#include <optional>

namespace engine {
namespace {

struct RandomState {
    std::mt19937_64 shared{std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count())};
    std::optional<std::mt19937_64> seedSequence; // set while a global seed is in force
    std::uint64_t clockCounter{0};
};

RandomState& State() {
    static RandomState state;
    return state;
}

// Multiplying by an odd constant maps different counters to different 64-bit values, so equal
// clock readings still give different seeds.
std::uint64_t NextSeed() {
    RandomState& s = State();
    if (s.seedSequence) return (*s.seedSequence)();
    // Two generators created in the same clock tick must still differ.
    return std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           (++s.clockCounter * 0x9E3779B97F4A7C15ull);
}

} // namespace

Rng::Rng() : _engine(NextSeed()) {}
Rng::Rng(std::uint64_t seed) : _engine(seed) {}

int Rng::Next() {
    return Next(0, 0x7fffffff);
}
int Rng::Next(int maxExclusive) {
    return Next(0, maxExclusive);
}
int Rng::Next(int minInclusive, int maxExclusive) {
    // An empty range returns without drawing, so the generator does not advance. Next(3, 6) gives
    // 3, 4 or 5.
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<long long> d(minInclusive, (long long)maxExclusive - 1);
    return int(d(_engine));
}
double Rng::NextDouble() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(_engine);
}

int SharedRandom::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<long long> d(minInclusive, (long long)maxExclusive - 1);
    return int(d(State().shared));
}

float SharedRandom::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // For -1 to 1, a Value of 0.25 gives -1 + 2 * 0.25 = -0.5.
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float SharedRandom::Value() {
    // 2^24 + 1 equally likely steps from 0 to 1, both ends included.
    std::uniform_int_distribution<std::uint32_t> d(0, 1u << 24);
    // A float holds every integer up to 2^24 exactly, so no step is lost in the conversion.
    return float(d(State().shared)) / float(1u << 24);
}

// Draws points in the enclosing cube until one falls inside the sphere, which keeps the density
// even. About 52% are accepted, so the number of shared draws varies from call to call.
Vector3 SharedRandom::InsideUnitSphere() {
    for (;;) {
        // Braces evaluate left to right, which fixes the order of the three draws for a given
        // seed.
        Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

Vector2 SharedRandom::InsideUnitCircle() {
    for (;;) {
        Vector2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

void SharedRandom::Seed(std::uint64_t seed) {
    State().shared.seed(seed);
}

void SetGlobalSeed(std::uint64_t seed) {
    State().shared.seed(seed);
    // The altered seed keeps the seed sequence from repeating the shared generator's own output.
    // Rng objects that already exist are not affected.
    State().seedSequence.emplace(seed ^ 0xD1B54A32D192ED03ull);
}

// The shared generator is not reseeded; it carries on from where it stands.
void ClearGlobalSeed() {
    State().seedSequence.reset();
}

} // namespace engine
