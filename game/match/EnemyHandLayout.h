#pragma once
// The opponent's row: card i rests at the anchor + right * (i * SPACING) - up * LOWERING - forward * BACK_SHIFT,
// turned like the anchor. The first card sits at the anchor; the row grows to the right without bound.
#include "engine/core/Math.h"

namespace Vorlo::Root::Durak {

struct EnemyHandLayout final {
    static constexpr float SPACING = 0.08f;
    static constexpr float LOWERING = 0.07f;
    static constexpr float BACK_SHIFT = 0.01f;
    static constexpr int FACE_ORDER = 41;    // set when a card is dealt
    static constexpr int BACK_ORDER = 45;    // above the face: the opponent's cards show their backs
    static constexpr float MOVE_TIME = 0.1f; // easing InQuad
    static constexpr float SETTLE_TIME = 0.12f;

    // The same in the anchor's own space (unscaled): card i's centre is FirstCentre() + Step() * i.
    [[nodiscard]] static engine::Vector3 FirstCentre() { return {0.0f, -LOWERING, -BACK_SHIFT}; }
    [[nodiscard]] static engine::Vector3 Step() { return {SPACING, 0.0f, 0.0f}; }
};

} // namespace Vorlo::Root::Durak
