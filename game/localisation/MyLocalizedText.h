#pragma once
// A key beside a text that is not filled from the table: on its first frame it finds the text of its
// object and leaves it as it is, so the text shows what its scene gave it. Texts that follow the language
// carry a LocalizationReceiver instead.
#include "engine/core/Component.h"

#include <string>

namespace engine::ui {
class Text;
}

class MyLocalizedText final : public engine::Component {
public:
    std::string key; // set by the scene builder; not looked up

protected:
    void OnStart() override;

private:
    engine::ui::Text* _text{nullptr};
};
