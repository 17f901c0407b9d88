#include "game/audio/EffectVariety.h"

#include <algorithm>
#include <cmath>

double EffectVariety::Uniform() {
    // Made on first use rather than with the audio manager, which every scene builds (and all but the first
    // destroy at once): a generator per built manager would shift every seeded draw made after it.
    if (!_random) _random.emplace();
    return _random->NextDouble();
}

int EffectVariety::PickTake(int takes, const Recent& recent) {
    if (takes <= 1) return 0;
    // Neither of the last two takes when there are enough to choose from, else not the last one: the same
    // take is never heard twice running.
    const bool avoidBefore = takes >= 3 && recent.takeBefore >= 0;
    const int avoided = (recent.take >= 0 ? 1 : 0) + (avoidBefore ? 1 : 0);
    int pick = int(Uniform() * double(takes - avoided));
    for (int take = 0; take < takes; ++take) {
        if (take == recent.take || (avoidBefore && take == recent.takeBefore)) continue;
        if (pick-- == 0) return take;
    }
    return 0;
}

engine::PlayVariation EffectVariety::Next(const engine::AudioClip& clip, double now) {
    Recent& recent = _recent[clip.Name()];
    engine::PlayVariation v;
    v.take = PickTake(clip.TakeCount(), recent);
    v.pitch = 1.0f + PITCH_SPREAD * float(2.0 * Uniform() - 1.0);
    v.gain = std::pow(10.0f, -LEVEL_SPREAD_DB * float(Uniform()) / 20.0f);
    if (now - recent.askedAt <= CROWD_SECONDS) {
        const double earliest = std::max(now + LEAST_DELAY_SECONDS, recent.soundsAt + LEAST_GAP_SECONDS);
        v.delay = std::min(earliest + GAP_SPREAD_SECONDS * Uniform() - now, MOST_DELAY_SECONDS);
    }
    recent.takeBefore = recent.take;
    recent.take = v.take;
    recent.askedAt = now;
    recent.soundsAt = now + v.delay;
    return v;
}
