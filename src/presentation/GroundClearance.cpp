#include "presentation/GroundClearance.h"

#include "platform/core/Core.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace GroundClearance {

Vector3 Clear(const Vector3& position) {
    // From high above, so a camera already under the surface still finds it.
    const Ray down(position + Vector3(0.0f, probe, 0.0f), Vector3::down);
    float top = -Mathf::Infinity;
    for (const RaycastHit& hit : Physics::RaycastAll(down, probe + clearance + 50.0f))
        if (hit.collider && hit.collider->gameObject()->name == "Terrain") top = Mathf::Max(top, hit.point.y);
    if (top + clearance <= position.y) return position;
    return Vector3(position.x, top + clearance, position.z);
}

}  // namespace GroundClearance
