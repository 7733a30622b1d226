/*
 * Picks one list from the stored level and theme in Awake; the other list's objects keep whatever
 * state they had.
 */
#include "menus/LevelComparison.h"

#include "level/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"

void LevelComparison::Awake() {
    const bool firstRide =
        PlayerPrefs::GetInt(PrefKeys::selectedLevel) == 1 && PlayerPrefs::GetInt(PrefKeys::SelectTheme) == 1;
    for (auto& o : firstRide ? objects1 : objects2)
        if (GameObject* g = o.get()) g->SetActive(true);
}
