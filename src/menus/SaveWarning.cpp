/*
 * Polls the preferences store each frame for a notice that saving failed, and shows a panel for a
 * fixed time when there is one. Update both counts the panel down and takes new notices, while
 * Show builds the canvas on first use and later only switches it on again. The holder and the
 * canvas are separate objects, so each is marked to survive scene loads.
 */
#include "menus/SaveWarning.h"

#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/UIFactory.h"

SaveWarning* SaveWarning::CreatePersistent() {
    if (instance) return instance;
    GameObject* holder = GameObject::Create("SaveWarningHolder");
    DontDestroyOnLoad(holder);
    // The constructor sets `instance`, which is how a second call finds this object instead of
    // making another.
    return holder->AddComponent<SaveWarning>();
}

SaveWarning::SaveWarning() {
    SetCallbacks(kUpdate);
    instance = this;
}

SaveWarning::~SaveWarning() {
    if (instance == this) instance = nullptr;
}

void SaveWarning::Update() {
    // The countdown comes before the poll, so a notice taken in this frame keeps its full time
    // instead of losing a frame at once.
    if (left_ > 0.0f) {
        // Real time: a paused game (time scale 0) still takes the notice down.
        left_ -= Time::unscaledDeltaTime;
        if (left_ <= 0.0f)
            if (GameObject* p = panel_.get()) p->SetActive(false);
    }
    if (PlayerPrefs::TakeCannotSaveNotice()) {
        Log::Warning(std::string("Told the player: ") + kTitle);
        Show();
    }
}

void SaveWarning::Show() {
    if (!panel_) {
        Canvas* canvas = UIFactory::CreateCanvas("SaveWarning", 31900);  // over every screen, under toasts
        DontDestroyOnLoad(canvas->gameObject());
        Image* back = UIFactory::CreateImage("SaveWarningPanel", canvas->transform(), {0.5f, 0.0f}, {0, 120},
                                             {1180, 170}, Color(0.45f, 0.08f, 0.06f, 0.92f));
        back->raycastTarget = false;  // the game stays playable under it
        Text* title = UIFactory::CreateText("SaveWarningTitle", back->transform(), kTitle, 46, {0.5f, 1.0f},
                                            {0, -50}, {1120, 60});
        title->bold = true;
        title->color = Color::white;
        Text* text = UIFactory::CreateText("SaveWarningText", back->transform(), kText, 30, {0.5f, 0.0f},
                                           {0, 55}, {1120, 60});
        text->color = Color(1, 1, 1, 0.9f);
        panel_ = canvas->gameObject();
    }
    panel_->SetActive(true);
    // Set, not added: a notice arriving with 2 s left restarts the 6 s rather than making it 8.
    left_ = kShowSeconds;
}
