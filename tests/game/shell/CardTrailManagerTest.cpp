// The menu's card trail on the null backend: when its cards come, how they fall and come round again, which
// back each shows, and how the trail stops.
#include "game/shell/CardTrailManager.h"
#include "content/scenes/MatchRig.h"
#include "engine/core/Time.h"
#include "engine/gfx/SpriteRenderer.h"
#include "game/match/Card.h"
#include "game/table/CardHandler.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace engine;
using Vorlo::CardTrailManager;
using Vorlo::Root::Durak::CardHandler;

// Away from the origin and different on each axis, so a position worked out from the world origin
// or with axes mixed up can show.
const Vector3 TRAIL_AT{2.0f, 1.0f, 3.0f};

// Returns a builder, not a card: each call makes a new object tree. It wires up both renderers on
// the handler, as BackIndex and the trail's change of backs work through backgroundSprite.
engine::Prefab PlainCard() {
    return [](Scene& scene, Transform* parent) {
        SceneObject* root = scene.CreateObject("Card", parent);
        SceneObject* visual = scene.CreateObject("Visual", &root->GetTransform());
        auto* handler = root->AddComponent<CardHandler>();
        handler->cardSprite = scene.CreateObject("Face", &visual->GetTransform())->AddComponent<SpriteRenderer>();
        handler->backgroundSprite = scene.CreateObject("Back", &visual->GetTransform())->AddComponent<SpriteRenderer>();
        return root;
    };
}

class CardTrailTest : public testing_support::EngineTest {
protected:
    // The object is inactive while the component is added and its fields are filled, then
    // activated, so the trail cannot begin with an empty prefab, deck or list of backs. With
    // activate false the caller has to switch it on.
    CardTrailManager* MakeTrail(int backCount = 2, float speed = 10.0f, bool activate = true) {
        SceneObject* o = Make("Trail");
        o->SetActive(false);
        o->GetTransform().SetPosition(TRAIL_AT);
        auto* trail = o->AddComponent<CardTrailManager>();
        trail->cardPrefab = PlainCard();
        trail->cardStorage = content::MakeDeck(Vorlo::Root::Durak::CardTypes::SIX, content::PlainCardFace);
        // Backs are appended to the fixture's list. A test that makes a second trail must clear
        // the list first, or the new trail would get the old backs as well.
        for (int i = 0; i < backCount; ++i)
            backs.push_back(content::MakeCardSprite(nullptr));
        trail->backgroundSprites.assign(backs.begin(), backs.end());
        trail->speed = speed;
        if (activate) o->SetActive(true);
        return trail;
    }
    // Finds the card's back by sprite identity, not by looks, and returns -1 for a sprite that is
    // not among the fixture's backs.
    int BackIndex(const CardHandler& card) const {
        for (std::size_t i = 0; i < backs.size(); ++i)
            if (card.backgroundSprite->sprite == backs[i]) return int(i);
        return -1;
    }
    std::vector<std::shared_ptr<Sprite>> backs;
};

} // namespace

TEST_F(CardTrailTest, ThirtySixCardsAtSpeedTenComeEveryThirdOfASecondAndFillTheTwelveSecondFall) {
    CardTrailManager* trail = MakeTrail();
    EXPECT_FLOAT_EQ(trail->FallTime(), 12.0f);
    std::vector<double> spawnedAt;
    // At 60 frames a second this is 14 seconds. The 36th card is due about 35 / 3 = 11.7 seconds
    // after the first, so the rest of the run would reveal a card too many.
    for (int frame = 0; frame < 60 * 14; ++frame) {
        // Notes the time at which a new card is first seen. Two cards made in the same frame get
        // the same time and so fail the interval check.
        while (spawnedAt.size() < trail->cardPool.size())
            spawnedAt.push_back(eng->GetTime().ScaledTime());
        Frames(1);
    }
    ASSERT_EQ(spawnedAt.size(), 36u); // one card per record, and no more
    // 12 seconds shared among 36 cards gives a third of a second, or 20 frames. A card can appear
    // only on a frame, hence the tolerance of one frame.
    for (std::size_t i = 1; i < spawnedAt.size(); ++i)
        EXPECT_NEAR(spawnedAt[i] - spawnedAt[i - 1], 1.0 / 3.0, 1.0 / 60.0 + 1e-6) << "card " << i;
    // Each entered at the top, inside the spread, under the trail object (nothing moved them here).
    for (const auto& [card, handler] : trail->cardPool) {
        const Vector3 p = card->GetTransform().Position();
        // A card may have sunk slightly below the bottom before the next step takes it back up, so
        // this bound is looser than the others.
        EXPECT_GE(p.y, TRAIL_AT.y - CardTrailManager::BOTTOM_BELOW - 0.01f);
        EXPECT_LE(p.y, TRAIL_AT.y + CardTrailManager::TOP_ABOVE + 1e-4f);
        EXPECT_NEAR(p.x, TRAIL_AT.x, CardTrailManager::SPREAD_X + 1e-4f);
        EXPECT_GE(p.z, TRAIL_AT.z - CardTrailManager::SPREAD_Z - 1e-4f);
        EXPECT_LE(p.z, TRAIL_AT.z + 1e-4f);
        EXPECT_EQ(card->GetTransform().Parent(), &trail->GetTransform());
    }
}

TEST_F(CardTrailTest, WhileTheGameClockStandsTheTrailWaitsToBegin) {
    eng->GetTime().SetTimeScale(0.0f);
    CardTrailManager* trail = MakeTrail();
    // A second of frames passes with the clock at zero, long enough for several cards if the trail
    // counted real time.
    Frames(60);
    EXPECT_TRUE(trail->cardPool.empty());
    eng->GetTime().SetTimeScale(1.0f);
    Frames(2);
    EXPECT_EQ(trail->cardPool.size(), 1u);
}

TEST_F(CardTrailTest, BacksAreTakenInTurnStartingFromTheSecond) {
    struct Case {
        int backs;
        std::vector<int> expected;
    };
    // The index moves on before it is used and wraps at the count: with three backs 1, 2, 0, 1,
    // and with a single back 0 every time.
    for (const Case& c : {Case{1, {0, 0, 0, 0}}, Case{3, {1, 2, 0, 1}}}) {
        SCOPED_TRACE(c.backs);
        backs.clear();
        CardTrailManager* trail = MakeTrail(c.backs);
        // Two frames bring the first card, three intervals of 20 frames bring three more, and one
        // frame is spare: 63 in all.
        Frames(2 + 20 * 3 + 1); // four cards
        ASSERT_GE(trail->cardPool.size(), 4u);
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(BackIndex(*trail->cardPool[i].second), c.expected[i]) << "card " << i;
        Destroy(&trail->Object());
        Frames(1);
    }
}

TEST_F(CardTrailTest, ACardFallsAStepAtATimeAndComesRoundWithTheNextBack) {
    CardTrailManager* trail = MakeTrail(3, 10.0f);
    Frames(2);
    ASSERT_EQ(trail->cardPool.size(), 1u);
    auto [card, handler] = trail->cardPool.front();
    Transform& t = card->GetTransform();
    const Vector3 before = t.Position();
    const Quaternion turned = t.Rotation();
    // Animate is called by hand with no frame in between, so the differences below come from
    // exactly one step.
    trail->Animate();
    EXPECT_NEAR(t.Position().y, before.y - Time::FIXED_DELTA_TIME / 10.0f, 1e-6f);
    EXPECT_FLOAT_EQ(t.Position().x, before.x);
    // 0.1 degrees about its right axis, then 0.1 about its forward axis: about 0.14 degrees in all.
    EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(turned) * t.Rotation())), 0.1414f, 0.002f);

    const int back = trail->CurrentBackIndex();
    // Puts the card just past the bottom instead of waiting out the 12-second fall, so the next
    // step has to bring it round.
    t.SetPosition({before.x, TRAIL_AT.y - CardTrailManager::BOTTOM_BELOW - 0.01f, before.z});
    trail->Animate();
    // The card lands exactly at the top: the step that brings it round does not also lower it.
    // From back 1 it would go to 2, and from 2 to 0.
    EXPECT_FLOAT_EQ(t.Position().y, TRAIL_AT.y + CardTrailManager::TOP_ABOVE);
    EXPECT_EQ(BackIndex(*handler), (back + 1) % 3);
}

TEST_F(CardTrailTest, StartGameAnimationStopsTheTrailAndEveryCardArrivesBesideItTogether) {
    CardTrailManager* trail = MakeTrail();
    eng->StepSeconds(2.0);
    const std::size_t made = trail->cardPool.size();
    ASSERT_GE(made, 6u);
    trail->StartGameAnimation(-1.0f);
    EXPECT_TRUE(trail->Stopped());
    // The argument is an offset along x from the trail object; y and z stay those of the trail.
    const Vector3 target = TRAIL_AT + Vector3(-1, 0, 0);
    // At half time InQuart has covered 0.5 to the fourth power, or one sixteenth of the way, so no
    // card may be at the target yet.
    eng->StepSeconds(0.5);
    int arrived = 0;
    for (const auto& entry : trail->cardPool)
        arrived += glm::length(entry.first->GetTransform().Position() - target) < 1e-3f;
    EXPECT_EQ(arrived, 0) << "InQuart: halfway through, none is there yet";
    // Together with the first half this makes 1.05 seconds, a little more than the whole move, so
    // a late last frame does not matter.
    eng->StepSeconds(0.55);
    for (const auto& entry : trail->cardPool)
        EXPECT_LT(glm::length(entry.first->GetTransform().Position() - target), 1e-4f);

    // Stopped for good: nothing falls, turns or spawns any more.
    const Quaternion rotation = trail->cardPool.front().first->GetTransform().Rotation();
    // Called directly to show that Animate itself does nothing once stopped. The three seconds
    // after it would otherwise have room for about nine more cards.
    trail->Animate();
    eng->StepSeconds(3.0);
    EXPECT_EQ(trail->cardPool.size(), made);
    EXPECT_LT(glm::length(trail->cardPool.front().first->GetTransform().Position() - target), 1e-4f);
    EXPECT_TRUE(SameRotation(trail->cardPool.front().first->GetTransform().Rotation(), rotation));
}
