#pragma once
// Two kinds of random draws. SharedRandom is the process-wide generator: integer draws exclude the upper
// bound, float draws include both bounds. Rng is a per-object generator whose Next(a, b) yields a to b - 1.
// Both are seeded from the clock unless SetGlobalSeed was called (command line --seed, or a test), which
// makes a whole run reproducible: the shared generator restarts from the seed and every Rng created
// afterwards without an explicit seed takes the next seed of a sequence derived from it.
#include "engine/core/Math.h"

#include <cstdint>
#include <random>

namespace engine {

class Rng final {
public:
    Rng(); // seeded from the clock, or from the global seed sequence
    explicit Rng(std::uint64_t seed);

    [[nodiscard]] int Next(); // 0 to INT32_MAX - 1
    [[nodiscard]] int Next(int maxExclusive);
    [[nodiscard]] int Next(int minInclusive, int maxExclusive); // minInclusive when the range is empty
    [[nodiscard]] double NextDouble();                          // [0, 1)

private:
    std::mt19937_64 _engine;
};

class SharedRandom final {
public:
    [[nodiscard]] static int Range(int minInclusive, int maxExclusive); // minInclusive when the range is empty
    [[nodiscard]] static float Range(float minInclusive, float maxInclusive);
    [[nodiscard]] static float Value(); // [0, 1], both included
    [[nodiscard]] static Vector3 InsideUnitSphere();
    [[nodiscard]] static Vector2 InsideUnitCircle();
    static void Seed(std::uint64_t seed);
};

// Fixes every random draw of the run from here on (see above).
void SetGlobalSeed(std::uint64_t seed);
// Back to clock seeds for new generators (tests that set a seed restore this).
void ClearGlobalSeed();

} // namespace engine
