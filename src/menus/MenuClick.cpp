/*
 * Plays the button sound at the main camera's position, and stays silent when sound is off, the
 * clip is missing or there is no main camera.
 */
#include "menus/MenuClick.h"

#include "level/PrefKeys.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"

void MenuClick() {
    if (PlayerPrefs::GetInt(PrefKeys::soundKey) != 0) return;
    auto clip = Resources::Has<AudioClip>("Button") ? Resources::Load<AudioClip>("Button") : nullptr;
    Camera* cam = Camera::main();
    if (clip && cam) AudioSource::PlayClipAtPoint(clip, cam->transform()->position());
}
