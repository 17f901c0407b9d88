/*
 * Registers itself as the shared input holder on creation and turns queries by meaning into
 * action-name lookups on the engine's action map. The queries read the map when called and store
 * nothing, so held and just-pressed answers are those of the moment of asking.
 */
#include "game/table/GamepadInput.h"

#include "engine/core/Engine.h"
#include "engine/input/ActionMap.h"

void GamepadInput::OnCreate() {
    s_instance = this;
    player = &GetEngine().Actions();
}

void GamepadInput::OnUpdate() {
    if (PrivacyPressed() && openPrivacyPage) openPrivacyPage();
}

void GamepadInput::OnDestroy() {
    // A later holder may have replaced this one; its registration must survive this one's
    // destruction.
    if (s_instance == this) s_instance = nullptr;
}

bool GamepadInput::Held(std::string_view action) const {
    return player && player->IsPressed(action);
}
bool GamepadInput::WentDown(std::string_view action) const {
    return player && player->WasPressedThisFrame(action);
}
float GamepadInput::Value(std::string_view action) const {
    return player ? player->ReadValue(action) : 0.0f;
}

bool GamepadInput::CancelHeld() const {
    return Held(engine::ActionName::CANCEL);
}
bool GamepadInput::EnLargeHeld() const {
    return Held(engine::ActionName::EN_LARGE);
}
engine::Vector2 GamepadInput::Rotation() const {
    return {Value(engine::ActionName::ROTATE_HORIZONTAL), Value(engine::ActionName::ROTATE_VERTICAL)};
}
bool GamepadInput::PausePressed() const {
    return WentDown(engine::ActionName::PAUSE);
}
bool GamepadInput::PrivacyPressed() const {
    return WentDown(engine::ActionName::PRIVACY);
}
