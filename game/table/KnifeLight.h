#pragma once
// The knife shows when it will answer a click: while the table input says a click on it would end the
// player's part of the turn, the knife glows and a bright rim stands around it, wide enough to read at the
// game's pixelated 144 rows; otherwise it is the plain knife on the table. The glow fades in and out in a
// few hundredths of a second, so the pointer crossing the knife flickers nothing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>

namespace engine {
class Material;
class MeshRenderer;
} // namespace engine

namespace Vorlo::Root::Durak {

class KnifeLight final : public engine::Component {
public:
    static constexpr float FADE_TIME = 0.06f; // scaled seconds of the glow's fade in or out

    // Set by the scene builder.
    engine::MeshRenderer* knifeRenderer{nullptr}; // the knife's own renderer
    engine::Color glow{0.0f, 0.0f, 0.0f, 1.0f};   // the emission while lit
    engine::Color rimColor{1.0f, 1.0f, 1.0f, 1.0f};
    float rimWidth{0.003f}; // metres the rim stands out from the knife's surface

    void SetLit(bool lit); // every frame, from the table input; only a change does anything
    [[nodiscard]] bool IsLit() const { return _lit; }

    void Validate(engine::Validation& v) const override { v.Require(knifeRenderer, "knifeRenderer"); }

protected:
    void OnCreate() override;

private:
    bool _lit{false};
    engine::Color _unlit{0.0f, 0.0f, 0.0f, 0.0f}; // the knife's own emission, back when it goes dark
    std::shared_ptr<engine::Material> _rim;       // the second material while lit
};

} // namespace Vorlo::Root::Durak
