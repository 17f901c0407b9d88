#pragma once
// The pot of medicaments: a click calms the player's hands for the rest of the match (MedicamentsBuff).
// It is outlined while pressed, as every prop that answers the pointer.
#include "game/props/OutlineGameObject.h"

class Meds final : public Vorlo::Game::Scripts::Durak::OutlineGameObject {};
