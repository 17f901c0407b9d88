#include "game/shell/Scenes.h"
