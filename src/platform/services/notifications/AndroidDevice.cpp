/*
 * Plays the part of Android's runtime permissions, keeping grants and refusal counts in
 * PlayerPrefs. RequestUserPermission answers at once when the outcome is already decided;
 * otherwise it creates an Ask that waits its turn in the ModalQueue. ShowDialog builds the dialog,
 * and its buttons lead to Answered, which stores the result through Settle and then calls everyone
 * waiting. asks_ holds at most one entry per permission.
 */
#include "platform/services/notifications/AndroidDevice.h"

#include <algorithm>

#include "platform/core/Core.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/UIFactory.h"

AndroidDevice::AndroidDevice(int level, PromptMode m) : apiLevel(level), mode(m) {}

AndroidDevice::~AndroidDevice() {
    // The buttons of an open dialog call back into this object, so the dialogs must go with it.
    for (auto& ask : asks_)
        if (GameObject* d = ask->dialog.get()) Object::Destroy(d);
}

GameObject* AndroidDevice::dialog() const {
    for (const auto& ask : asks_)
        if (GameObject* d = ask->dialog.get()) return d;
    return nullptr;
}

bool AndroidDevice::dialogWaiting() const {
    for (const auto& ask : asks_)
        if (ask->turn.waiting()) return true;
    return false;
}

int AndroidDevice::GetStaticInt(const std::string& className, const std::string& field) const {
    // Just the one class and field pair is known; every other lookup gives 0.
    return className == "android.os.Build$VERSION" && field == "SDK_INT" ? apiLevel : 0;
}

std::string AndroidDevice::GrantKey(const std::string& permission) {
    return "sys.permission." + permission;
}
std::string AndroidDevice::RefusalsKey(const std::string& permission) {
    return "sys.permission." + permission + ".refusals";
}

bool AndroidDevice::HasUserAuthorizedPermission(const std::string& permission) const {
    // Android asks for permissions at run time from API level 23 on. Below that, requests succeed
    // without a dialog and nothing is stored.
    if (apiLevel < 23) return true;
    return PlayerPrefs::GetString(GrantKey(permission)) == "granted";
}

void AndroidDevice::RequestUserPermission(const std::string& permission, Answer answer) {
    if (HasUserAuthorizedPermission(permission)) {
        if (answer) answer(true);
        return;
    }
    // Outside Ask mode the result is stored without a dialog. This comes before the refusal limit,
    // so Grant mode still grants a permission that was refused too often.
    if (mode != PromptMode::Ask) {
        Settle(permission, mode == PromptMode::Grant);
        if (answer) answer(mode == PromptMode::Grant);
        return;
    }
    // Past the limit the request fails silently: no dialog opens and the refusal count does not
    // grow.
    if (PlayerPrefs::GetInt(RefusalsKey(permission)) >= kMaxRefusals) {
        if (answer) answer(false);
        return;
    }
    // A repeated request joins the open Ask, so two callers share one dialog and one stored
    // answer, and both are called.
    for (auto& ask : asks_)
        if (ask->permission == permission) {
            if (answer) ask->waiting.push_back(std::move(answer));
            return;
        }
    if (!Engine::Current()) return;
    auto ask = std::make_unique<Ask>();
    ask->permission = permission;
    if (answer) ask->waiting.push_back(std::move(answer));
    // The pointer stays valid when asks_ grows or shifts, because the vector holds unique_ptrs and
    // the Ask itself does not move.
    Ask* raw = ask.get();
    asks_.push_back(std::move(ask));
    // The slot lives in the Ask, so the show function never outlives what it captures.
    raw->turn = ModalQueue::Show("PermissionDialog", [this, raw] { ShowDialog(*raw); });
}

void AndroidDevice::Answered(const std::string& permission, bool granted) {
    auto it = std::find_if(asks_.begin(), asks_.end(), [&](const auto& a) { return a->permission == permission; });
    // A second tap before the dialog is gone finds no Ask and is ignored, so a refusal is not
    // counted twice.
    if (it == asks_.end()) return;
    // Taken off the list before any callback runs, so a handler that asks for the same permission
    // again does not join an Ask that is already settled.
    std::unique_ptr<Ask> ask = std::move(*it);
    asks_.erase(it);
    if (GameObject* d = ask->dialog.get()) Object::Destroy(d);
    // Stored before the callbacks, so they see the new state in HasUserAuthorizedPermission.
    Settle(permission, granted);
    if (onPlayerAnswer) onPlayerAnswer(permission, granted);
    // The callbacks are moved out first because resetting the Ask would destroy them.
    auto waiting = std::move(ask->waiting);
    ask.reset();  // the next dialog may take its turn
    for (auto& fn : waiting) fn(granted);
}

void AndroidDevice::Settle(const std::string& permission, bool granted) {
    if (granted) {
        PlayerPrefs::SetString(GrantKey(permission), "granted");
    } else {
        PlayerPrefs::SetString(GrantKey(permission), "denied");
        // Only refusals change this count; a later grant leaves it as it is.
        PlayerPrefs::SetInt(RefusalsKey(permission), PlayerPrefs::GetInt(RefusalsKey(permission)) + 1);
    }
    Log::Info("Permission " + permission + (granted ? " granted" : " denied"));
}

namespace {
std::string Describe(const std::string& permission) {
    if (permission == "android.permission.POST_NOTIFICATIONS")
        return "Allow Coaster Drive to send you notifications?";
    return "Allow Coaster Drive to use " + permission + "?";
}
}  // namespace

void AndroidDevice::ShowDialog(Ask& ask) {
    const std::string permission = ask.permission;
    ++dialogsShown_;
    Canvas* canvas = UIFactory::CreateCanvas("PermissionDialog", 31000);
    DontDestroyOnLoad(canvas->gameObject());
    // The dim layer takes every tap that misses the dialog, as a system dialog does.
    RectTransform* dim = UIFactory::CreateRect("PermissionDim", canvas->transform());
    dim->Stretch();
    dim->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.55f);
    Image* panel = UIFactory::CreateImage("PermissionPanel", canvas->transform(), {0.5f, 0.5f}, {0, 0},
                                          {1000, 520}, Color(0.96f, 0.96f, 0.97f, 1));
    Text* text = UIFactory::CreateText("PermissionText", panel->transform(), Describe(permission), 48,
                                       {0.5f, 1.0f}, {0, -150}, {900, 200});
    text->color = Color(0.1f, 0.1f, 0.12f, 1);
    // The button positions lie 440 apart and each button is 380 wide, which leaves a gap of 60
    // between them.
    Button* allow = UIFactory::CreateButton("PermissionAllow", panel->transform(), {0.5f, 0.0f}, {220, 100},
                                            {380, 120}, Color::FromHex(0x3BB273), "Allow");
    Button* deny = UIFactory::CreateButton("PermissionDeny", panel->transform(), {0.5f, 0.0f}, {-220, 100},
                                           {380, 120}, Color::FromHex(0x8D99AE), "Don't allow");
    for (Button* b : {allow, deny})
        if (auto* label = b->GetComponentInChildren<Text>()) {
            label->fontSize = 44;
            label->color = Color::white;
        }
    ask.dialog = canvas->gameObject();
    // Captures its own copy of the permission, because Answered destroys the Ask while still using
    // the name.
    auto answer = [this, permission](bool granted) { Answered(permission, granted); };
    allow->onClick.AddPersistentListener([answer] { answer(true); });
    deny->onClick.AddPersistentListener([answer] { answer(false); });
}
