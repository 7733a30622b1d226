/*
 * Builds the app-update dialog and stores it in the facade's AppUpdatePopup, which later calls use
 * to find it again. The canvas holds a full-screen dimmer, and the panel with its texts and
 * buttons sits inside that dimmer. The dimmer is the object returned, so activating it shows the
 * whole dialog and deactivating it also stops it from blocking taps.
 */
#include "services/UpdatePrompt.h"

#include "platform/core/Core.h"
#include "platform/ui/UIFactory.h"
#include "services/AdController.h"

GameObject* BuildUpdatePrompt(AdController& facade) {
    // An existing prompt is returned as it stands, open or closed.
    if (GameObject* existing = facade.AppUpdatePopup.get()) return existing;
    // Its own top-most canvas under the facade's object, so it outlives every scene load as the facade does.
    GameObject* holder = GameObject::Create("UpdatePromptCanvas", facade.transform());
    Canvas* canvas = holder->AddComponent<Canvas>();
    canvas->uiScaleMode = Canvas::ScaleMode::Expand;
    // Canvases with a lower sorting order are drawn beneath this one.
    canvas->sortingOrder = 30000;
    RectTransform* root = UIFactory::CreateRect("AppUpdatePopup", holder->transform());
    root->Stretch();
    root->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);  // dims and blocks taps
    Image* panel = UIFactory::CreateImage("UpdatePanel", root->transform(), {0.5f, 0.5f}, {0, 0}, {1000, 560},
                                          Color::FromHex(0x264A73));
    Text* title = UIFactory::CreateText("UpdateTitle", panel->transform(), "Update available", 72,
                                        {0.5f, 1.0f}, {0, -90}, {940, 110});
    title->bold = true;
    title->color = Color::white;
    Text* body = UIFactory::CreateText("UpdateText", panel->transform(),
                                       "A new version of Coaster Drive is ready in the store.", 44,
                                       {0.5f, 0.5f}, {0, 30}, {900, 140});
    body->color = Color(1, 1, 1, 0.85f);
    // Both buttons hang from the panel's bottom centre. At x = 220 and -220 with a width of 380,
    // their inner edges lie at 30 and -30, a gap of 60.
    Button* update = UIFactory::CreateButton("UpdateBtn", panel->transform(), {0.5f, 0.0f}, {220, 110},
                                             {380, 130}, Color::FromHex(0x3BB273), "Update");
    Button* later = UIFactory::CreateButton("CloseUpdateBtn", panel->transform(), {0.5f, 0.0f}, {-220, 110},
                                            {380, 130}, Color::FromHex(0x457B9D), "Later");
    for (Button* b : {update, later})
        if (auto* label = b->GetComponentInChildren<Text>()) {
            label->fontSize = 48;
            label->bold = true;
            label->color = Color::white;
        }
    // Bound by name, so these strings have to follow any renaming of the facade's methods.
    update->onClick.AddPersistentListener(&facade, "Updateapp");
    later->onClick.AddPersistentListener(&facade, "CloseUpdatepop");
    // Stays hidden until a caller activates it, as JsonReader does after finding a different
    // version.
    root->gameObject()->SetActive(false);
    facade.AppUpdatePopup = root->gameObject();
    return root->gameObject();
}
