#pragma once
// The electric lamp over the table: a click switches it for the storm lantern (LightSwitcher).
// It is outlined while pressed, as every prop that answers the pointer.
#include "game/props/OutlineGameObject.h"

class Lamp final : public Vorlo::Game::Scripts::Durak::OutlineGameObject {};
