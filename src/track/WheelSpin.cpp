/*
 * Turns the cart's velocity along its forward axis into wheel rotation. Start looks the cart up
 * among the parents, and Update does nothing until there is an active cart on a track.
 */
#include "track/WheelSpin.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "track/TrackCart.h"

namespace TarWhistle::Track {

void WheelSpin::Start() {
    cart = GetComponentInParent<TrackCart>();
    if (!cart) {
        Log::Warning("No parent TrackCart, cannot spin wheels", this);
        return;
    }
    rb = cart->GetComponent<Rigidbody>();
}

void WheelSpin::Update() {
    TrackCart* c = cart.get();
    if (!c || !c->isActiveAndEnabled() || !c->CurrentTrack()) return;
    const auto& tangent = c->LastTangent();
    Transform* ct = c->transform();
    float speed = Vector3::Dot(c->GetVelocityOnTrack(tangent ? &*tangent : nullptr), ct->forward());
    // Distance over circumference, in degrees: at radius 0.25 the circumference is about 1.57, so
    // one unit rolled turns the wheel about 229 degrees.
    float degrees = speed * Time::deltaTime / (2.0f * Mathf::PI * wheelRadius) * 360.0f;
    spun_ = std::fmod(spun_ + degrees, 360.0f);
    unposed_ = std::fmod(unposed_ + degrees, 360.0f);
    // Only the picture reads the wheel's pose.
    if (Renderer::NothingDrawn()) return;
    // Applies the whole angle owed since the last drawn frame in one turn.
    transform()->SetRotation(Quaternion::AngleAxis(unposed_, ct->right()) * transform()->rotation());
    unposed_ = 0.0f;
}

}  // namespace TarWhistle::Track
