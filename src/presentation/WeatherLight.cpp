/*
 * Fades one number, share_, towards what the weather asks for and derives the sun, its shadows and
 * the ambient light from it. The results are worked out from stored full values, not from the
 * current light, so the dimming does not compound from frame to frame.
 */
#include "presentation/WeatherLight.h"

#include "platform/core/Core.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"

WeatherLight::WeatherLight() {
    SetCallbacks(kUpdate);
}

void WeatherLight::Start() {
    if (Light* l = sun.get()) fullIntensity_ = l->intensity, fullShadows_ = l->shadows;
    fullAmbient_ = RenderSettings::ambientLight;
}

float WeatherLight::Wanted() const {
    float wanted = 1.0f;
    if (GameObject* r = rain.get()) {
        auto* ps = r->GetComponentInChildren<ParticleSystem>(true);
        // Rain counts only while its particles are emitting, snow as soon as its object is active.
        // With both, the darker share wins: 0.45 by default.
        if (r->activeInHierarchy() && ps && ps->isEmitting()) wanted = Mathf::Min(wanted, rainSun);
    }
    if (GameObject* s = snow.get(); s && s->activeInHierarchy()) wanted = Mathf::Min(wanted, snowSun);
    return wanted;
}

void WeatherLight::Update() {
    Light* l = sun.get();
    if (!l) return;
    const float wanted = Wanted();
    if (share_ >= 1.0f && wanted >= 1.0f) {
        // Clear weather: whatever the scene sets now is the full light to come back to.
        fullIntensity_ = l->intensity, fullShadows_ = l->shadows;
        fullAmbient_ = RenderSettings::ambientLight;
        return;
    }
    // With a fadeTime of 2 the share moves 0.5 a second, so going from 1 to 0.45 takes 1.1 s. The
    // lower bound keeps a zero fadeTime from dividing by zero.
    share_ = Mathf::MoveTowards(share_, wanted, Time::deltaTime / Mathf::Max(fadeTime, 1e-3f));
    l->intensity = fullIntensity_ * share_;
    l->shadows = fullShadows_ && share_ >= shadowsBelow;
    // At a share of 0.45 the sun has lost 0.55, so the ambient light is multiplied by 1 + 0.25 *
    // 0.55, about 1.14.
    const float lift = 1.0f + ambientLift * (1.0f - share_);
    RenderSettings::ambientLight =
        Color(fullAmbient_.r * lift, fullAmbient_.g * lift, fullAmbient_.b * lift, fullAmbient_.a);
}
