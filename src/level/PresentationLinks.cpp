#include "level/PresentationLinks.h"

#include "platform/core/GameObject.h"

// Presentation classes are not in the build yet; each link does nothing until they are.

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
