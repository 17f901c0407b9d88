#pragma once
// A localisation key with references to the text it would fill, for a localisation package the game does
// not use: asked to update with a key, it only finds which text its object carries. Nothing asks it, and
// it changes no text.
#include "engine/core/Component.h"

#include <string>
#include <string_view>

namespace engine::ui {
class Text;
}

class CustomLocalizeStringEvent final : public engine::Component {
public:
    // Set by the scene builder.
    std::string localizationKey;
    engine::ui::Text* text{nullptr};       // a plain text
    engine::ui::Text* richText{nullptr};   // a rich text
    engine::ui::Text* screenText{nullptr}; // a rich text on a screen canvas

    void UpdateString(std::string_view key); // finds the object's text when the key is not empty

private:
    engine::ui::Text* _found{nullptr};
};
