#include "content/textures/GameIcon.h"

#include "content/textures/Procedural.h"
#include "engine/core/Log.h"

#include <cmath>

namespace content {
namespace {

using engine::Vector2;

constexpr int SAMPLES = 4; // per pixel and axis: 16 samples smooth every edge, also at 16 pixels

// The layout in units of the icon's side, x to the right and y down from the top left corner.
constexpr float MARGIN = 0.03f;       // the desktop's icons keep a little air around them
constexpr float CORNER = 0.19f;       // the background square's rounding
constexpr float RIM = 0.022f;         // the brass rim inside its edge
constexpr float CARD_CORNER = 0.05f;  // a card's rounding
constexpr float BACK_BORDER = 0.035f; // the cream border of the card back

struct Card {
    Vector2 centre;
    Vector2 half;  // half width and height
    float degrees; // turned clockwise on screen by this much
};
constexpr Card BACK_CARD{{0.37f, 0.53f}, {0.205f, 0.29f}, -14.0f};
constexpr Card FRONT_CARD{{0.595f, 0.515f}, {0.225f, 0.315f}, 9.0f};
constexpr Vector2 SHADOW_OFFSET{0.025f, 0.03f};

constexpr Rgb EARTH_TOP = FromBytes(64, 46, 30); // warm dark earth under the lamp
constexpr Rgb EARTH_LOW = FromBytes(20, 20, 15); // olive black at the floor
constexpr Rgb LAMP = FromBytes(255, 178, 82);
constexpr Rgb BRASS = FromBytes(168, 128, 66);
constexpr Rgb PAPER = FromBytes(242, 232, 206);
constexpr Rgb PAPER_EDGE = FromBytes(196, 180, 146);
constexpr Rgb BACK_RED = FromBytes(124, 26, 26);
constexpr Rgb HEART_RED = FromBytes(196, 28, 36);

// p in the card's own frame: centred, unturned, y down.
Vector2 InCard(const Card& card, Vector2 p) {
    const float a = card.degrees * 3.14159265f / 180.0f;
    const Vector2 d = p - card.centre;
    return {d.x * std::cos(a) + d.y * std::sin(a), -d.x * std::sin(a) + d.y * std::cos(a)};
}

float CardDistance(const Card& card, Vector2 p) {
    return RoundedBoxDistance(InCard(card, p), {0, 0}, card.half, CARD_CORNER);
}

// A heart with its tip at the origin and its lobes' tops at y = 1 (y up): exact signed distance.
float HeartDistance(Vector2 p) {
    p.x = std::abs(p.x);
    auto dot2 = [](Vector2 v) { return glm::dot(v, v); };
    if (p.y + p.x > 1.0f) return std::sqrt(dot2(p - Vector2(0.25f, 0.75f))) - std::sqrt(2.0f) / 4.0f;
    const float m = std::max(p.x + p.y, 0.0f) * 0.5f;
    const float d = std::sqrt(std::min(dot2(p - Vector2(0.0f, 1.0f)), dot2(p - Vector2(m, m))));
    return p.x > p.y ? d : -d;
}

struct Sample {
    Rgb colour;
    float alpha{0};
};

// Lays `colour` over what is there, as far as `cover` (0..1) reaches.
void Over(Sample& s, const Rgb& colour, float cover) {
    s.colour = Mix(s.colour, colour, cover);
    s.alpha = s.alpha + (1.0f - s.alpha) * cover;
}

Sample Shade(Vector2 p) {
    Sample s;
    const float square = RoundedBoxDistance(p, {0.5f, 0.5f}, Vector2(0.5f - MARGIN), CORNER);
    if (square > 0) return s;
    // The dugout: dark earth, lighter up where the lamp hangs, its glow falling off downwards.
    Rgb ground = Mix(EARTH_TOP, EARTH_LOW, SmoothStep(0.1f, 0.95f, p.y));
    const float glow = std::exp(-glm::dot(p - Vector2(0.5f, 0.02f), p - Vector2(0.5f, 0.02f)) / 0.12f);
    ground = ground + LAMP * (0.32f * glow);
    Over(s, ground, 1.0f);
    if (square > -RIM) Over(s, BRASS * (0.55f + 0.45f * glow), 0.8f);

    // The back of a second card, tilted away under the first: dark red in a cream border.
    const float back = CardDistance(BACK_CARD, p);
    if (back < 0) Over(s, back > -BACK_BORDER ? PAPER_EDGE : BACK_RED, 1.0f);

    // The front card's soft shadow, the card itself, and its heart.
    const float shadow = CardDistance(FRONT_CARD, p - SHADOW_OFFSET);
    if (shadow < 0.02f) Over(s, EARTH_LOW * 0.3f, 0.55f * Clamp01((0.02f - shadow) / 0.04f));
    const float front = CardDistance(FRONT_CARD, p);
    if (front < 0) {
        const Vector2 local = InCard(FRONT_CARD, p);
        // Paper, darker towards its edge so the card stands off the back card even at 16 pixels.
        Over(s, Mix(PAPER_EDGE, PAPER, SmoothStep(0.0f, 0.03f, -front)), 1.0f);
        constexpr float HEART_SIZE = 0.30f; // from its tip to the top of its lobes
        const Vector2 heart{local.x / HEART_SIZE, (HEART_SIZE * 0.55f - local.y) / HEART_SIZE};
        if (HeartDistance(heart) < 0) Over(s, HEART_RED, 1.0f);
    }
    return s;
}

} // namespace

std::string GameIconPath(int size) {
    const std::string side = std::to_string(size);
    return "icons/hicolor/" + side + "x" + side + "/apps/" DURAK_APP_ID ".png";
}

engine::Image MakeGameIcon(int size) {
    if (size < 1 || size > 1024) {
        engine::Log::Error("no icon can be drawn at {} pixels (1 to 1024)", size);
        return {};
    }
    engine::Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Rgb premultiplied;
            float alpha = 0;
            for (int j = 0; j < SAMPLES; ++j)
                for (int i = 0; i < SAMPLES; ++i) {
                    const Vector2 p{(float(x) + (float(i) + 0.5f) / SAMPLES) / float(size),
                                    (float(y) + (float(j) + 0.5f) / SAMPLES) / float(size)};
                    const Sample s = Shade(p);
                    premultiplied = premultiplied + s.colour * s.alpha;
                    alpha += s.alpha;
                }
            alpha /= float(SAMPLES * SAMPLES);
            // Straight alpha; a pixel wholly outside keeps the earth's colour, so filtering leaves no fringe.
            const Rgb colour = alpha > 0 ? premultiplied * (1.0f / (alpha * float(SAMPLES * SAMPLES))) : EARTH_LOW;
            image.Set(x, y, UnitToByte(colour.r), UnitToByte(colour.g), UnitToByte(colour.b), UnitToByte(alpha));
        }
    return image;
}

} // namespace content
