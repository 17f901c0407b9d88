/*
 * Turns things at the table into screen points that a pointer could press with effect. OnScreen
 * projects a world position and rejects what the camera does not show; the searches then rebuild a
 * ray from that screen point and ask the physics what lies under it, so an answer reflects what
 * covers the target and not just where it stands. The object keeps no state between calls: each
 * answer holds for the camera and card positions of the moment and must be asked for again once
 * they move.
 */
#include "game/match/TableSight.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/gfx/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/match/Card.h"
#include "game/match/CardDealerManager.h"
#include "game/match/GameTable.h"
#include "game/shared/MatchLayers.h"
#include "game/table/CardHandler.h"

#include <array>
#include <vector>

namespace Vorlo::Root::Durak {

using engine::Vector2;
using engine::Vector3;

namespace {
// Where on a card or the knife to look for a visible part, as shares of its half sizes: the middle first.
constexpr std::array<float, 9> ACROSS = {0.0f, -0.25f, 0.25f, -0.5f, 0.5f, -0.7f, 0.7f, -0.85f, 0.85f};
// The rows start at 0.3 and reach the middle second. With nine shares across, a card is sampled at
// up to 36 points, a whole row before the next.
constexpr std::array<float, 4> ALONG = {0.3f, 0.0f, 0.6f, -0.3f};
// These shares run along the collider's z axis, where a card's rows run along y.
constexpr std::array<float, 5> ALONG_KNIFE = {0.0f, 0.3f, -0.3f, 0.6f, -0.6f};
} // namespace

// The upper bounds are exclusive: on a screen 1920 wide, x = 1919.5 passes and x = 1920 does not.
// A depth of zero or less means the point is not in front of the camera, where its x and y would
// mislead.
std::optional<Vector2> TableSight::OnScreen(const Vector3& world) const {
    const engine::Camera* camera = _dealer._camera;
    if (!camera) return std::nullopt;
    const Vector3 s = camera->WorldToScreenPoint(world);
    const Vector2 size = _engine.ScreenSize();
    if (s.z <= 0.0f || s.x < 0.0f || s.y < 0.0f || s.x >= size.x || s.y >= size.y) return std::nullopt;
    return Vector2(s.x, s.y);
}

// Returns the first sample, in the order of ALONG and ACROSS, at which this card wins the hover
// pick and the table is in reach. A card whose samples are all covered or off the screen gives
// none, even if a sliver between them shows.
std::optional<Vector2> TableSight::PickPoint(const CardHandler& card) const {
    const engine::Camera* camera = _dealer._camera;
    const auto* volume = card.Object().GetComponent<engine::BoxCollider>();
    if (!camera || !volume || !_dealer.table) return std::nullopt;
    const engine::Physics& physics = _engine.GetPhysics();
    const std::uint32_t cards = engine::Layers::MaskOf(MatchLayers::Card());
    const Vector3 eye = camera->GetTransform().Position();
    std::vector<engine::RaycastHit> hits;
    for (float along : ALONG)
        for (float across : ACROSS) {
            // A share is of the half size, hence the 0.5: with size.x = 2, across = -0.25 lands
            // 0.25 left of the centre on the local x axis. The zero z keeps the sample in the
            // collider's middle plane.
            const Vector3 local =
                volume->center + Vector3(across * volume->size.x, along * volume->size.y, 0.0f) * 0.5f;
            const std::optional<Vector2> at = OnScreen(card.GetTransform().TransformPoint(local));
            if (!at) continue;
            // The ray starts at the camera's position and borrows just its direction from the
            // screen point, so the distance limits below count from the eye.
            const engine::Ray ray{eye, camera->ScreenPointToRay(*at).direction};
            // The hover pick raises the hit card with the highest draw order.
            physics.RaycastAll(ray, CardDealerManager::HOVER_DISTANCE, cards, hits);
            // Hits without a CardHandler are passed over. The comparison is strict, so of two
            // cards with equal OldOrder the one met first in hits stays on top.
            const CardHandler* top = nullptr;
            for (const engine::RaycastHit& hit : hits) {
                const auto* c = hit.Object().GetComponent<CardHandler>();
                if (c && (!top || c->OldOrder > top->OldOrder)) top = c;
            }
            // Pressing there must also find the table within reach, or the card drops back at once.
            if (top == &card && _dealer.table->Raycast(ray, CardDealerManager::DRAG_DISTANCE)) return at;
        }
    return std::nullopt;
}

// Tries five points along the knife, the middle first, and returns the first that shows the knife
// layer and has no card on its ray. A knife that is missing, inactive or without a box collider
// gives none.
std::optional<Vector2> TableSight::KnifePoint() const {
    const engine::Camera* camera = _dealer._camera;
    engine::SceneObject* knife = _dealer.KnifeObject;
    const auto* volume = knife ? knife->GetComponent<engine::BoxCollider>() : nullptr;
    if (!camera || !volume || !knife->ActiveInHierarchy()) return std::nullopt;
    const engine::Physics& physics = _engine.GetPhysics();
    const Vector3 eye = camera->GetTransform().Position();
    for (float along : ALONG_KNIFE) {
        const Vector3 local = volume->center + Vector3(0.0f, 0.0f, along * volume->size.z * 0.5f);
        const std::optional<Vector2> at = OnScreen(knife->GetTransform().TransformPoint(local));
        if (!at) continue;
        const engine::Ray ray{eye, camera->ScreenPointToRay(*at).direction};
        // The knife is looked for at any distance, cards just within HOVER_DISTANCE. The two
        // distances are not compared: a card found in that range rules the point out and the
        // search moves on.
        if (!physics.Raycast(ray, engine::RAY_UNLIMITED, engine::Layers::MaskOf(MatchLayers::Knife()))) continue;
        const std::uint32_t cards = engine::Layers::MaskOf(MatchLayers::Card());
        if (physics.Raycast(ray, CardDealerManager::HOVER_DISTANCE, cards)) continue;
        return at;
    }
    return std::nullopt;
}

// Tests a single point, the collider's centre, so a prop whose centre is off the screen gives none
// even when its edge shows. A disabled collider gives none before any ray is cast.
std::optional<Vector2> TableSight::PropPoint(const engine::SceneObject* prop, int layer, bool clearOfCards) const {
    const engine::Camera* camera = _dealer._camera;
    const auto* volume = prop ? prop->GetComponent<engine::BoxCollider>() : nullptr;
    if (!camera || !volume || !volume->IsActiveAndEnabled()) return std::nullopt;
    const std::optional<Vector2> at = OnScreen(prop->GetTransform().TransformPoint(volume->center));
    if (!at) return std::nullopt;
    const engine::Physics& physics = _engine.GetPhysics();
    const engine::Ray ray{camera->GetTransform().Position(), camera->ScreenPointToRay(*at).direction};
    if (!physics.Raycast(ray, engine::RAY_UNLIMITED, engine::Layers::MaskOf(layer))) return std::nullopt;
    // A press on a hand card would pick it up.
    if (clearOfCards &&
        physics.Raycast(ray, CardDealerManager::HOVER_DISTANCE, engine::Layers::MaskOf(MatchLayers::Card())))
        return std::nullopt;
    return at;
}

// Rests on the projection alone, with no ray; _gameTable must be set before the call.
std::optional<Vector2> TableSight::AttackDropPoint() const {
    return OnScreen(_dealer._gameTable->GetTransform().Position());
}

// Gives a point just for a card that has an AttachedCard not yet marked IsBeated, since a beaten
// attack takes no second cover.
std::optional<Vector2> TableSight::CoverDropPoint(const CardHandler& attack) const {
    if (!attack.AttachedCard || attack.AttachedCard->IsBeated) return std::nullopt;
    const std::optional<Vector2> at = OnScreen(attack.GetTransform().Position());
    if (!at || !_dealer._camera) return std::nullopt;
    // The release looks for the attack card under the pointer on its own layer.
    const engine::Ray ray{_dealer._camera->GetTransform().Position(), _dealer._camera->ScreenPointToRay(*at).direction};
    // The hit must be this very card: if the ray reports another card on the CanBeatCard layer, a
    // release at this point would be matched with that one instead.
    const auto hit =
        _engine.GetPhysics().Raycast(ray, engine::RAY_UNLIMITED, engine::Layers::MaskOf(MatchLayers::CanBeatCard()));
    if (!hit || hit->Object().GetComponent<CardHandler>() != &attack) return std::nullopt;
    return at;
}

} // namespace Vorlo::Root::Durak
