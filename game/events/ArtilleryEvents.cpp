/*
 * Each strike is a coroutine that waits, lands its blast and shakes the camera. Near and close
 * strikes await the whole shake before starting the decay, so the lamp stays fully dimmed until
 * the shake is over. The direct hit runs its shake and fades beside its own waits, which alone set
 * its length, and holds the player's lock across them.
 */
#include "game/events/ArtilleryEvents.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "game/events/EventManager.h"
#include "game/settings/UserSettings.h"
#include "game/shared/MainEventBus.h"
#include "game/shared/PlayerConfig.h"
#include "game/shared/SoundEffects.h"

namespace Vorlo::Root::Durak::DurakEvents {

engine::Task NearArtilleryEvent::Enter() {
    co_await engine::Seconds(WAIT_BEFORE_STRIKE);
    const float value = manager.nearShakeValue;
    Land({value, FORCE, SoundEffects::EXPLOSION_FAR, LOUDNESS, DUST});
    co_await ShakeCamera(CAMERA_STRENGTH, VIBRATO).Completion();
    DecayShake(value);
}

engine::Task NearArtilleryEvent::Exit() {
    // There is nothing to clean up; the wait matches the single frame SetEvent spends when no
    // earlier event exists.
    co_await engine::NextFrame();
}

engine::Task CloseArtilleryEvent::Enter() {
    co_await engine::Seconds(WAIT_BEFORE_STRIKE);
    const float value = manager.closeShakeValue;
    Land({value, FORCE, SoundEffects::EXPLOSION_NEAR, LOUDNESS, DUST});
    co_await ShakeCamera(CAMERA_STRENGTH, VIBRATO).Completion();
    DecayShake(value);
}

engine::Task CloseArtilleryEvent::Exit() {
    co_await engine::NextFrame();
}

void DirectArtilleryEvent::Lock(bool locked) {
    // CameraControl is the inverse of the other flags. Unlocking writes fixed values and does not
    // bring back what stood before the hit.
    PlayerConfig::ArtilleryShock = locked;
    PlayerConfig::BlockPlayer = locked;
    PlayerConfig::BlockOutline = locked;
    PlayerConfig::BlockInteraction = locked;
    PlayerConfig::CameraControl = !locked;
}

engine::Task DirectArtilleryEvent::Enter() {
    co_await engine::Seconds(WAIT_BEFORE_STRIKE);
    engine::ui::CanvasGroup* overlay = manager.directArtilleryCanvasGroup;
    overlay->Object().SetActive(true);
    if (manager._hintManager) manager._hintManager();
    Lock(true);
    MainEventBus::ArtilleryEvent.Raise();
    const float value = manager.directShakeValue;
    Land({value, FORCE, SoundEffects::EXPLOSION_NEAR, LOUDNESS, DUST});
    overlay->interactable = true;
    overlay->blocksRaycasts = true;
    // Not awaited: the shake lasts a second, so the black-out begins halfway through it.
    ShakeCamera(CAMERA_STRENGTH, VIBRATO);
    co_await engine::Seconds(SHAKE_BEFORE_BLACK);

    // Under reduced motion the black-out is only a dim; the lock and every wait stay as they are.
    engine::ui::DOFade(*overlay, Assets::Game::Scripts::Localization::UserSettings::Current().Options().BlackoutAlpha(),
                       FADE_IN);
    co_await engine::NextFrame();
    co_await engine::Seconds(HOLD);
    // The 0.1 s fade in ran inside the hold, so the overlay has stood at its final alpha for about
    // 2.9 s here.
    engine::ui::DOFade(*overlay, 0.0f, FADE_OUT);
    co_await engine::NextFrame();

    overlay->interactable = false;
    overlay->blocksRaycasts = false;
    DecayShake(value);
    // The 2 s fade out ends within this 3 s wait, so the picture is clear for about a second
    // before control returns.
    co_await engine::Seconds(LOCK_AFTER_FADE);
    overlay->Object().SetActive(false);
    Lock(false);
    co_await engine::NextFrame();
}

engine::Task DirectArtilleryEvent::Exit() {
    co_await engine::NextFrame();
}

} // namespace Vorlo::Root::Durak::DurakEvents
