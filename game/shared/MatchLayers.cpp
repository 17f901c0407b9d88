/*
 * Gives the match's layer names their numbers and answers for them by name. Each accessor looks
 * its name up on its first call and keeps the answer in a local static, so a number given to a
 * name later goes unnoticed.
 */
#include "game/shared/MatchLayers.h"

#include "engine/core/Layers.h"

namespace Vorlo::Root::Durak {

namespace {
constexpr const char* GAME_LAYERS[] = {MatchLayers::CARD,  MatchLayers::CAN_BEAT_CARD, MatchLayers::STOPKA,
                                       MatchLayers::KNIFE, MatchLayers::LAMP,          MatchLayers::MEDICAMENTS};
constexpr int FIRST_GAME_LAYER = 8;

// A name without a number sets off one registration of the game's layers and a second try; the
// answer stays negative if that does not help.
int Lookup(const char* name) {
    int layer = engine::Layers::NameToLayer(name);
    if (layer < 0) {
        MatchLayers::Register();
        layer = engine::Layers::NameToLayer(name);
    }
    return layer;
}
} // namespace

// Names that have a number are skipped, so a repeated call changes nothing. A slot taken by
// another name is passed over: with 8 taken, the first unnumbered name gets 9.
void MatchLayers::Register() {
    int next = FIRST_GAME_LAYER;
    for (const char* name : GAME_LAYERS) {
        if (engine::Layers::NameToLayer(name) >= 0) continue;
        while (next < engine::Layers::COUNT && !engine::Layers::LayerToName(next).empty())
            ++next;
        if (next < engine::Layers::COUNT) engine::Layers::SetName(next++, name);
    }
}

int MatchLayers::Card() {
    static const int layer = Lookup(CARD);
    return layer;
}
int MatchLayers::CanBeatCard() {
    static const int layer = Lookup(CAN_BEAT_CARD);
    return layer;
}
int MatchLayers::Default() {
    static const int layer = Lookup(DEFAULT);
    return layer;
}
int MatchLayers::Stopka() {
    static const int layer = Lookup(STOPKA);
    return layer;
}
int MatchLayers::Knife() {
    static const int layer = Lookup(KNIFE);
    return layer;
}
int MatchLayers::Lamp() {
    static const int layer = Lookup(LAMP);
    return layer;
}
int MatchLayers::Ui() {
    static const int layer = Lookup(UI);
    return layer;
}
int MatchLayers::Medicaments() {
    static const int layer = Lookup(MEDICAMENTS);
    return layer;
}

} // namespace Vorlo::Root::Durak
