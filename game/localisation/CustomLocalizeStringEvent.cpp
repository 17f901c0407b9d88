/*
 * An empty key returns early, so the previously found text stays.
 */
#include "game/localisation/CustomLocalizeStringEvent.h"

#include "engine/ui/Text.h"

void CustomLocalizeStringEvent::UpdateString(std::string_view key) {
    if (key.empty()) return;
    _found = GetComponent<engine::ui::Text>();
}
