/*
 * Drives a cart along linked track pieces by aiming physics joints at the rail instead of placing
 * the cart itself. Each fixed step builds the guide if there is none, finds the rail pose ahead of
 * the cart, shapes the velocity, applies zone forces and sets the end buffer, passing one tangent
 * pose through these stages. Changes of piece go through SetCurrentTrack, whether the cart rolls
 * over a junction, falls off an end or is taken off by a caller. That can happen in the middle of
 * a step, so the later stages must cope with having no piece.
 */
#include "track/TrackCart.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "track/Track.h"

namespace TarWhistle::Track {

namespace {
// Joints and the guide leave the physics world at once (disabled) and the engine frees them at the end
// of the frame, so no later step of this frame sees a joint that is meant to be gone.
template <class T>
void Retire(Ref<T>& ref) {
    if (T* c = ref.get()) {
        c->SetEnabled(false);
        Object::Destroy(c);
    }
    // Cleared at once, because the destroyed component may still exist until the end of the frame
    // and callers test the ref to decide whether to build a new one.
    ref = nullptr;
}

Vector3 Forward(const SimpleTransform& t) { return t.rotation * Vector3::forward; }

// Physics steps already completed, seen from the code running now.
int64_t CompletedSteps() {
    Engine* e = Engine::Current();
    if (!e) return 0;
    // The count is taken to include the step in progress, so that one is subtracted. With a count
    // of 10, code inside the fixed step gets 9 and code outside it gets 10.
    return e->fixedStepCount() - (Time::inFixedTimeStep ? 1 : 0);
}
}  // namespace

TrackCart::TrackCart() = default;
TrackCart::~TrackCart() = default;

// Runs its body on the first activation only. A later enable needs no setup, since OnDisable keeps
// the current piece and the next FixedUpdate rebuilds the missing guide.
void TrackCart::OnEnable() {
    if (!entered_) {
        entered_ = true;
        SetCurrentTrack(_currentTrack.get());
        cartRB = GetComponent<Rigidbody>();
    }
}

void TrackCart::OnDisable() {
    DestroyGuide();
    Retire(endJoint);
    Retire(brakeJoint);
}

void TrackCart::OnDestroy() { DestroyGuide(); }

// The broken joint is recognised by its break force, which PushCart set from the brake zone's
// maxForce. FixedUpdate lowers the cooldown before PushCart reads it, so a value of 2 skips
// braking in the next step and allows it again in the one after.
void TrackCart::OnJointBreak(float breakForce) {
    // Only the holding brake matters here; a coupling breaking is the level's business. The brake joint
    // is still attached while its break is announced.
    if (brakeJoint && breakForce == brakeJoint->breakForce()) brakesCooldown = 2;
}

// ---------------------------------------------------------------------------------------------------

std::vector<Collider*> TrackCart::OwnColliders() const {
    return gameObject()->GetComponentsInChildren<Collider>(true);
}

// The order matters: leave handlers still see the old piece as current, and RepairVelocity needs
// the old trackRB, so both come before the reassignment. The guide survives a change from piece to
// piece and is only rebound when the track body differs; it is destroyed when the cart ends up on
// no piece.
void TrackCart::SetCurrentTrack(Track* track) {
    Track* old = _currentTrack.get();
    if (old) {
        old->FireCartLeave(this);
        old->ResumeCollisionsWith(OwnColliders());
        if (!track) RepairVelocity(lastTangent_);
    }
    _currentTrack = track;
    trackRB = track ? track->GetComponentInParent<Rigidbody>() : nullptr;
    if (ConfigurableJoint* gj = guideJoint.get(); gj && gj->connectedBody() != trackRB.get())
        gj->SetConnectedBody(trackRB.get());
    if (track) {
        track->IgnoreCollisionsWith(OwnColliders());
        track->FireCartEnter(this);
    }
    // Both joints are tied to the old piece's body and place, so they go even when the new piece
    // has the same body. PushCart and UpdateEndBuffer make new ones if still needed.
    Retire(brakeJoint);
    Retire(endJoint);
    if (!track) DestroyGuide();
}

Vector3 TrackCart::GetTrackVelocityAt(const SimpleTransform* tangent) const {
    Rigidbody* body = trackRB.get();
    if (!body || !tangent) return Vector3::zero;
    return body->GetPointVelocity(tangent->position);
}

Vector3 TrackCart::GetVelocityOnTrack(const SimpleTransform* tangent) const {
    if (!tangent) tangent = lastTangent_ ? &*lastTangent_ : nullptr;
    Rigidbody* body = cartRB.get();
    if (!tangent || !_currentTrack || !body) return Vector3::zero;
    return Vector3::Project(body->velocity() - GetTrackVelocityAt(tangent), Forward(*tangent));
}

// ---------------------------------------------------------------------------------------------------
// The fixed step

void TrackCart::FixedUpdate() {
    // Must stay ahead of the early return below, because this velocity is left by a cart that has
    // just gone off its track and so usually has no piece any more.
    if (pendingVelocity_ && CompletedSteps() > pendingAfterStep_) {
        if (Rigidbody* body = cartRB.get()) body->SetVelocity(*pendingVelocity_);
        pendingVelocity_.reset();
    }
    if (brakesCooldown > 0) --brakesCooldown;
    if (!_currentTrack) return;
    if (!cartRB) cartRB = GetComponent<Rigidbody>();
    if (!cartRB) return;
    // The rail the joints held the cart to during the physics step just run, if they did, and the way
    // the cart went along it.
    const std::optional<SimpleTransform> heldTo = guide ? lastTangent_ : std::nullopt;
    const Vector3 here = transform()->position();
    // Zero when no guide held the cart, so a position left over from before a disable or a spell
    // off the track is not taken for one step of travel.
    const Vector3 moved = heldTo && lastPosition_ ? here - *lastPosition_ : Vector3::zero;
    lastPosition_ = here;
    if (!guide) SetupGuide();
    // FollowRail may take the cart off its piece. It still returns a tangent then, while PushCart
    // returns 0 and UpdateEndBuffer just retires the end joint.
    SimpleTransform tangent = FollowRail();
    lastTangent_ = tangent;
    PreserveCurve(tangent, heldTo, moved);
    float forwardness = PushCart(tangent);
    UpdateEndBuffer(tangent, forwardness);
}

void TrackCart::SetupGuide() {
    DestroyGuide();
    Track* track = _currentTrack.get();
    Rigidbody* body = cartRB.get();
    GameObject* g = GameObject::Create("TrackCartGuide", transform()->parent());
    guide = g;
    auto* rb = g->AddComponent<Rigidbody>();
    rb->SetDrag(0.0f);
    rb->SetAngularDrag(0.0f);
    rb->SetUseGravity(body->useGravity());

    SimpleTransform(*track->transform()).ApplyTo(*g->transform());
    auto* gj = g->AddComponent<ConfigurableJoint>();
    gj->SetAllMotions(ConfigurableJointMotion::Locked);
    gj->SetSwapBodies(true);
    gj->SetConnectedBody(trackRB.get());
    guideJoint = gj;

    // The guide is moved onto the cart before the slide joint is added, so the two bodies coincide
    // when they are coupled. Only z is left free, which lets the cart run along the rail but not
    // leave it sideways or turn against it.
    SimpleTransform(*transform()).ApplyTo(*g->transform());
    auto* tj = g->AddComponent<ConfigurableJoint>();
    tj->SetAllMotions(ConfigurableJointMotion::Locked);
    tj->SetZMotion(ConfigurableJointMotion::Free);
    tj->SetAnchor(Vector3::zero);
    tj->SetConnectedBody(body);
    trackJoint = tj;
}

void TrackCart::DestroyGuide() {
    Retire(trackJoint);
    Retire(guideJoint);
    if (GameObject* g = guide.get()) {
        g->SetActive(false);
        Object::Destroy(g);
    }
    guide = nullptr;
}

SimpleTransform TrackCart::FollowRail() {
    Rigidbody* body = cartRB.get();
    const float dt = Time::fixedDeltaTime;
    // At 10 units per second and a 0.02 s step this looks 0.2 units ahead, about where the cart
    // will be after the coming physics step.
    const Vector3 predicted = transform()->position() + body->velocity() * (dt * leadFactor);

    Track* piece = _currentTrack.get();
    // Allows one change of piece per step. After it the same predicted point is measured on the
    // new piece, and a fraction still outside 0..1 is clamped, so the loop runs at most twice.
    bool mayRoll = true;
    float f = 0.0f;
    for (;;) {
        f = piece->Curve().GetFraction(piece->ToCurveSpace(predicted));
        if (f < 0.0f) {
            if (mayRoll && piece->PrevTrack()) {
                RollTo(false);
                piece = _currentTrack.get();
                mayRoll = false;
                continue;
            }
            f = 0.0f;
            // The distance is taken from the cart's real position, not the predicted one. Until it
            // is reached the tangent stays clamped at the end while the cart slides on along it:
            // with a clearingDistance of 0.5 it is let go half a unit past the end.
            if (!piece->PrevTrack() && piece->outOfTrack == EndOfLineBehavior::FallOffTrack &&
                Vector3::Distance(transform()->position(), piece->transform()->position()) >= clearingDistance)
                SetCurrentTrack(nullptr);
        } else if (f > 1.0f) {
            if (mayRoll && piece->NextTrack()) {
                RollTo(true);
                piece = _currentTrack.get();
                mayRoll = false;
                continue;
            }
            f = 1.0f;
            if (!piece->NextTrack() && piece->outOfTrack == EndOfLineBehavior::FallOffTrack &&
                Vector3::Distance(transform()->position(), piece->TrackAbsoluteEnd().position) >= clearingDistance)
                SetCurrentTrack(nullptr);
        }
        break;
    }

    // Uses the local piece pointer, which still names the piece just left if the cart fell off
    // above. In that case the guide joints are gone too, and the re-aiming below is skipped.
    SimpleTransform tangent = *piece->transform() * piece->Curve().GetPointAt(f);
    if (cartReversed) tangent.AboutFace();

    if (ConfigurableJoint* gj = guideJoint.get(); gj && trackJoint) {
        // The joint takes the guide's new pose as its rest pose. ResetRestPose does what setting the
        // connected body to none and back would, without rebuilding the constraint every step.
        tangent.ApplyTo(*guide->transform());
        gj->ResetRestPose();
    }
    return tangent;
}

void TrackCart::RollTo(bool offEnd) {
    Track* current = _currentTrack.get();
    if (!current) return;
    Track* next = offEnd ? current->NextTrack() : current->PrevTrack();
    if (!next) return;
    // Taken before the switch, while current is still the piece being left. Leaving by the end
    // into a piece whose start is here compares true with true and keeps the direction; if that
    // piece's end is here, false differs from true and the cart flips.
    const Vector3 leaving = offEnd ? current->TrackAbsoluteEnd().position : current->TrackAbsoluteStart().position;
    // The new piece runs the other way when its start is not where we cross over.
    if (next->IsStartNearest(leaving) != offEnd) cartReversed = !cartReversed;
    SetCurrentTrack(next);
}

void TrackCart::PreserveCurve(const SimpleTransform& tangent, const std::optional<SimpleTransform>& heldTo,
                              const Vector3& moved) {
    Rigidbody* body = cartRB.get();
    // Left to physics on a moving track, where the body's world velocity also contains the track's
    // own motion.
    if (trackRB || body->IsSleeping()) return;
    const float share = Mathf::Clamp01(curvePreservation);
    if (share <= 0.0f) return;
    const Vector3 v = body->velocity();
    const Vector3 fwd = Forward(tangent);
    float s = v.magnitude();
    if (heldTo) {
        // The speed is what the cart has along the rail it was held to. The joint that pulls the cart back
        // onto that rail adds a velocity across it; counting that as speed made every curve add energy.
        const Vector3 rail = Forward(*heldTo);
        float along = Vector3::Dot(v, rail);
        // That rail lies a step ahead of the cart, so gravity pulled along its slope rather than along the
        // way the cart went: give the speed gravity's work over the way actually travelled instead.
        // (Not when the body was put somewhere else, so that `moved` is no step of travel.)
        const float travelled = moved.magnitude();
        const float dt = Time::fixedDeltaTime;
        // Upper bound for one believable step. At speed 10, gravity 9.81 and a 0.02 s step it is
        // about 0.42, roughly twice the 0.2 units really covered.
        const float reach = 2.0f * (v.magnitude() + Physics::gravity().magnitude() * dt) * dt + 0.01f;
        if (body->useGravity() && travelled > 1e-4f && travelled < reach) {
            const Vector3 g = Physics::gravity() * dt;
            // The speed along the rail is signed, so gravity's gain on a cart rolling against the
            // rail's forward has to count as negative.
            const float sign = Vector3::Dot(moved, rail) < 0.0f ? -1.0f : 1.0f;
            along += Vector3::Dot(g, moved / travelled) * sign - Vector3::Dot(g, rail);
        }
        // The sign is dropped because the next test sets it again from the new forward, which may
        // point the other way after a change of piece.
        s = Mathf::Abs(along);
    }
    if (Vector3::Dot(v, fwd) < 0.0f) s = -s;
    // With no earlier rail, v = (3, 0, 4) and forward +z give s = 5: a share of 1 yields (0, 0,
    // 5), and a share of 0.5 yields (1.5, 0, 4.5).
    body->SetVelocity(v + (fwd * s - v) * share);
}

void TrackCart::RepairVelocity(const std::optional<SimpleTransform>& tangent) {
    Rigidbody* body = cartRB.get();
    if (!trackRB || !body || !tangent) return;
    const Vector3 v = body->velocity();
    const Vector3 rel = v - GetTrackVelocityAt(&*tangent);
    const Vector3 across = rel - Vector3::Project(rel, Forward(*tangent));
    // Keeps the track's motion plus the part along the rail. With the track moving at (0, 2, 0),
    // the cart at (1, 2, 5) and forward +z, the sideways (1, 0, 0) is removed and (0, 2, 5) is
    // stored for FixedUpdate to write.
    pendingVelocity_ = v - across;
    pendingAfterStep_ = CompletedSteps();
}

void TrackCart::ApplyForce(const Vector3& force) {
    cartRB->AddForce(force);
    // The track body gets the opposite push at the cart's position, so a moving track is also
    // turned by it when the cart is off its centre of mass.
    if (Rigidbody* track = trackRB.get()) track->AddForceAtPosition(-force, transform()->position());
}

// Returns the speed along the piece's own direction, not the cart's facing: a reversed cart
// rolling nose first at 3 gives -3. UpdateEndBuffer relies on this sign to choose the end.
float TrackCart::PushCart(const SimpleTransform& tangent) {
    Track* piece = _currentTrack.get();
    if (!piece) return 0.0f;
    const Vector3 vot = GetVelocityOnTrack(&tangent);
    const Vector3 fwd = Forward(tangent);
    float forwardness = Vector3::Dot(vot, fwd);
    if (cartReversed) forwardness = -forwardness;
    if (!piece->brakes || !piece->acceleration) {
        Log::Warning("No brakes object " + piece->gameObject()->name, this->gameObject());
        return forwardness;
    }
    const SpeedAndForce& brakes = *piece->brakes;
    const SpeedAndForce& accel = *piece->acceleration;
    const float speed = vot.magnitude();
    const int b = brakes.IsActive(forwardness);
    const int a = accel.IsActive(forwardness);
    const float mass = cartRB->mass();
    const float dt = Time::fixedDeltaTime;
    bool stopping = false;

    if (b != 0 && speed > brakes.targetSpeed) {
        float force = -brakes.maxForce;
        if (prorateForces) {
            const float needed = (brakes.targetSpeed - speed) * mass / dt;
            // Both forces are negative, so the greater one is the gentler. Speed 1, target 0, mass
            // 100 and a 0.02 s step need -5000: a maxForce of 8000 is cut to that and the cart
            // stops, while a maxForce of 2000 is used in full.
            if (needed > force) {
                force = needed;
                stopping = true;
            }
        }
        if (brakesCooldown == 0) {
            const Vector3 dir = speed > 0.00001f ? vot / speed : Vector3::zero;
            ApplyForce(dir * force);
        }
    } else if (a != 0 && speed < accel.targetSpeed) {
        float force = accel.maxForce;
        if (prorateForces) force = Mathf::Min(force, (accel.targetSpeed - speed) * mass / dt);
        Vector3 push = fwd * (force * static_cast<float>(a));
        // The tangent was turned about for a reversed cart, so turning the push back makes the
        // sign of a refer to the piece's direction.
        if (cartReversed) push = -push;
        ApplyForce(push);
    }

    if (b != 0 && brakesCooldown == 0 && brakes.targetSpeed == 0.0f) {
        // The joint is added in the very step whose brake force is due to stop the cart, or once
        // it is nearly still, and only if none is there, so joints do not pile up. During the
        // cooldown the other branch removes a broken one.
        if ((stopping || Mathf::Abs(forwardness) < 0.006f) && !brakeJoint) {
            auto* joint = gameObject()->AddComponent<FixedJoint>();
            joint->SetConnectedBody(piece->GetComponentInParent<Rigidbody>());
            joint->SetBreakForce(brakes.maxForce);
            brakeJoint = joint;
        }
    } else {
        Retire(brakeJoint);
    }
    return forwardness;
}

void TrackCart::UpdateEndBuffer(const SimpleTransform& tangent, float forwardness) {
    Track* piece = _currentTrack.get();
    if (!piece || piece->outOfTrack != EndOfLineBehavior::EndStop) {
        Retire(endJoint);
        return;
    }
    const Vector3 here = transform()->position();
    const Vector3 end = piece->TrackAbsoluteEnd().position;
    const Vector3 start = piece->TrackAbsoluteStart().position;
    // The range equals the anchor offset in BlockMovement, so the buffer appears as the cart
    // passes its anchor. Once the cart moves away from the end, the last branch removes it.
    if (forwardness > 0.0f && !piece->NextTrack() && Vector3::Distance(here, end) < 2.0f * clearingDistance) {
        BlockMovement(tangent, end);
    } else if (forwardness < 0.0f && !piece->PrevTrack() &&
               Vector3::Distance(here, start) < 2.0f * clearingDistance) {
        BlockMovement(tangent.AboutFaced(), start);
    } else {
        Retire(endJoint);
    }
}

void TrackCart::BlockMovement(const SimpleTransform& tangent, const Vector3& endPoint) {
    ConfigurableJoint* joint = endJoint.get();
    if (!joint) {
        joint = gameObject()->AddComponent<ConfigurableJoint>();
        joint->SetAllMotions(ConfigurableJointMotion::Free);
        joint->SetZMotion(ConfigurableJointMotion::Limited);
        // Axis right and secondary axis up make the joint's z the cart's forward, the one
        // direction that is limited.
        joint->SetAxis(Vector3::right);
        joint->SetSecondaryAxis(Vector3::up);
        joint->SetAutoConfigureConnectedAnchor(false);
        joint->SetAnchor(Vector3::zero);
        joint->SetLinearLimit(SoftJointLimit{clearingDistance});
        joint->SetConnectedBody(trackRB.get());
        endJoint = joint;
    }
    // For a tangent facing the end, with the end at 5 and a clearingDistance of 0.5, the anchor is
    // at 4 and the limit lets the cart reach 4.5. It is worked out on each call, and is local to
    // the track body if there is one, otherwise in world space.
    Vector3 anchor = endPoint + tangent.backward() * (2.0f * clearingDistance);
    if (Rigidbody* track = trackRB.get()) anchor = track->transform()->InverseTransformPoint(anchor);
    joint->SetConnectedAnchor(anchor);
}

}  // namespace TarWhistle::Track
