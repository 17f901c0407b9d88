/*
 * Polls for a left press each frame, casts a ray from mainCamera and, on a hit, starts the
 * HideOutline coroutine, which applies the effect after its delay. The flag that coroutine sets
 * closes the polling for good, as does the end of the match, reported through an event
 * subscription held only while the component is active.
 */
#include "game/props/MedicamentsBuff.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/gfx/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/audio/AudioManager.h"
#include "game/props/OutlineGameObject.h"
#include "game/shared/MainEventBus.h"
#include "game/shared/MatchLayers.h"
#include "game/shared/PlayerConfig.h"
#include "game/table/CardShaker.h"

namespace Vorlo {

using Root::Durak::PlayerConfig;

void MedicamentsBuff::Validate(engine::Validation& v) const {
    v.Require(mainCamera, "mainCamera");
    v.Require(_outlineGobj, "_outlineGobj");
}

void MedicamentsBuff::OnActivate() {
    _gameEndedSubscription = Root::MainEventBus::GameEnded.Subscribe([this] { EndGame(); });
}

void MedicamentsBuff::OnDeactivate() {
    // The subscribed lambda captures this, so it must not outlive the active period.
    _gameEndedSubscription.Reset();
}

void MedicamentsBuff::OnUpdate() {
    if (_isGameEnded || PlayerConfig::GamePaused || _cardShakingDisabled) return;
    const engine::Input& input = GetEngine().GetInput();
    if (!input.GetMouseButtonDown(engine::MouseButton::Left) || PlayerConfig::BlockInteraction) return;
    const engine::Ray ray = mainCamera->ScreenPointToRay(input.PointerPosition());
    const std::uint32_t pot = engine::Layers::MaskOf(Root::Durak::MatchLayers::Medicaments());
    // The mask holds one layer, so colliders on other layers in front of the pot don't stop the
    // ray.
    if (GetEngine().GetPhysics().Raycast(ray, engine::RAY_UNLIMITED, pot)) StartTask(HideOutline());
}

engine::Task MedicamentsBuff::HideOutline() {
    co_await engine::Seconds(EFFECT_DELAY);
    _cardShakingDisabled = true;
    Root::Durak::CardShaker::GetInstance().DisableShake();
    // Without an audio manager only the sound is skipped.
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SoundEffects::MEDICAMENTS);
    if (auto* collider = _outlineGobj->GetComponent<engine::BoxCollider>()) collider->SetEnabled(false);
}

} // namespace Vorlo
