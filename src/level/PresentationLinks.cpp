#include "level/PresentationLinks.h"

#include "platform/core/GameObject.h"

// The presentation classes are declared but not built yet; until they are, each link does nothing
// (no tilt camera: a tilt section counts as not tilted).

void PresentationLinks::PlaySound(int) {}
bool PresentationLinks::HasTiltCamera() { return false; }
void PresentationLinks::TiltSwitchCamera(int) {}
void PresentationLinks::TiltRollupStart() {}
void PresentationLinks::TiltRolldownStart() {}
void PresentationLinks::SetTiltEnabled(bool) {}
bool PresentationLinks::RightTilt() { return false; }
bool PresentationLinks::LeftTilt() { return false; }
void PresentationLinks::ReleaseTiltCamera() {}
void PresentationLinks::AttachTiltCameraTo(GameObject*) {}
void PresentationLinks::CrashCam() {}
void PresentationLinks::Praise() {}
void PresentationLinks::CollectCharacters(std::vector<Ref<MarlowindCharacters>>& out) { out.clear(); }
void PresentationLinks::ThrowOutPassengers(const std::vector<Ref<MarlowindCharacters>>&) {}
void PresentationLinks::BoardStationCharacters(const std::vector<Ref<GameObject>>&) {}
