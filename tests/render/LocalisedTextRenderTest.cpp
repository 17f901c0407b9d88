// The game's texts in each script the table uses, drawn on the real GL driver at 1280 x 720: the menu with
// a hint typed out over it. In Latin with Polish letters, Cyrillic with Ukrainian letters, Chinese,
// Japanese and Korean, the hint panel's text, the Start button's caption and the language's name draw every
// character (no missing-glyph box), keep their glyphs inside their boxes, and leave the margins around
// their boxes as plain as the plate they sit on.
#include "content/scenes/HintPanel.h"
#include "content/scenes/MenuScene.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Utf8.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localisation/LanguageSelector.h"
#include "game/screens/MenuManager.h"
#include "game/settings/UserSettings.h"
#include "game/shared/Language.h"
#include "game/shared/MatchHints.h"
#include "game/shared/PlayerConfig.h"
#include "game/tutorial/HintManager.h"
#include "tests/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using namespace engine;
using namespace Vorlo::Assets::Game::Scripts::Localization;

constexpr int WIDTH = 1280, HEIGHT = 720;

struct Script {
    Language language;
    const char* name;
    std::function<bool(char32_t)> ownLetter; // a character only this script has
};

const Script SCRIPTS[] = {
    {Language::Poland, "Latin with Polish letters",
     [](char32_t c) { return std::u32string_view(U"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ").find(c) != std::u32string_view::npos; }},
    {Language::Ukraine, "Cyrillic with Ukrainian letters",
     [](char32_t c) { return std::u32string_view(U"іїєґІЇЄҐ").find(c) != std::u32string_view::npos; }},
    {Language::Chinese, "Chinese", [](char32_t c) { return c >= 0x4E00 && c <= 0x9FFF; }},
    {Language::Japanese, "Japanese", [](char32_t c) { return c >= 0x3040 && c <= 0x30FF; }}, // kana
    {Language::Korean, "Korean", [](char32_t c) { return c >= 0xAC00 && c <= 0xD7A3; }},     // hangul
};

class LocalisedTextRender : public testing_support::RenderTest {
protected:
    ~LocalisedTextRender() override { Vorlo::Root::Durak::PlayerConfig::ResetForMatch(); }

    template <class F> Image FramesUntil(F done, double seconds) {
        const auto start = std::chrono::steady_clock::now();
        Image frame = Frame(1);
        while (!done() && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds)
            frame = Frame(1);
        return frame;
    }
    // The text draws every character, and every glyph lies inside its box (a pixel of slack for antialiasing).
    static void ExpectDrawnInsideItsBox(ui::Text& text, const std::string& what) {
        const LaidOutText& laid = text.Layout();
        const TextStyle style = text.CurrentStyle();
        EXPECT_EQ(laid.missingGlyphs, 0) << what;
        ASSERT_FALSE(laid.quads.empty()) << what;
        for (const GlyphQuad& q : laid.quads) {
            EXPECT_FALSE(q.missing) << what;
            EXPECT_GE(q.x0, -1.0f) << what;
            EXPECT_GE(q.y0, -1.0f) << what;
            EXPECT_LE(q.x1, style.boxWidth + 1.0f) << what;
            EXPECT_LE(q.y1, style.boxHeight + 1.0f) << what;
        }
    }
    // Pixels of a screen rect (origin bottom left) that stand out from its first pixel: text, where there
    // should be none.
    static int Marks(const Image& frame, ui::Rect rect) {
        const int x0 = std::max(0, int(std::ceil(rect.min.x))), x1 = std::min(WIDTH, int(std::floor(rect.max.x)));
        const int y0 = std::max(0, int(std::ceil(rect.min.y))), y1 = std::min(HEIGHT, int(std::floor(rect.max.y)));
        if (x1 <= x0 || y1 <= y0) return 0;
        const std::uint8_t* ref = At(frame, x0, y0);
        int marks = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = At(frame, x, y);
                marks += std::abs(p[0] - ref[0]) > 40 || std::abs(p[1] - ref[1]) > 40 || std::abs(p[2] - ref[2]) > 40;
            }
        return marks;
    }
    // Pixels of a screen rect bright as text on the dark plates.
    static int Ink(const Image& frame, ui::Rect rect) {
        int ink = 0;
        for (int y = std::max(0, int(rect.min.y)); y < std::min(HEIGHT, int(rect.max.y)); ++y)
            for (int x = std::max(0, int(rect.min.x)); x < std::min(WIDTH, int(rect.max.x)); ++x)
                ink += At(frame, x, y)[0] > 150;
        return ink;
    }
    ui::Rect RectOf(const char* name) {
        return eng->Scenes().ActiveScene().FindObject(name)->GetComponent<ui::RectTransform>()->WorldRect();
    }
};

TEST_F(LocalisedTextRender, EveryScriptDrawsEveryCharacterInsideItsBox) {
    OPEN_OR_SKIP(WIDTH, HEIGHT);
    UserSettings settings(eng->Settings());
    for (const Script& script : SCRIPTS) {
        SCOPED_TRACE(script.name);
        settings.SetLanguageKey(int(script.language));
        Load([](Scene& s) {
            content::BuildMenuScene(s);
            content::BuildHintPanel(s);
        });
        Scene& scene = eng->Scenes().ActiveScene();
        auto* menu = scene.FindFirst<Vorlo::MenuManager>();
        auto* hints = scene.FindFirst<Vorlo::HintManager>();
        ASSERT_TRUE(menu && hints);
        Vorlo::Root::Durak::RaiseHint("hint.first");
        const Image frame = FramesUntil(
            [&] {
                if (hints->CurrentHint() && !hints->TextComplete() && hints->_hintText->GetText().size() > 4) {
                    eng->GetInput().FeedKey(Key::Enter, true); // hurry it: the whole text at once
                    eng->GetInput().FeedKey(Key::Enter, false);
                }
                return menu->_fadeIn->color.a <= 0.0f && hints->TextComplete() && hints->_hintGroup->alpha >= 1.0f;
            },
            20.0);
        ASSERT_TRUE(hints->TextComplete());
        ASSERT_LE(menu->_fadeIn->color.a, 0.0f); // the menu has faded in from black

        ui::Text& hint = *hints->_hintText;
        bool own = false;
        for (char32_t c : DecodeUtf8(hint.GetText()))
            own = own || script.ownLetter(c);
        EXPECT_TRUE(own) << "the hint shows letters of its script: " << hint.GetText();
        ui::Text& start = *scene.FindObject(content::MenuSceneLayout::START_BUTTON)
                               ->GetTransform()
                               .Children()
                               .back()
                               ->Object()
                               .GetComponent<ui::Text>();
        ui::Text& name = *scene.FindFirst<Vorlo::LanguageSelector>()->_languageText;
        ExpectDrawnInsideItsBox(hint, "hint");
        ExpectDrawnInsideItsBox(start, "Start");
        ExpectDrawnInsideItsBox(name, "language name");

        // On the screen: ink in the hint's box, none in the panel's margin above it or beside it on the right,
        // and none in the Start button's face around its caption.
        const ui::Rect text = RectOf("HintText"), panel = RectOf("HintPanel");
        EXPECT_GT(Ink(frame, text), 400);
        const float inset = 4.0f; // past the panel's brass frame
        EXPECT_EQ(Marks(frame, {{text.min.x, text.max.y + 1}, {panel.max.x - inset, panel.max.y - inset}}), 0);
        EXPECT_EQ(Marks(frame, {{text.max.x + 1, text.min.y}, {panel.max.x - inset, text.max.y}}), 0);
        const ui::Rect button = RectOf(content::MenuSceneLayout::START_BUTTON);
        const ui::Rect caption = start.Object().GetComponent<ui::RectTransform>()->WorldRect();
        EXPECT_GT(Ink(frame, caption), 50);
        EXPECT_EQ(Marks(frame, {{button.min.x + 2, caption.max.y + 1}, {button.max.x - 2, button.max.y - 2}}), 0);
        EXPECT_EQ(Marks(frame, {{button.min.x + 2, button.min.y + 2}, {button.max.x - 2, caption.min.y - 1}}), 0);
    }
}

} // namespace
