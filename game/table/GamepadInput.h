#pragma once
// The one holder of the action-based input player: the table input, the table camera and the pause menu
// read their actions through it instead of asking the engine each for themselves. It answers by the
// action names the engine's ActionMap binds (keys, mouse and game controller; see README "Controls"), and
// handles "Privacy" itself: each press asks the publisher layer, when there is one, to open its privacy
// page.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <functional>
#include <string_view>

namespace engine {
class ActionMap;
}

class GamepadInput final : public engine::Component {
public:
    [[nodiscard]] static GamepadInput* Instance() { return s_instance; } // the live holder, set on creation

    engine::ActionMap* player{nullptr};         // the input layer's player 0, taken on creation
    engine::SceneObject* cancelButton{nullptr}; // set by the scene builder: shown while a card is held
    // Set by the publisher layer: opens its privacy page. Unset (the desktop build), "Privacy" does nothing.
    std::function<void()> openPrivacyPage;

    // The actions by meaning; each reads as not pressed and 0 before creation.
    [[nodiscard]] bool CancelHeld() const;          // "Cancel": put a held card back
    [[nodiscard]] bool EnLargeHeld() const;         // "EnLarge": zoom the camera in
    [[nodiscard]] engine::Vector2 Rotation() const; // "RotateHorizontal", "RotateVertical": look around
    [[nodiscard]] bool PausePressed() const;        // "Pause" went down this frame
    [[nodiscard]] bool PrivacyPressed() const;      // "Privacy" went down this frame

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    [[nodiscard]] bool Held(std::string_view action) const;
    [[nodiscard]] bool WentDown(std::string_view action) const;
    [[nodiscard]] float Value(std::string_view action) const;

    static inline GamepadInput* s_instance = nullptr;
};
