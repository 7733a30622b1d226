#pragma once
// Tells the player once a run, over whatever screen is up, that progress cannot be saved (the store's
// file cannot be written). The game goes on; the store keeps new progress and writes it when it can.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class Text;

class SaveWarning : public Behaviour {
public:
    static inline SaveWarning* instance = nullptr;

    static constexpr const char* kTitle = "Progress cannot be saved";
    static constexpr const char* kText = "The save folder cannot be written; progress is kept and saved when it can be.";
    static constexpr float kShowSeconds = 6.0f;  // s of real time the notice stays up

    // The run's one warning object, kept across scene loads; made on the first call.
    static SaveWarning* CreatePersistent();

    SaveWarning();
    ~SaveWarning() override;
    void Update() override;

    // The notice's canvas ("SaveWarning"), made when first shown.
    [[nodiscard]] GameObject* panel() const { return panel_.get(); }

private:
    void Show();

    Ref<GameObject> panel_;
    float left_ = 0.0f;  // s the notice stays up
};
