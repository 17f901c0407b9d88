#pragma once
// Steps the interface language through the twelve, in Language number order and without wrapping round:
// with its two arrows (a click on the one pointing right goes to the next language, on the one pointing
// left to the previous) or with the keys D / RightArrow (next) and A / LeftArrow (previous), held to repeat
// every KEY_REPEAT seconds. Every step is stored at once and announced (LanguageChanged), and the language
// is shown by its own name ("Deutsch", "日本語"). An arrow at its end of the range fades to END_ALPHA and
// stops tinting under the pointer, and comes back when the language moves off the end. In a running match
// (the gameplay scene, not paused) the keys are the table's and the selector does nothing.
//
// The fields follow the methods: _leftArrow is the arrow whose button calls LeftArrow(), which steps to
// the next, higher language; the scene builder puts it on the right of the name, pointing right.
#include "engine/core/Component.h"

#include <memory>

namespace engine::ui {
class Button;
class Image;
class Text;
} // namespace engine::ui

namespace Vorlo::Assets::Game::Scripts::Localization {
struct LanguageData;
}

namespace Vorlo {

class LanguageSelector final : public engine::Component {
public:
    static constexpr float END_ALPHA = 0.3f; // an arrow at its end of the range
    static constexpr float FADE_TIME = 0.3f; // real seconds of an arrow's fade either way

    // Set by the scene builder.
    std::shared_ptr<const Assets::Game::Scripts::Localization::LanguageData> _data;
    engine::ui::Text* _languageText{nullptr}; // the current language's own name
    engine::ui::Image* _leftArrow{nullptr};   // steps up (LeftArrowBtn)
    engine::ui::Image* _rightArrow{nullptr};  // steps down (RightArrowBtn)

    void LeftArrow();  // the next language (one number up), unless at the last
    void RightArrow(); // the previous language (one number down), unless at the first

    [[nodiscard]] int CurrentLanguage() const { return _currentLanguage; }

    void Validate(engine::Validation& v) const override;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void ChangeLanguage(); // stores _currentLanguage, shows its name and announces it
    // An arrow's look at its end of the range (faded, no tint) or not; fades when the look changes.
    void ShowArrowEnd(engine::ui::Image& arrow, engine::ui::Button& button, bool atEnd, bool instant = false);
    [[nodiscard]] int LanguageCount() const; // the clusters of the data: the range is 1 to this

    engine::ui::Button* _leftArrowBtn{nullptr}; // the buttons of the arrows' objects, taken on creation
    engine::ui::Button* _rightArrowBtn{nullptr};
    int _currentLanguage{3}; // the Language number shown
    float _kdTime{0.25f};    // real seconds between two steps of a held key
    float _kdTimer{0.0f};    // real seconds since the last key step
};

} // namespace Vorlo
