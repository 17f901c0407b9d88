#include "engine/physics/Collider.h"
#include "tests/TestEngine.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int CARD = 11;
constexpr int STOPKA = 13;

// Notes every overlap it is told of, and the physics steps, in one journal per object.
class StayRecorder final : public Component {
public:
    std::vector<std::string> others; // the other object's name, per call
    int steps{0};
    std::function<void(Collider&)> onStay;
    void OnTriggerStay(Collider& other) override {
        others.push_back(other.Object().Name());
        if (onStay) onStay(other);
    }

protected:
    void OnPhysicsStep() override { ++steps; }
};

class TriggerTest : public testing_support::EngineTest {
protected:
    TriggerTest() {
        deck = Make("Stopka");
        deck->SetLayer(STOPKA);
        deck->GetTransform().SetPosition({0, 0.025f, 0});
        deckBox = deck->AddComponent<BoxCollider>();
        deckBox->size = {0.07f, 0.05f, 0.1f}; // top face at y = 0.05
        deckLog = deck->AddComponent<StayRecorder>();

        card = Make("card");
        card->SetLayer(CARD);
        cardBox = card->AddComponent<BoxCollider>();
        cardBox->isTrigger = true;
        cardBox->size = {0.063f, 0.088f, 0.002f};
        cardLog = card->AddComponent<StayRecorder>();
        card->GetTransform().SetEulerAngles({90, 0, 0}); // lying flat: its thin axis is now vertical
    }
    // The card's underside `gap` above the deck's top face.
    void PlaceCard(float x, float gap) { card->GetTransform().SetPosition({x, 0.05f + 0.001f + gap, 0}); }

    SceneObject* deck{nullptr};
    SceneObject* card{nullptr};
    BoxCollider* deckBox{nullptr};
    BoxCollider* cardBox{nullptr};
    StayRecorder* deckLog{nullptr};
    StayRecorder* cardLog{nullptr};
};

} // namespace

TEST_F(TriggerTest, CardOverTheDeckIsReportedToBothObjectsEveryStepUntilItLeaves) {
    PlaceCard(0, -0.0005f); // sunk half a millimetre into the deck
    eng->StepSeconds(0.1);
    const int overlapSteps = cardLog->steps;
    ASSERT_GE(overlapSteps, 4);
    EXPECT_EQ(cardLog->others, std::vector<std::string>(std::size_t(overlapSteps), "Stopka"));
    EXPECT_EQ(deckLog->others, std::vector<std::string>(std::size_t(overlapSteps), "card"));

    // Slid sideways until it no longer shares a point with the deck: reports stop on the next step.
    const std::size_t before = cardLog->others.size();
    PlaceCard(0.0675f, -0.0005f); // deck half width 0.035 + card half width 0.0315 = 0.0665
    eng->StepSeconds(0.1);
    EXPECT_EQ(cardLog->others.size(), before);
    EXPECT_EQ(deckLog->others.size(), before);

    PlaceCard(0.066f, -0.0005f); // a sliver still over the edge
    eng->StepSeconds(0.02);
    EXPECT_EQ(cardLog->others.size(), before + 1);
}

TEST_F(TriggerTest, ThinCardJustAboveTheDeckDoesNotTouchIt) {
    struct Case {
        float gap;
        bool touches;
    };
    for (const Case c : {Case{0.0005f, false}, Case{0.0001f, false}, Case{-0.0001f, true}}) {
        PlaceCard(0.01f, c.gap);
        EXPECT_EQ(cardBox->Overlaps(*deckBox), c.touches) << "gap " << c.gap;
    }
}

TEST_F(TriggerTest, SolidBoxesOverlappingReportNothing) {
    cardBox->isTrigger = false;
    PlaceCard(0, -0.0005f);
    eng->StepSeconds(0.1);
    EXPECT_TRUE(cardLog->others.empty());
    EXPECT_TRUE(deckLog->others.empty());
}

TEST_F(TriggerTest, CallbackThatSwitchesTheOtherOffEndsTheReportsAtOnce) {
    PlaceCard(0, -0.0005f);
    // The deck registered first, so it hears of the pair first.
    deckLog->onStay = [&](Collider& other) { other.Object().SetActive(false); };
    eng->StepSeconds(0.1);
    EXPECT_EQ(deckLog->others.size(), 1u);
    EXPECT_TRUE(cardLog->others.empty()) << "the card was switched off before its turn";
    card->SetActive(true);
    deckLog->onStay = [&](Collider& other) { Destroy(&other.Object()); };
    eng->StepSeconds(0.1);
    EXPECT_EQ(deckLog->others.size(), 2u) << "destroyed at the end of the frame, never reported again";
}

TEST(BoxOverlap, SeparatingAxesIncludeFaceNormalsOfTurnedBoxesAndEdgePairs) {
    const Vector3 unit(1.0f);
    // Every case turned as a whole, so that the world-aligned bounds cannot decide it.
    const Quaternion turn = EulerToQuaternion({30, 40, 20});
    auto box = [&](Vector3 position, Vector3 euler) {
        const Matrix4 m =
            glm::translate(Matrix4(1.0f), turn * position) * glm::mat4_cast(turn * EulerToQuaternion(euler));
        return WorldBox::FromMatrix(m, {}, unit);
    };
    const float ridge = std::sqrt(0.5f); // a unit cube turned 45 degrees reaches this far from its centre
    // A skewed unit box (as under a stretched parent): its second edge leans along (0.6, 0.8). The face
    // through that edge faces (0.8, -0.6) at 0.4 from the centre; a 0.2 box reaches 0.14 along that normal.
    Matrix4 skew(1.0f);
    skew[1] = Vector4(0.6f, 0.8f, 0, 0);
    const WorldBox leaning = WorldBox::FromMatrix(skew, {}, unit);
    auto small = [](float along) {
        return WorldBox::FromMatrix(glm::translate(Matrix4(1.0f), Vector3(0.8f, -0.6f, 0) * along), {}, Vector3(0.2f));
    };
    struct Case {
        const char* what;
        WorldBox a, b;
        bool overlap;
    };
    const Case cases[] = {
        {"diamond and cube, bounding boxes overlap but faces do not", box({}, {0, 0, 45}), box({0.9f, 0.9f, 0}, {}),
         false},
        {"diamond and cube, corner in the diamond", box({}, {0, 0, 45}), box({0.8f, 0.8f, 0}, {}), true},
        // Ridge on ridge, crossed: only the axis across both edges (y) can separate them.
        {"crossed ridges apart", box({}, {0, 0, 45}), box({0, 2 * ridge + 0.01f, 0}, {45, 0, 0}), false},
        {"crossed ridges pressed", box({}, {0, 0, 45}), box({0, 2 * ridge - 0.01f, 0}, {45, 0, 0}), true},
        {"faces touching", box({}, {}), box({1, 0, 0}, {}), true},
        {"beside the leaning face of a skewed box", leaning, small(0.6f), false},
        {"into the leaning face of a skewed box", leaning, small(0.5f), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BoxesOverlap(c.a, c.b), c.overlap) << c.what;
        EXPECT_EQ(BoxesOverlap(c.b, c.a), c.overlap) << c.what << " (swapped)";
    }
}
