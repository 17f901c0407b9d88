#pragma once
// The knife on the table: the player's button to end a turn (the table input reads its clicks).
// It is outlined while pressed, as every prop that answers the pointer.
#include "game/props/OutlineGameObject.h"

class Knife final : public Vorlo::Game::Scripts::Durak::OutlineGameObject {};
