/*
 * Eases the camera's z towards the player each frame, leaving x and y alone, and takes its roll
 * from the player.
 */
#include "presentation/PlayerCamera.h"

#include "platform/core/Core.h"

PlayerCamera::PlayerCamera() {
    SetCallbacks(kUpdate);
}

void PlayerCamera::Update() {
    Transform* player = Player.get();
    if (!player) return;
    Transform* self = transform();
    const float k = Mathf::Clamp01(Time::deltaTime * damping);
    auto chase = [&](float behind, float rollOffset) {
        fromPos = self->position();
        toPos = Vector3(fromPos.x, fromPos.y, player->position().z - behind);
        self->SetPosition(Vector3::Lerp(fromPos, toPos, k));
        // The blend starts from the player's rotation, not the camera's: at damping 0 the camera
        // simply copies the player.
        fromRot = player->rotation();
        const Vector3 own = self->eulerAngles();
        toRot = Quaternion::Euler(own.x, own.y, player->eulerAngles().z - rollOffset);
        self->SetRotation(Quaternion::Lerp(fromRot, toRot, Time::deltaTime * damping));
    };
    if (isBack) chase(distance, distance);
    // With both flags set, this runs second, from the position just written.
    if (isFront) chase(0.0f, 0.0f);
}
