#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"

enum class LightType { Directional, Point };

// A light; a directional light shines along its transform's forward axis.
class Light : public Behaviour {
public:
    Light() { SetCallbacks(0); }
    LightType type = LightType::Directional;
    Color color = Color(1.0f, 0.96f, 0.88f, 1.0f);
    float intensity = 1.0f;
    float range = 10.0f;  // point lights, world units
    bool shadows = true;
};

// Scene-wide look: ambient light, fog and the sky gradient. One per scene; set by scene builders.
struct RenderSettings {
    static inline Color ambientLight = Color(0.45f, 0.48f, 0.55f, 1.0f);
    static inline bool fog = true;
    static inline Color fogColor = Color(0.72f, 0.82f, 0.92f, 1.0f);
    static inline float fogStartDistance = 120.0f;  // world units from the camera
    static inline float fogEndDistance = 600.0f;
    static inline Color skyTop = Color(0.30f, 0.55f, 0.90f, 1.0f);
    static inline Color skyHorizon = Color(0.78f, 0.87f, 0.96f, 1.0f);
    static inline Color skyBottom = Color(0.55f, 0.60f, 0.55f, 1.0f);
};
