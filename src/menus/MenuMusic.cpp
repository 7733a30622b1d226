/*
 * Keeps one music object alive across scene loads for as long as each new scene claims it. Ensure
 * records the active scene's handle, then returns the existing object or builds one. The object
 * listens for loaded scenes and destroys itself when the handle differs from the claimed one, so a
 * scene must call Ensure before its loaded event is raised.
 */
#include "menus/MenuMusic.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "presentation/MusicBgCheck.h"

GameObject* MenuMusic::Ensure() {
    claimedScene_ = SceneManager::GetActiveScene().handle;
    // An object already on its way out is passed over, so the caller gets a new one instead of
    // music about to vanish.
    for (MenuMusic* m : FindObjectsOfType<MenuMusic>(true))
        if (!m->gameObject()->Internal_Destroying()) return m->gameObject();

    GameObject* go = GameObject::Create(kObjectName);
    auto* source = go->AddComponent<AudioSource>();
    source->clip = Resources::Has<AudioClip>(kClipName) ? Resources::Load<AudioClip>(kClipName) : nullptr;
    source->loop = true;
    source->volume = 0.45f;
    source->playOnAwake = source->clip != nullptr;
    go->AddComponent<MusicBgCheck>();  // mutes it on enable while sound is off
    go->AddComponent<MenuMusic>();
    DontDestroyOnLoad(go);
    return go;
}

MenuMusic::MenuMusic() {
    SetCallbacks(0);
}

MenuMusic::~MenuMusic() {
    if (sceneLoadedId_) SceneManager::RemoveSceneLoaded(sceneLoadedId_);
}

void MenuMusic::Awake() {
    Ref<GameObject> self(gameObject());
    sceneLoadedId_ = SceneManager::AddSceneLoaded([self](const Scene& scene) {
        if (scene.handle != claimedScene_)
            if (GameObject* g = self.get()) Object::Destroy(g);
    });
}
