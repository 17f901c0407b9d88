#pragma once
// The face of a card object as the rules over plain values read it (Opponents::CardFace).
#include "game/match/Card.h"
#include "game/opponents/TableRules.h"
#include "game/shared/MatchRecord.h"
#include "game/table/CardHandler.h"

#include <vector>

namespace Vorlo::Root::Durak {

[[nodiscard]] inline Opponents::CardFace FaceOf(const CardHandler* card) {
    const CardIdentifier& id = *card->AttachedCard->Identifier;
    return {id.cardType, id.mastType};
}

[[nodiscard]] inline std::vector<Opponents::CardFace> FacesOf(const std::vector<CardHandler*>& cards) {
    std::vector<Opponents::CardFace> faces;
    faces.reserve(cards.size());
    for (const CardHandler* c : cards)
        faces.push_back(FaceOf(c));
    return faces;
}

[[nodiscard]] inline RecordedCard RecordedOf(const CardHandler* card) {
    const Opponents::CardFace f = FaceOf(card);
    return {f.rank, f.suit};
}

} // namespace Vorlo::Root::Durak
