#pragma once
// The sun under the weather: while it rains or snows the sun dims, its shadows go (an overcast sky casts
// none) and the sky's diffuse light rises a little; it all comes back when the weather clears.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

class GameObject;
class Light;

class WeatherLight : public Behaviour {
public:
    WeatherLight();

    Ref<Light> sun;
    Ref<GameObject> rain;  // its particle system plays while it rains
    Ref<GameObject> snow;  // active while it snows
    float rainSun = 0.45f;       // share of the sun's intensity left under rain
    float snowSun = 0.6f;        // and under snow
    float shadowsBelow = 0.8f;   // shares of sunlight under which the sun casts no shadow
    float ambientLift = 0.25f;   // ambient raised by this share of what the sun loses
    float fadeTime = 2.0f;       // s the light would take to fade from full to none

    // The share of sunlight the weather leaves now (1 in clear weather), as the light fades towards it.
    float share() const { return share_; }
    // The share the current weather asks for.
    float Wanted() const;

protected:
    void Start() override;
    void Update() override;

private:
    float share_ = 1.0f;
    float fullIntensity_ = 1.0f;
    bool fullShadows_ = true;
    Color fullAmbient_;
};
