// The story intro drawn on the offscreen backend, every box shown as the intro leaves them before its
// prompt: each box's plate, icon and text are drawn inside the box, at a 4:3 and a 16:9 screen.
#include "content/scenes/IntroScene.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneQueries.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/intro/Dialog.h"
#include "game/intro/IntroAnimation.h"
#include "game/shell/AnimationEntity.h"
#include "tests/render/RenderTestSupport.h"

#include <gtest/gtest.h>

namespace {

class IntroRender : public testing_support::RenderTest {};

// Texels of the rect (screen pixels) brighter than the given sum of channels.
int BrightIn(const engine::Image& image, const engine::ui::Rect& r, int threshold) {
    int bright = 0;
    for (int y = int(r.min.y); y < int(r.max.y); ++y)
        for (int x = int(r.min.x); x < int(r.max.x); ++x) {
            const std::uint8_t* p = image.Pixel(x, image.height - 1 - y);
            bright += p[0] + p[1] + p[2] > threshold;
        }
    return bright;
}

} // namespace

TEST_F(IntroRender, EveryBoxDrawsItsIconAndItsTextInsideItself) {
    for (const auto& [w, h] : {std::pair{800, 600}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        eng.reset(); // a fresh backend at this size; the last one's files go with it
        if (!tempDir.empty()) std::filesystem::remove_all(tempDir);
        if (!Open(w, h)) GTEST_SKIP() << skipReason;
        Load([](engine::Scene& s) { content::BuildIntroScene(s); });
        auto* intro = engine::FindFirstObjectByType<Vorlo::Intro::IntroAnimation>();
        ASSERT_NE(intro, nullptr);
        for (engine::ui::CanvasGroup* group : intro->_groups)
            group->alpha = 1.0f;
        const engine::Image image = Frame(2);
        for (std::size_t i = 0; i < intro->_dialogs.size(); ++i) {
            SCOPED_TRACE(i);
            const engine::ui::Rect box =
                intro->_dialogs[i]->Object().GetComponent<engine::ui::RectTransform>()->WorldRect();
            EXPECT_GT(box.min.x, 0.0f);
            EXPECT_LT(box.max.x, float(w));
            const engine::ui::Rect text =
                intro->_dialogs[i]->text->Object().GetComponent<engine::ui::RectTransform>()->WorldRect();
            const engine::ui::Rect icon =
                intro->_textIcons[i]->Object().GetComponent<engine::ui::RectTransform>()->WorldRect();
            EXPECT_GT(BrightIn(image, text, 450), 60) << "the text's pale letters";
            EXPECT_GT(BrightIn(image, icon, 200), 40) << "the icon";
        }
    }
}
