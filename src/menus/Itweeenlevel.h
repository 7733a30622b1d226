#pragma once
// Raises a list of objects in from below, one after another, each time its panel becomes active.
#include "menus/ButtonItween.h"

class Itweeenlevel : public ButtonItween {
public:
    Itweeenlevel() : ButtonItween(-4000.0f) {}
};
