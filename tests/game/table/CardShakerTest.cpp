#include "tests/support/MatchFixture.h"

#include "engine/core/Time.h"
#include "engine/gfx/SpriteRenderer.h"
#include "game/table/CardHandler.h"
#include "game/table/CardShaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace Vorlo::Root::Durak;
using testing_support::MatchFixture;

class Tremor : public MatchFixture {
protected:
    void SetUp() override {
        Load();
        ActivateController();
        card = MakeCard(CardTypes::NINE, MastTypes::HEART);
        card->GetTransform().SetPosition({0.0f, 1.0f, 0.3f});
    }
    // The largest offset of the face along its up axis over some frames, one shake per frame.
    float Amplitude(CardShaker& shaker, int frames = 240) {
        float largest = 0.0f;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            shaker.ShakeCard(*card);
            const engine::Vector3 offset = card->cardSprite->GetTransform().Position() - card->Visual().Position();
            largest = std::max(largest, std::fabs(glm::dot(offset, card->cardSprite->GetTransform().Up())));
        }
        return largest;
    }
    CardHandler* card{nullptr};
};

TEST_F(Tremor, TheControllersSettingsGiveAMillimetreThatShellingRaisesAndThatDecaysBack) {
    CardShaker shaker;
    shaker.SetSettings(0.05f, 0.001f, 30.0f); // the controller's defaults
    const float resting = Amplitude(shaker);
    EXPECT_NEAR(shaker.ShakePower, 0.05f, 1e-6f); // a power below the floor is raised to it at once
    EXPECT_LE(resting, 0.001f + 1e-6f);
    EXPECT_GT(resting, 0.00095f);

    shaker.AddPower(0.2f);
    const float shelled = Amplitude(shaker, 60);
    EXPECT_GT(shelled, 0.004f);
    const float afterShelling = shaker.ShakePower;
    Amplitude(shaker, 600);
    EXPECT_LT(shaker.ShakePower, afterShelling);
    EXPECT_GE(shaker.ShakePower, 0.05f);
    // One decay step per shake: multiplied by (1 - dt / 30) each time.
    const float before = shaker.ShakePower;
    shaker.ShakeCard(*card);
    EXPECT_NEAR(shaker.ShakePower, std::max(before * (1.0f - eng->GetTime().DeltaTime() / 30.0f), 0.05f), 1e-6f);
}

TEST_F(Tremor, AfterTheMedicamentsShellingAddsNothing) {
    CardShaker shaker;
    shaker.SetSettings(0.05f, 0.001f, 30.0f);
    shaker.DisableShake();
    shaker.AddPower(0.5f);
    EXPECT_EQ(shaker.ShakePower, CardShaker::QUIET_POWER);
    const float amplitude = Amplitude(shaker);
    EXPECT_LE(amplitude, 0.0008f + 1e-6f);
    EXPECT_GT(amplitude, 0.00075f);
    shaker.SetSettings(0.05f, 0.001f, 30.0f); // a later match's settings do not switch it back on
    shaker.AddPower(0.5f);
    EXPECT_EQ(shaker.ShakePower, 0.001f);
}

TEST_F(Tremor, WithoutSettingsThePowerSnapsToItsFloor) {
    CardShaker shaker; // restoreTime 0
    shaker.ShakePower = 0.7f;
    shaker.ShakeCard(*card);
    EXPECT_EQ(shaker.ShakePower, shaker.startPower);
    EXPECT_EQ(&CardShaker::GetInstance(), &CardShaker::GetInstance());
}

} // namespace
