// The language as a player changes it: the selector's arrows and keys, the arrows' faded ends, and the
// texts that follow the change at once. The selector and the texts are built as the menu builds them, over
// the game's own table.
#include "game/localisation/LanguageSelector.h"
#include "content/scenes/LanguageSelectorUi.h"
#include "content/scenes/LocalisedText.h"
#include "content/scenes/ShellUi.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/localisation/MyLocalizedText.h"
#include "game/settings/ConfigUtility.h"
#include "game/settings/UserSettings.h"
#include "game/shared/Language.h"
#include "game/shared/PlayerConfig.h"
#include "game/shared/Scenes.h"
#include "tests/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Vorlo::Assets::Game::Scripts::Localization;
using Vorlo::LanguageSelector;
using Vorlo::Root::Durak::PlayerConfig;
using Layout = content::LanguageSelectorLayout;

// Build must run before the other helpers, since they look objects up in the loaded scene by name
// and `selector` is null until then. Steps are driven three ways: by pointer (Click), by key
// (FeedKey and Hold) or by calling the selector's arrow methods directly.
class LanguageSelectorTest : public testing_support::EngineTest {
protected:
    // GamePaused is static and outlives the scene, so a test that sets it would otherwise leave
    // the next one paused.
    ~LanguageSelectorTest() override { PlayerConfig::GamePaused = false; }

    // The selector and a few texts on a canvas, in a scene of this name, with the language stored first
    // (none: a first start).
    void Build(std::optional<Language> stored, const std::string& sceneName = "Languages") {
        // Written before UserSettings is made and the scene loads, so whatever reads the language
        // on the way up finds it. With no value nothing is written, and the selector has to settle
        // on a language itself.
        if (stored) ConfigUtility(eng->Settings()).SetLanguageData(int(*stored));
        settings.emplace(eng->Settings());
        eng->Scenes().Register(sceneName, [](engine::Scene& scene) {
            using namespace content::shell;
            content::AddLocalizationManager(scene);
            engine::SceneObject* canvas = scene.CreateObject("Canvas");
            canvas->AddComponent<engine::ui::Canvas>();
            engine::Transform& root = canvas->GetTransform();
            content::BuildLanguageSelector(scene, root, {0, 0});
            const auto label = [&](const char* name, const char* text, float y) {
                return AddLabel(
                    UiRect(scene, name, root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {900, 60})->Object(),
                    text, 30, Palette::PAPER);
            };
            // The starting text equals the English row, so only a change to another language
            // proves that the table filled it in.
            content::Localise(*label("Start", "Start", 200), "menu.start");
            // Starts empty, so any words it shows have come from the table.
            content::Localise(*label("Commas", "", 300), "credits.localisation.line");
            content::Localise(*label("Missing", "As the scene gave it", 400), "no.such.key");
            // Given a bare component with only its key set, not passed through Localise. The key
            // has a row, yet the text is expected to stay through each change.
            label("Fixed", "Stays as it is", -200)->Object().AddComponent<MyLocalizedText>()->key = "menu.start";
        });
        ASSERT_TRUE(eng->Scenes().LoadSceneNow(sceneName));
        // A raw pointer into the scene just loaded; a second Build in the same test replaces it.
        selector = scene().FindFirst<LanguageSelector>();
        ASSERT_NE(selector, nullptr);
    }
    std::string TextOf(const char* name) {
        return scene().FindObject(name)->GetComponent<engine::ui::Text>()->GetText();
    }
    engine::ui::Image& Arrow(const char* name) { return *scene().FindObject(name)->GetComponent<engine::ui::Image>(); }
    engine::ui::ButtonTransition TransitionOf(const char* name) {
        return scene().FindObject(name)->GetComponent<engine::ui::Button>()->transition;
    }
    void Hold(engine::Key key, bool down) {
        eng->GetInput().FeedKey(key, down);
        Frames(1);
    }
    // Move, press and release each get a frame of their own, so the UI sees the pointer arrive
    // before the button goes down and sees it held before it comes up. The step has been taken by
    // the time this returns.
    void Click(const char* arrow) {
        const engine::Vector2 at =
            scene().FindObject(arrow)->GetComponent<engine::ui::RectTransform>()->WorldRect().Center();
        eng->GetInput().FeedPointer(at);
        Frames(1);
        eng->GetInput().FeedMouseButton(engine::MouseButton::Left, true);
        Frames(1);
        eng->GetInput().FeedMouseButton(engine::MouseButton::Left, false);
        Frames(1);
    }
    // Reads the settings through a new ConfigUtility, so it checks what was stored and not what
    // the selector holds.
    int Stored() { return ConfigUtility(eng->Settings()).GetLanguageData(); }

    std::optional<UserSettings> settings;
    LanguageSelector* selector{nullptr};
};

TEST_F(LanguageSelectorTest, AFirstStartOnAnUnknownDesktopShowsChineseByItsOwnNameAndStoresIt) {
    const char* kept = std::getenv("LC_ALL");
    // Copied because setenv may invalidate the pointer getenv gave; afterwards `kept` only tells
    // whether the variable was set at all.
    const std::string restore = kept ? kept : "";
    // LC_ALL overrides LANG and the other LC_ variables, so setting it alone hides the machine's
    // own language.
    setenv("LC_ALL", "C", 1);
    Build(std::nullopt);
    // Put back before the checks. A failed ASSERT inside Build returns only from Build, so this
    // still runs.
    if (kept)
        setenv("LC_ALL", restore.c_str(), 1);
    else
        unsetenv("LC_ALL");
    EXPECT_EQ(selector->CurrentLanguage(), int(Language::Chinese));
    EXPECT_EQ(TextOf("LanguageName"), "中文");
    EXPECT_EQ(Stored(), int(Language::Chinese));
    EXPECT_EQ(TextOf("Start"), "开始");
}

TEST_F(LanguageSelectorTest, EveryLanguageIsShownByItsOwnName) {
    Build(Language::English);
    std::vector<std::string> names;
    // LeftArrow steps up the list, from 1 towards 12. Each name is read before the step, so the
    // twelfth call, made at Italian, has no effect on the result.
    for (int step = 0; step < 12; ++step) {
        names.push_back(TextOf("LanguageName"));
        selector->LeftArrow();
    }
    const std::vector<std::string> expected{"English", "Русский",  "中文",   "Español", "Português",  "Deutsch",
                                            "日本語",  "Français", "Polski", "한국어",  "Українська", "Italiano"};
    EXPECT_EQ(names, expected);
}

TEST_F(LanguageSelectorTest, TheArrowAtAnEndIsFadedAndStepsNoFurther) {
    Build(Language::Italian); // 12, the last
    EXPECT_FLOAT_EQ(Arrow(Layout::NEXT_ARROW).color.a, LanguageSelector::END_ALPHA);
    EXPECT_EQ(TransitionOf(Layout::NEXT_ARROW), engine::ui::ButtonTransition::None);
    EXPECT_FLOAT_EQ(Arrow(Layout::PREVIOUS_ARROW).color.a, 1.0f);
    Click(Layout::NEXT_ARROW);
    EXPECT_EQ(selector->CurrentLanguage(), 12);

    // From 12 to 11: the number, the stored value and the button's transition change with the
    // click, while the alpha needs the 0.35 s below to finish its fade.
    Click(Layout::PREVIOUS_ARROW); // off the end: the faded arrow comes back over 0.3 s
    EXPECT_EQ(selector->CurrentLanguage(), 11);
    EXPECT_EQ(Stored(), 11);
    EXPECT_EQ(TransitionOf(Layout::NEXT_ARROW), engine::ui::ButtonTransition::ColorTint);
    eng->StepSeconds(0.35);
    EXPECT_FLOAT_EQ(Arrow(Layout::NEXT_ARROW).color.a, 1.0f);

    selector->_data = content::LanguageTable(); // the same table; down to the first language by the method
    // RightArrow steps down, so this takes ten calls, from 11 to 1. No frame runs in between, so
    // the fade at the first language plays out only in the StepSeconds that follows.
    while (selector->CurrentLanguage() > 1)
        selector->RightArrow();
    eng->StepSeconds(0.35);
    EXPECT_NEAR(Arrow(Layout::PREVIOUS_ARROW).color.a, LanguageSelector::END_ALPHA, 1e-4f);
    selector->RightArrow();
    EXPECT_EQ(selector->CurrentLanguage(), 1);
}

TEST_F(LanguageSelectorTest, AHeldKeyStepsOnceAQuarterSecondHasPassedAndStopsAtTheLast) {
    Build(Language::English);
    std::vector<int> stepFrames;
    int last = selector->CurrentLanguage();
    eng->GetInput().FeedKey(engine::Key::D, true);
    // Five seconds are 300 frames. Eleven steps 16 frames apart need about 176, which leaves time
    // for a wrap past 12 to show.
    for (int frame = 0; frame < 60 * 5; ++frame) {
        Frames(1);
        if (selector->CurrentLanguage() != last) {
            EXPECT_EQ(selector->CurrentLanguage(), last + 1);
            stepFrames.push_back(frame);
            last = selector->CurrentLanguage();
        }
    }
    Hold(engine::Key::D, false);
    ASSERT_EQ(stepFrames.size(), 11u); // 1 to 12, and no wrap round to 1
    EXPECT_EQ(selector->CurrentLanguage(), 12);
    // Fifteen frames make exactly 0.25 s, which is not yet more than the wait. Only the gaps
    // between steps are checked, not the time to the first one.
    for (std::size_t k = 1; k < stepFrames.size(); ++k)
        EXPECT_EQ(stepFrames[k] - stepFrames[k - 1], 16) << "more than 0.25 s: the sixteenth frame of 1/60 s";

    // Both held: the step up wins in a frame where both are due.
    Build(Language::Spanish, "Languages2");
    eng->GetInput().FeedKey(engine::Key::D, true);
    eng->GetInput().FeedKey(engine::Key::LeftArrow, true);
    // 18 frames: room for one step but not for a second 16 frames later. From Spanish, 4, the step
    // up gives 5; a step down would have given 3.
    eng->StepSeconds(0.3);
    EXPECT_EQ(selector->CurrentLanguage(), int(Language::Portugese));
}

TEST_F(LanguageSelectorTest, InARunningMatchTheKeysAreTheTablesUntilThePauseMenuOpens) {
    // The scene's name is what differs from the other tests: under GAMEPLAY the selector leaves
    // the keys alone unless the game is paused.
    Build(Language::English, Vorlo::Root::Scenes::GAMEPLAY);
    eng->GetInput().FeedKey(engine::Key::RightArrow, true);
    // Long enough for three steps if the keys were heard. The key stays down from here on, so the
    // step after pausing needs no new press.
    eng->StepSeconds(1.0);
    EXPECT_EQ(selector->CurrentLanguage(), 1);
    PlayerConfig::GamePaused = true;
    eng->StepSeconds(0.3);
    EXPECT_EQ(selector->CurrentLanguage(), 2);
}

TEST_F(LanguageSelectorTest, TextsFollowEveryStepAtOnceAndAMissingKeyKeepsWhatItShows) {
    Build(Language::English);
    EXPECT_EQ(TextOf("Start"), "Start");
    EXPECT_EQ(TextOf("Commas"), "Twelve languages, one table"); // a quoted comma comes back as ","
    EXPECT_EQ(TextOf("Missing"), "As the scene gave it");
    EXPECT_EQ(TextOf("Fixed"), "Stays as it is");

    Click(Layout::NEXT_ARROW); // Russian, in the frame of the click
    EXPECT_EQ(TextOf("Start"), "Начать");
    EXPECT_EQ(TextOf("Commas"), "Двенадцать языков, одна таблица");
    EXPECT_EQ(TextOf("Missing"), "As the scene gave it");
    EXPECT_EQ(TextOf("Fixed"), "Stays as it is");
    EXPECT_EQ(eng->Ui().Language(), "ru"); // the fonts follow the language too

    // The step must come within these 15 frames, as the key is already up in the frame Hold runs.
    // That is one short of a full 16-frame wait, so the test counts on the wait having begun
    // before the press; a second step could not fit.
    eng->GetInput().FeedKey(engine::Key::D, true); // Chinese, by the key: one step within a quarter second
    eng->StepSeconds(0.25);
    Hold(engine::Key::D, false);
    EXPECT_EQ(TextOf("Start"), "开始");
    EXPECT_EQ(eng->Ui().Language(), "zh-hans");
}

} // namespace
