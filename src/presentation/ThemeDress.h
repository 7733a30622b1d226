#pragma once
// Dresses the level content in the theme's look once the controller has created it: runs its calls in
// the first frame's update, then switches itself off, so it costs nothing afterwards.
#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"

class ThemeDress : public Behaviour {
public:
    std::vector<std::function<void()>> calls;
    ThemeDress() { SetCallbacks(kUpdate); }
    void Update() override;
};
