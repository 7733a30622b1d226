#pragma once
// The park's earner: adds "MoneyIncrement" coins to the balance once per income period of game time,
// once the park has switched income on ("StartGenerating" 1). One earner lives for the whole run.
#include "platform/core/Behaviour.h"

class MoneyManager : public Behaviour {
public:
    static inline MoneyManager* instance = nullptr;  // the earner created last

    float timeElapsed = 0.0f;         // s of game time since the last payout
    float incrementInterval = 60.0f;  // s of game time per income period

    // The run's earner, kept across scene loads; made on the first call, the same one afterwards.
    static MoneyManager* CreatePersistent();

    MoneyManager();
    ~MoneyManager() override;

    void Awake() override;
    void Start() override;
    void Update() override;

    void IncrementCosts();

    // Coins per period when nothing has set a rate yet.
    static constexpr int kDefaultIncrement = 5;
};
