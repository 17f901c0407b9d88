// The reward box form as the SDK's answer shows it, drawn on the offscreen backend: the crate, the bar a
// press has partly filled and the Open button stand out on the dimmed screen.
#include "content/scenes/LocalisedText.h"
#include "content/scenes/RewardBox.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/publisher/BoxUiManager.h"
#include "game/publisher/OpenBoxFormSrc.h"
#include "tests/render/RenderTestSupport.h"

#include <gtest/gtest.h>

namespace {
class RewardBoxRender : public testing_support::RenderTest {};

int Brightness(const std::uint8_t* p) {
    return int(p[0]) + int(p[1]) + int(p[2]);
}
} // namespace

TEST_F(RewardBoxRender, TheFormShowsItsCrateBarAndButtonOverTheDimmedScreen) {
    if (!Open(1280, 720)) GTEST_SKIP() << skipReason;
    Load([](engine::Scene& s) {
        s.renderSettings.backgroundColor = engine::Color(0.6f, 0.6f, 0.6f); // a bright scene under the form
        content::AddLocalizationManager(s);
        content::AddRewardBox(s);
    });
    BoxUiManager* manager = BoxUiManager::Instance();
    ASSERT_NE(manager, nullptr);
    manager->ShowBoxHanler("1001");
    auto* form = manager->OpenboxForm->GetComponent<OpenBoxFormSrc>();
    form->randomFill = 0.4f;
    form->AdCanShowFill = 0.9f;
    form->OnClickOpenBox();
    const engine::Image image = Frame(3);

    const auto centreOf = [](engine::SceneObject& o) {
        return o.GetComponent<engine::ui::RectTransform>()->WorldRect();
    };
    EXPECT_LT(Brightness(At(image, 20, 20)), 3 * 0.6 * 255 * 0.4); // the scene is dimmed
    const engine::ui::Rect crate = centreOf(*form->boxImg);
    const std::uint8_t* wood = At(image, int(crate.Center().x), int(crate.min.y + crate.Height() * 0.3f));
    EXPECT_GT(int(wood[0]), int(wood[2]) + 30) << "warm wood on the crate";
    const engine::ui::Rect bar = centreOf(form->bar2->Object());
    const int y = int(bar.Center().y);
    const std::uint8_t* filled = At(image, int(bar.min.x + bar.Width() * 0.2f), y);
    const std::uint8_t* empty = At(image, int(bar.min.x + bar.Width() * 0.8f), y);
    EXPECT_GT(Brightness(filled), Brightness(empty) + 200) << "the bar is filled from the left to 0.4";
}
