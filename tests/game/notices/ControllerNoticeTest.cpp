// The notice of a controller that comes or goes: it names the pad, fades in, shows for its time in real
// seconds (a stopped game clock does not hold it) and fades out; the last pad going says so; a pad that was
// there already raises no notice.
#include "game/notices/ControllerNotice.h"
#include "content/scenes/ControllerNoticeUi.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

namespace {

using Vorlo::Notices::ControllerNotice;

class ControllerNoticeTest : public testing_support::EngineTest {
protected:
    ControllerNoticeTest() {
        notice = content::BuildControllerNotice(eng->Scenes().ActiveScene());
        eng->StepFrames(1);
    }
    ControllerNotice* notice{nullptr};
};

TEST_F(ControllerNoticeTest, APadConnectedIsNamedForAFewSecondsAndItsLeavingIsTold) {
    ASSERT_TRUE(notice && notice->group && notice->text);
    EXPECT_FALSE(notice->Showing());
    EXPECT_EQ(notice->group->alpha, 0.0f);
    eng->GetTime().SetTimeScale(0); // the game's clock stopped: the notice runs on real time
    eng->GetInput().SetGamepad({engine::GamepadKind::Xbox, "Test Pad"}, true);
    EXPECT_EQ(notice->text->GetText(), "Controller connected: Test Pad");
    eng->StepSeconds(1.0);
    EXPECT_TRUE(notice->Showing());
    EXPECT_FLOAT_EQ(notice->group->alpha, 1.0f);
    eng->StepSeconds(ControllerNotice::SHOWN_SECONDS);
    EXPECT_FALSE(notice->Showing());
    EXPECT_EQ(notice->group->alpha, 0.0f);

    eng->GetInput().SetGamepad({engine::GamepadKind::Xbox, "Test Pad"}, false); // there already: no notice
    eng->StepFrames(1);
    EXPECT_FALSE(notice->Showing());

    eng->GetInput().SetGamepad({}, false);
    EXPECT_TRUE(notice->Showing());
    EXPECT_EQ(notice->text->GetText(), "Controller disconnected");
    eng->GetTime().SetTimeScale(1);
}

} // namespace
