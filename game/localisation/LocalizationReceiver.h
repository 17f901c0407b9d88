#pragma once
// Fills the text of its object from the localisation table in the current language, on creation and
// again whenever the language changes. A key the language lacks leaves the text as it stands (what the
// scene gave it, or the previous language's text). It listens until its object is destroyed, so a text
// that is hidden now shows the right language when it is shown again, and a destroyed one is never written.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <memory>
#include <string>

namespace engine::ui {
class Text;
}

namespace Vorlo::Assets::Game::Scripts::Localization {

struct LanguageData;

class LocalizationReceiver final : public engine::Component {
public:
    // Set by the scene builder.
    std::shared_ptr<const LanguageData> data; // the shared language data
    std::string key;                          // the table key of this text

    void Validate(engine::Validation& v) const override;

protected:
    void OnCreate() override;
    void OnDestroy() override { _languageChanged.Reset(); }

private:
    void ChangeText();

    engine::ui::Text* _text{nullptr}; // the text of the same object, taken on creation
    engine::Subscription _languageChanged;
};

} // namespace Vorlo::Assets::Game::Scripts::Localization
