#pragma once
// The look shared by the menu and the credits: one warm, dark palette, a few builders of rect elements,
// and the generated pictures they use (a vignette, edge fades, a pointing finger and its ripple). The
// pictures are made once per process and kept for its life, so every reload of a scene reuses them.
#include "engine/core/Math.h"
#include "engine/gfx/TextLayout.h"
#include "engine/ui/Canvas.h"

#include <string>
#include <vector>

namespace engine {
class Scene;
class SceneObject;
class Texture;
class Transform;
} // namespace engine

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace engine::ui

namespace content::shell {

namespace Palette {
inline constexpr engine::Color BACKGROUND{0.035f, 0.031f, 0.028f};  // near black, a touch of earth
inline constexpr engine::Color VIGNETTE{0.0f, 0.0f, 0.0f, 0.75f};   // the corners' darkening
inline constexpr engine::Color PANEL{0.075f, 0.068f, 0.06f, 0.94f}; // the menu's card table
inline constexpr engine::Color BRASS{0.86f, 0.70f, 0.42f};          // titles and thin rules
inline constexpr engine::Color AMBER{0.78f, 0.58f, 0.34f};          // section headings
inline constexpr engine::Color PAPER{0.90f, 0.87f, 0.80f};          // body text
inline constexpr engine::Color MUTED{0.62f, 0.58f, 0.52f};          // small print
inline constexpr engine::Color SUIT_RED{0.70f, 0.24f, 0.20f};
} // namespace Palette

// An element under parent: anchors, pivot, anchored position and size delta as a RectTransform takes them.
engine::ui::RectTransform* UiRect(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                                  engine::Vector2 anchorMin, engine::Vector2 anchorMax, engine::Vector2 pivot,
                                  engine::Vector2 anchoredPosition, engine::Vector2 sizeDelta);
// An element covering its parent.
engine::ui::RectTransform* UiStretch(engine::Scene& scene, const std::string& name, engine::Transform& parent);
// An element pinned at its parent's centre (anchors and pivot in the middle), its centre at position.
engine::ui::RectTransform* UiCentred(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                                     engine::Vector2 position, engine::Vector2 size);

// The player's interface size on a canvas: it grows with it as far as `boxes`, the regions its layout fills
// (reference pixels as at scale 1), stay on the screen and clear of each other.
void FollowUiScale(engine::ui::Canvas& canvas, std::vector<engine::ui::FitBox> boxes = {});
// A box centred on the canvas.
[[nodiscard]] engine::ui::FitBox CentredBox(engine::Vector2 size, engine::Vector2 position = {0, 0});

// A screen of its own, as the statistics and the review are: the menu's dark ground, the music, the texts'
// table, and a canvas with the ground and the vignette that follows the interface size as far as `boxes`
// let it. Returns the canvas's transform, to build the screen on.
engine::Transform& BuildScreenCanvas(engine::Scene& scene, std::vector<engine::ui::FitBox> boxes);

// A single line of English text on an element, not taking the pointer.
engine::ui::Text* AddLabel(engine::SceneObject& object, const std::string& text, int fontSize,
                           const engine::Color& color, bool bold = false,
                           engine::HorizontalAlignment align = engine::HorizontalAlignment::Centre);
// A plain or textured image on an element; decorative ones do not take the pointer.
engine::ui::Image* AddImage(engine::SceneObject& object, const engine::Color& color,
                            const engine::Texture* texture = nullptr, bool takesPointer = false);

// A button as the menu draws them: a faint brass frame, a dark warm face that brightens under the pointer,
// and a bold label that follows the language (key). Centred on position in parent.
engine::ui::Button* AddButton(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                              const std::string& label, const char* key, engine::Vector2 position, engine::Vector2 size,
                              int fontSize = 34);

// Full-screen layers under parent: the dark ground, and the vignette that darkens the screen's edges.
void AddBackground(engine::Scene& scene, engine::Transform& parent);
void AddVignette(engine::Scene& scene, engine::Transform& parent);

[[nodiscard]] const engine::Texture* VignetteTexture();               // white, transparent centre, opaque corners
[[nodiscard]] const engine::Texture* EdgeFadeTexture(bool opaqueTop); // white, a vertical alpha ramp
[[nodiscard]] const engine::Texture* FingerTexture();                 // white hand pointing up, index finger out
[[nodiscard]] const engine::Texture* ArcTexture();                    // white ripple arcs above the centre
[[nodiscard]] const engine::Texture* ArrowTexture(bool pointsRight);  // white rounded triangle, a stepper's arrow
[[nodiscard]] const engine::Texture* NoteCardTexture();               // a small playing card, paper face, brass rim
[[nodiscard]] const engine::Texture* RoundedBarTexture();             // white bar with round ends, 1:3
[[nodiscard]] const engine::Texture* PointerTexture();                // white arrow pointing right, 2:1
[[nodiscard]] const engine::Texture* RoundBadgeTexture();             // white disc, smooth edge (a pad button, a knob)

} // namespace content::shell
