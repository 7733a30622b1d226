/*
 * Each frame the walker either steps towards its current point or, once less than one unit away,
 * turns to it and takes the next point as its target. The index wraps at the end of the list, and
 * the two animator flags are set as a pair to match the branch taken.
 */
#include "presentation/WayPoints.h"

#include "platform/anim/Animator.h"
#include "platform/core/Core.h"

WayPoints::WayPoints() {
    SetCallbacks(kUpdate);
}

void WayPoints::Start() {
    targetPoint = 0;
}

void WayPoints::increaseTargetInt() {
    ++targetPoint;
    if (targetPoint >= static_cast<int>(wayPoints.size())) targetPoint = 0;
}

void WayPoints::Update() {
    if (wayPoints.empty()) return;
    // Both the index and the list are public, so the index is checked again before it is used.
    if (targetPoint < 0 || targetPoint >= static_cast<int>(wayPoints.size())) targetPoint = 0;
    Transform* point = wayPoints[targetPoint].get();
    if (!point) return;
    Transform* self = transform();
    // The limit is a squared distance, about 0.00001 units, so this catches a walker standing on
    // its point.
    if ((self->position() - point->position()).sqrMagnitude() < 9.9999994e-11f) {
        increaseTargetInt();
        point = wayPoints[targetPoint].get();
        if (!point) return;
    }
    const float d = Vector3::Distance(self->position(), point->position());
    if (d > 1.0f) {
        if (anim) anim->SetBool("iswalk", true), anim->SetBool("isidle", false);
        self->SetPosition(Vector3::MoveTowards(self->position(), point->position(), speed * Time::deltaTime));
        self->LookAt(point->position());
    } else if (d < 1.0f) {
        self->LookAt(point->position());
        // Arrival counts from within one unit, so the walker turns off before reaching the point
        // itself. The idle flag set here lasts until a later frame finds the next point more than
        // one unit away.
        increaseTargetInt();
        if (anim) anim->SetBool("isidle", true), anim->SetBool("iswalk", false);
    }
}
