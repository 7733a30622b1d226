#include "app/GameStartup.h"

#include "content/models/ProceduralModels.h"
#include "content/sounds/SynthClips.h"
#include "platform/Platform.h"
#include "platform/core/Resources.h"
#include "platform/render/Mesh.h"
#include "track/TrackSourceMeshes.h"

void RegisterGameContent(bool headless) {
    // Prefabs belong to each engine; meshes and clips outlive engines, so a second platform in one
    // process reuses what the first made.
    if (!Resources::HasPrefab("Coaster1")) RegisterProceduralModels();
    RegisterSynthClips(headless);  // skips clips already registered
    if (!Resources::Has<Mesh>(TarWhistle::Track::TrackSourceMeshes::railProfileName))
        TarWhistle::Track::RegisterTrackMeshes();
}

void InstallGameStartup() {
    Platform::SetStartup([](Platform& p) { RegisterGameContent(p.headless()); });
}
