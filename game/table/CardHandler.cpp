/*
 * Moves, tints and shakes one card object through the engine's tweens and tasks. Select and
 * Deselect start coroutines that lift the visual holder and bring it home; the two task handles
 * and IsSelected together decide whether a request is accepted. The return reads
 * OldPositionInHand, OldRotationInHand and OldOrder, so these must hold the home pose before
 * Deselect is called. ShakeSelf places the face and back relative to the holder, so the tremor
 * rides on top of a running lift or slide.
 */
#include "game/table/CardHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tween/Tween.h"
#include "game/audio/MatchSound.h"
#include "game/settings/MatchPace.h"
#include "game/settings/UserSettings.h"
#include "game/shared/MatchLayers.h"

#include <cmath>

namespace Vorlo::Root::Durak {

void CardHandler::OnCreate() {
    // A random phase per card keeps cards that tremble at the same power in the same frame from
    // moving in step.
    _randomOffsetSin = engine::SharedRandom::Range(0, 255);
}

void CardHandler::Validate(engine::Validation& v) const {
    v.Require(cardSprite, "cardSprite");
    v.Require(backgroundSprite, "backgroundSprite");
    if (GetTransform().ChildCount() == 0) v.Fail("a card object needs its visual holder as first child");
}

engine::Transform& CardHandler::Visual() const {
    return *GetTransform().GetChild(0);
}

bool CardHandler::IsSelectRunning() const {
    return GetEngine().Tasks().IsRunning(_selectCoroutine);
}

bool CardHandler::IsDeselectRunning() const {
    return GetEngine().Tasks().IsRunning(_deselectCoroutine);
}

// ---- selection ----

void CardHandler::Select() {
    if (IsSelectRunning() || IsDeselectRunning() || IsSelected) return;
    _selectCoroutine = StartTask(SelectCoroutine());
}

engine::Task CardHandler::SelectCoroutine() {
    MatchSound::PlayCard();
    // Set before the wait, not after it: a Deselect that interrupts the lift must still find the
    // card selected, or it would leave it raised without starting the return.
    IsSelected = true;
    const engine::Vector3 lifted = GetTransform().Position() + GetTransform().Up() * LIFT_HEIGHT;
    co_await engine::DOMove(Visual(), lifted, Paced(LIFT_TIME)).Completion();
    _selectCoroutine = {};
}

void CardHandler::StopSelectCoroutine() {
    if (!IsSelectRunning()) return;
    // The tween is ended along with the task that waits for it, so the holder stays at the height
    // it has reached.
    engine::KillTweensOf(&Visual());
    StopTask(_selectCoroutine);
}

void CardHandler::Deselect() {
    if (IsSelectRunning()) StopTask(_selectCoroutine);
    if (!IsSelected) return;
    // IsSelected stays true until the return ends, so a repeated Deselect gets this far; the
    // running return is left to finish.
    if (!IsDeselectRunning()) _deselectCoroutine = StartTask(DeselectCoroutine());
}

engine::Task CardHandler::DeselectCoroutine() {
    IsMoving = true;
    SetFaceOrder(OldOrder);
    engine::Transform& t = GetTransform();
    const engine::Vector3 euler = engine::QuaternionToEuler(OldRotationInHand); // each angle in [0, 360)
    // The root and its child holder both head for the same world position. Moving the root alone
    // would carry the holder's lift along; with both, the holder ends with no offset from the
    // root.
    engine::DOMove(t, OldPositionInHand, Paced(LIFT_TIME));
    engine::DORotate(t, euler, Paced(LIFT_TIME));
    co_await engine::DOMove(Visual(), OldPositionInHand, Paced(LIFT_TIME)).Completion();
    IsSelected = false;
    _deselectCoroutine = {};
    IsMoving = false;
}

// ---- movement and looks ----

engine::Task CardHandler::DoMoveCard(engine::Vector3 position, float /*time*/) {
    engine::DOMove(GetTransform(), position, Paced(SLIDE_TIME));
    engine::DOMove(Visual(), position, Paced(SLIDE_TIME));
    // The task ends after one frame while the slides still run, so its completion does not mean
    // that the card has arrived.
    co_await engine::NextFrame();
}

void CardHandler::ShakeSelf(float power) {
    const engine::Time& time = GetEngine().GetTime();
    const double t = time.UnscaledTime();
    const double dt = time.UnscaledDeltaTime();
    const double a = std::sin(double(power) * 100.0 * 100.0 * (t * (dt * 100.0) + _randomOffsetSin));
    const float motion = Vorlo::Assets::Game::Scripts::Localization::UserSettings::Current().Options().MotionFactor();
    // The sine lies between -1 and 1, so at power 0.1 and a motion factor of 1 the swing is at
    // most 0.1 / 50 = 0.002 either way. assistLift is added after the scaling, so reduced motion
    // does not shrink it.
    const float s = float(power / 50.0 * a) * motion + assistLift;
    engine::Transform& face = cardSprite->GetTransform();
    engine::Transform& back = backgroundSprite->GetTransform();
    const engine::Vector3 up = face.Up();
    const engine::Vector3 forward = face.Forward();
    const engine::Vector3 centre = Visual().Position();
    // Both positions are computed afresh from the holder's centre, so the offsets of successive
    // calls never add up.
    face.SetPosition(centre + up * s);
    back.SetPosition(centre - forward * 0.0001f + up * s); // the back a hair behind the face
}

void CardHandler::FadeTo(const engine::Color& tint, float duration) {
    // Only the face is faded; the back keeps its colour, unlike in SetTint, which sets both at
    // once.
    engine::SpriteRenderer* face = cardSprite;
    engine::To([face] { return face->color; }, [face](const engine::Color& c) { face->color = c; }, tint, duration,
               face, &face->Object());
}

void CardHandler::FadeToNaturalColor() {
    FadeTo(engine::Color::White(), NATURAL_FADE_TIME);
}
void CardHandler::FadeToGreen() {
    FadeTo(greenColor, TINT_FADE_TIME);
}
void CardHandler::FadeToRed() {
    FadeTo(redColor, TINT_FADE_TIME);
}

void CardHandler::DoShake() {
    const engine::Vector3 strength(0.5f, 0.5f, 0.5f);
    engine::DOShakeRotation(cardSprite->GetTransform(), 0.5f, strength, 50, 20, true);
    engine::DOShakeRotation(backgroundSprite->GetTransform(), 0.5f, strength, 50, 20, true);
}

void CardHandler::SetFaceOrder(int order) {
    cardSprite->sortingOrder = order;
}
void CardHandler::SetBackOrder(int order) {
    backgroundSprite->sortingOrder = order;
}
int CardHandler::FaceOrder() const {
    return cardSprite->sortingOrder;
}
int CardHandler::BackOrder() const {
    return backgroundSprite->sortingOrder;
}
void CardHandler::SetFaceSprite(std::shared_ptr<const engine::Sprite> sprite) {
    cardSprite->sprite = std::move(sprite);
}
void CardHandler::SetBackSprite(std::shared_ptr<const engine::Sprite> sprite) {
    backgroundSprite->sprite = std::move(sprite);
}
void CardHandler::SetTint(const engine::Color& tint) {
    cardSprite->color = tint;
    backgroundSprite->color = tint;
}
engine::Color CardHandler::FaceTint() const {
    return cardSprite->color;
}

void CardHandler::SetLayer(int layer) {
    Object().SetLayer(layer);
    const bool pickable = layer == MatchLayers::Card() || layer == MatchLayers::CanBeatCard();
    // A card without a collider still changes its layer.
    if (auto* volume = Object().GetComponent<engine::Collider>()) volume->SetEnabled(pickable);
}

bool CardHandler::VolumeEnabled() const {
    auto* volume = Object().GetComponent<engine::Collider>();
    return volume && volume->Enabled();
}

// A selected card dragged onto the deck or the knife drops back to the hand.
void CardHandler::OnTriggerStay(engine::Collider& other) {
    // The card counts as selected during its return too, so the event can be raised again while
    // the card still overlaps the deck or knife.
    if (!IsSelected) return;
    const int layer = other.Object().Layer();
    if (layer == MatchLayers::Stopka() || layer == MatchLayers::Knife()) OnMouseExitAction.Raise();
}

} // namespace Vorlo::Root::Durak
