// Every scene's texts in every language, as a player sees them: each key a scene shows is in the table,
// and each label, each hint in the hint panel and each language's name in the selector fits its box (wrapped
// or shrunk, no word split, nothing outside) with every character drawn, on a 1080-line screen and a
// 720-line one. Laid out headless with the system's fonts, as the renderer lays them out.
#include "content/scenes/IntroScene.h"
#include "content/scenes/LocalisedText.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/RewardBox.h"
#include "content/scenes/TitleScene.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/localisation/LanguageSelector.h"
#include "game/localisation/LocalizationManager.h"
#include "game/localisation/LocalizationReceiver.h"
#include "game/publisher/BoxUiManager.h"
#include "game/settings/UserSettings.h"
#include "game/shared/Language.h"
#include "game/tutorial/HintManager.h"
#include "tests/TestEngine.h"
#include "tests/support/MatchStandIns.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Vorlo::Assets::Game::Scripts::Localization;
using engine::SceneObject;

const char* const HINT_KEYS[] = {
    "hint.first",    "hint.second",   "hint.third",     "hint.fourth",  "hint.fifth",     "hint.six",
    "hint.seven",    "hint.eight",    "hint.nine",      "hint.ten",     "hint.eleven",    "hint.twelve",
    "hint.thirteen", "hint.fourteen", "hint.fifteen",   "hint.sixteen", "hint.seventeen", "hint.eighteen",
    "hint.nineteen", "hint.twenty",   "hint.twentyone", "???",
};

class LocalisedScenes : public testing_support::EngineTest {
protected:
    // Every text of the loaded scene (or of the objects that survive scene changes) that carries a receiver,
    // with its key.
    std::vector<std::pair<engine::ui::Text*, std::string>> Localised(bool survivors = false) {
        std::vector<std::pair<engine::ui::Text*, std::string>> texts;
        const engine::Scene& from = survivors ? eng->Scenes().PersistentScene() : scene();
        for (const auto& object : from.Objects())
            if (auto* receiver = object->GetComponent<LocalizationReceiver>())
                texts.emplace_back(object->GetComponent<engine::ui::Text>(), receiver->key);
        return texts;
    }
    // The text fits its box and draws every character.
    static void ExpectFits(engine::ui::Text& text, const std::string& what) {
        const engine::LaidOutText& laid = text.Layout();
        const engine::TextStyle style = text.CurrentStyle();
        EXPECT_EQ(laid.missingGlyphs, 0) << what;
        EXPECT_EQ(laid.splitWords, 0) << what << ": " << text.GetText();
        EXPECT_LE(laid.width, style.boxWidth + 1.0f) << what << ": " << text.GetText();
        EXPECT_LE(laid.height, style.boxHeight + 1.0f) << what << ": " << text.GetText();
    }
    // Every localised text of the scene in every language, at two screen sizes; `also` checks more per language.
    void ExpectEverythingFits(const char* sceneName, const std::function<void(const std::string&)>& also = {},
                              bool survivors = false) {
        const std::vector<std::pair<engine::ui::Text*, std::string>> texts = Localised(survivors);
        ASSERT_FALSE(texts.empty()) << sceneName;
        const LocalizationManager* manager = LocalizationManager::GetInstance();
        ASSERT_NE(manager, nullptr);
        for (const engine::Vector2 screen : {engine::Vector2(1920, 1080), engine::Vector2(1280, 720)}) {
            nullBackend->SetScreenSize(screen);
            for (const LanguageInfo& language : LANGUAGES) {
                settings.SetLanguageKey(int(language.language)); // the texts refill at once
                for (const auto& [text, key] : texts) {
                    EXPECT_NE(manager->GetTextFromCurrentLanguage(key), key) << sceneName << " shows " << key;
                    ExpectFits(*text, std::string(sceneName) + " " + std::string(language.ownName) + " " + key);
                }
                if (also) also(std::string(sceneName) + " " + std::string(language.ownName));
            }
        }
    }

    UserSettings settings{eng->Settings()};
};

TEST_F(LocalisedScenes, TheMenuAndItsLanguageSelector) {
    eng->Scenes().Register("Menu", [](engine::Scene& s) { content::BuildMenuScene(s); });
    ASSERT_TRUE(eng->Scenes().LoadSceneNow("Menu"));
    ExpectEverythingFits("menu", [this](const std::string& what) {
        auto* selector = scene().FindFirst<Vorlo::LanguageSelector>();
        ASSERT_NE(selector, nullptr);
        ExpectFits(*selector->_languageText, what + " selector");
    });
}

TEST_F(LocalisedScenes, TheCredits) {
    eng->Scenes().Register("Titles", [](engine::Scene& s) { content::BuildTitleScene(s); });
    ASSERT_TRUE(eng->Scenes().LoadSceneNow("Titles"));
    ExpectEverythingFits("credits");
}

TEST_F(LocalisedScenes, TheMatchItsResultScreenAndEveryHint) {
    eng->Scenes().Register("Match", [](engine::Scene& s) { testing_support::BuildStandInSampleScene(s); });
    ASSERT_TRUE(eng->Scenes().LoadSceneNow("Match"));
    auto* hints = scene().FindFirst<Vorlo::HintManager>();
    ASSERT_NE(hints, nullptr);
    ExpectEverythingFits("match", [hints](const std::string& what) {
        // Each hint as the panel shows it once typed out in full.
        for (const char* key : HINT_KEYS) {
            const std::string text = LocalizationManager::GetInstance()->GetTextFromCurrentLanguage(key);
            hints->_hintText->SetSizingText(text);
            hints->_hintText->SetText(text);
            ExpectFits(*hints->_hintText, what + " " + key);
        }
    });
}

TEST_F(LocalisedScenes, TheStoryIntro) {
    eng->Scenes().Register("Intro", [](engine::Scene& s) { content::BuildIntroScene(s); });
    ASSERT_TRUE(eng->Scenes().LoadSceneNow("Intro"));
    ExpectEverythingFits("intro");
}

TEST_F(LocalisedScenes, TheRewardBoxForm) {
    eng->Scenes().Register("Box", [](engine::Scene& s) {
        content::AddLocalizationManager(s);
        content::AddRewardBox(s); // it survives every scene change, with its form
    });
    ASSERT_TRUE(eng->Scenes().LoadSceneNow("Box"));
    BoxUiManager::Instance()->ShowBoxHanler("1001"); // as the SDK's answer shows it, its texts following the language
    ExpectEverythingFits("reward box", {}, true);
}

} // namespace
