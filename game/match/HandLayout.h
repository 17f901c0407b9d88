#pragma once
// The geometry of the player's fanned hand (scene units and degrees), shared by dealing and sorting.
// For a fan of n cards hung from anchor C, card i (0-based) sits at
//   S + right(C) * offsetX - U * (Depth + BASE_LOWERING),   S = C + right(C) * (Width * 0.5 - FIRST_SLOT_INSET),
//   offsetX = -i * Width / n,   U = the card's home rotation applied to the up axis,
// turned PITCH about x and Roll(i, n) about z from the source angles, and drawn at order i + ORDER_BASE.
#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vorlo::Root::Durak {

struct HandLayout final {
    static constexpr float CARD_WIDTH = 0.06f;       // fan width per card
    static constexpr float MAX_WIDTH = 0.45f;        // greatest fan width
    static constexpr float FIRST_SLOT_INSET = 0.03f; // the first slot sits this far inside the fan's edge
    static constexpr float PITCH = -30.0f;           // added to every card's pitch
    static constexpr float ROLL_AMPLITUDE = 10.0f;
    static constexpr float BASE_LOWERING = 0.07f;   // along the card's up axis
    static constexpr float ARC_DEPTH = 0.01f;       // two or more cards
    static constexpr float LONE_CARD_DEPTH = 0.02f; // a single card sits lower still
    static constexpr int ORDER_BASE = 50;           // draw order of index 0
    static constexpr float MOVE_TIME = 0.1f;        // easing InQuad
    static constexpr float SETTLE_TIME = 0.1f;      // scaled seconds after a sort's moves start

    [[nodiscard]] static float Width(int n) { return std::min(std::fabs(CARD_WIDTH * float(n)), MAX_WIDTH); }
    [[nodiscard]] static float StartShift(float width) { return width * 0.5f - FIRST_SLOT_INSET; }
    [[nodiscard]] static float OffsetX(int i, int n, float width) { return -float(i) * width / float(n); }
    // The middle index: ceil(n / 2) - 0.5 for even n, floor(n / 2) for odd n; both are (n - 1) / 2.
    [[nodiscard]] static float Middle(int n) { return float(n - 1) * 0.5f; }
    // Degrees added to the source roll; 0 for fewer than two cards.
    [[nodiscard]] static float Roll(int i, int n) {
        if (n < 2) return 0.0f;
        return ROLL_AMPLITUDE * float(std::sin(std::numbers::pi * (double(i) - Middle(n)) / double(n)));
    }
    // Middle cards sit highest, the outer ones lower, along a parabola; a lone card sits at LONE_CARD_DEPTH.
    [[nodiscard]] static float Depth(int i, int n) {
        if (n < 2) return LONE_CARD_DEPTH;
        const float m = Middle(n);
        const float di = float(i) - m;
        const float arc = std::clamp(0.02f - 0.01f / float(n), 0.0f, ARC_DEPTH);
        return -arc * (1.0f - std::fabs(0.5f * di * di) / m);
    }
    // A pitch read back in [0, 360) brought into (-180, 180].
    [[nodiscard]] static float SignedPitch(float x) { return x > 180.0f ? x - 360.0f : x; }
};

} // namespace Vorlo::Root::Durak
