#pragma once
// The level play's calls into the ride presentation (tilt and follow cameras, praise text, effect sounds,
// passengers), each skipped when that piece is not in the scene. Kept in one place so the driving code
// reads as what it asks for.
#include <vector>

#include "platform/core/Object.h"

class GameObject;
class MarlowindCharacters;

struct PresentationLinks {
    // Effect sound by index (0..3).
    static void PlaySound(int index);

    // Tilt camera.
    static bool HasTiltCamera();
    static void TiltSwitchCamera(int index);
    static void TiltRollupStart();
    static void TiltRolldownStart();
    static void SetTiltEnabled(bool on);
    static bool RightTilt();  // the player tilts right now
    static bool LeftTilt();
    // After a tilt crash: the camera stops following and, 0.2 s later, leaves the train.
    static void ReleaseTiltCamera();
    // Parents the tilt camera to a coaster model and makes it its targets.
    static void AttachTiltCameraTo(GameObject* model);

    // The follow camera on the object tagged "MainCamera": the crash view.
    static void CrashCam();

    // Praise after a passed tilt section.
    static void Praise();

    // Passengers.
    static void CollectCharacters(std::vector<Ref<MarlowindCharacters>>& out);
    static void ThrowOutPassengers(const std::vector<Ref<MarlowindCharacters>>& characters);
    static void BoardStationCharacters(const std::vector<Ref<GameObject>>& waiting);
};
