/*
 * Takes the Text at start and writes nothing to it.
 */
#include "game/localisation/MyLocalizedText.h"

#include "engine/ui/Text.h"

void MyLocalizedText::OnStart() {
    _text = GetComponent<engine::ui::Text>();
}
