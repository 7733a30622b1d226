/*
 * Pays the park's income from a frame timer, on one object that survives scene loads and reads its
 * rate and on-switch from PlayerPrefs.
 */
#include "park/MoneyManager.h"

#include "level/CoinBalance.h"
#include "level/PrefKeys.h"
#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"

MoneyManager* MoneyManager::CreatePersistent() {
    if (instance) return instance;
    GameObject* holder = GameObject::Create("MoneyManager");
    DontDestroyOnLoad(holder);
    return holder->AddComponent<MoneyManager>();
}

MoneyManager::MoneyManager() {
    SetCallbacks(kUpdate);
    REGISTER_METHOD(MoneyManager, IncrementCosts);
    // Set at once, not in Awake, so a second CreatePersistent in the same build scope finds it.
    instance = this;
}

MoneyManager::~MoneyManager() {
    // Leaves the pointer alone if another earner has replaced this one.
    if (instance == this) instance = nullptr;
}

void MoneyManager::Awake() {
    instance = this;
    // Written only when the key is absent, so a rate set by an upgrade is kept.
    if (!PlayerPrefs::HasKey(PrefKeys::MoneyIncrement))
        PlayerPrefs::SetInt(PrefKeys::MoneyIncrement, kDefaultIncrement);
}

void MoneyManager::Start() {
    DontDestroyOnLoad(gameObject());
    timeElapsed = 0.0f;
}

void MoneyManager::Update() {
    IncrementCosts();
}

void MoneyManager::IncrementCosts() {
    timeElapsed += Time::deltaTime;
    // Time keeps adding up while income is off, so a payout can follow directly once it is
    // switched on.
    if (PlayerPrefs::GetInt(PrefKeys::StartGenerating) != 1 || timeElapsed < incrementInterval) return;
    CoinBalance::Pay(PlayerPrefs::GetInt(PrefKeys::MoneyIncrement));
    timeElapsed = 0.0f;
}
