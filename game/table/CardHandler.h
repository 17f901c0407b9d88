#pragma once
// The component of every card object. The object is built of nested nodes: the root (moved between deck,
// hands, table and beaten pile, carrying the trigger volume), its first child (the visual holder, lifted a
// little while the card is selected), and under that the face and the back images.
//
// Selection: idle -> lifting (lift task running, IsSelected already true) -> selected -> returning (return
// task running, IsMoving true) -> idle. A deselect while lifting stops the lift and starts the return; a
// select while returning is ignored.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <memory>

namespace engine {
class SpriteRenderer;
class Sprite;
} // namespace engine

namespace Vorlo::Root::Durak {

class Card;

class CardHandler final : public engine::Component {
public:
    static constexpr float LIFT_HEIGHT = 0.01f; // how far the visual holder rises when selected
    static constexpr float LIFT_TIME = 0.2f;    // lift and return durations, seconds
    static constexpr float SLIDE_TIME = 0.15f;  // DoMoveCard's duration whatever it is asked for
    static constexpr float NATURAL_FADE_TIME = 0.5f;
    static constexpr float TINT_FADE_TIME = 0.1f;

    // Set on the card template.
    engine::SpriteRenderer* cardSprite{nullptr};       // the face image
    engine::SpriteRenderer* backgroundSprite{nullptr}; // the back image
    engine::Color greenColor{0.5f, 1.0f, 0.5f, 1.0f};  // FadeToGreen's tint
    engine::Color redColor{1.0f, 0.5f, 0.5f, 1.0f};    // FadeToRed's tint

    std::shared_ptr<Card> AttachedCard;               // the record shown; cleared once the card is beaten
    engine::Event<> OnMouseExitAction;                // the controller's drop-back listens; raised on deck/knife
    engine::Quaternion OldRotationInHand{1, 0, 0, 0}; // home rotation in the hand
    engine::Vector3 OldPositionInHand{0, 0, 0};       // home position in the hand
    bool IsSelected{false};                           // lifted, or being lifted or returned
    bool CheckSelected{false};                        // set and cleared by the hand layouts, the table and the input
    bool IsOnTable{false};                            // lies on the table
    bool IsMoving{false};                             // returning to its home pose after a deselect
    int OldOrder{0};                                  // home draw order of the face in the hand
    float assistLift{0.0f}; // the playable-card assist lifts the face and back this far along their up axis

    void Select();                    // starts the lift unless a lift or return runs or the card is selected
    void Deselect();                  // stops a lift; starts the return of a selected card
    void StopSelectCoroutine();       // stops a running lift where it stands; IsSelected stays
    engine::Task DeselectCoroutine(); // the return to the home pose
    engine::Task DoMoveCard(engine::Vector3 position, float time); // slides in 0.15 s whatever time says
    // The tremor: face and back jitter along their up axis by power / 50 at most (scaled down under reduced
    // motion), over the assist's lift.
    void ShakeSelf(float power);
    void FadeToNaturalColor();
    void FadeToGreen();
    void FadeToRed();
    void DoShake();

    [[nodiscard]] bool IsSelectRunning() const;      // the lift task runs
    [[nodiscard]] bool IsDeselectRunning() const;    // the return task runs
    [[nodiscard]] engine::Transform& Visual() const; // the first child node, the visual holder

    // The face and back images, as the layouts and the table set them.
    void SetFaceOrder(int order);
    void SetBackOrder(int order);
    [[nodiscard]] int FaceOrder() const;
    [[nodiscard]] int BackOrder() const;
    void SetFaceSprite(std::shared_ptr<const engine::Sprite> sprite);
    void SetBackSprite(std::shared_ptr<const engine::Sprite> sprite);
    void SetTint(const engine::Color& tint); // face and back
    [[nodiscard]] engine::Color FaceTint() const;

    // Puts the card on a scene layer. Its trigger volume serves only the pointer's rays and the drop-back of
    // a held card, so it is on only where a ray looks ("Card", "CanBeatCard"): the stacked deck, the
    // opponent's row and the pile would otherwise cost the physics an overlap test for every pair of cards.
    void SetLayer(int layer);
    [[nodiscard]] bool VolumeEnabled() const;

    void OnTriggerStay(engine::Collider& other) override;
    void Validate(engine::Validation& v) const override;

protected:
    void OnCreate() override;

private:
    engine::Task SelectCoroutine();
    void FadeTo(const engine::Color& tint, float duration);

    engine::TaskHandle _selectCoroutine;   // the running lift task
    engine::TaskHandle _deselectCoroutine; // the running return task
    int _randomOffsetSin{0};               // phase offset of the tremor, 0 to 254
};

} // namespace Vorlo::Root::Durak
