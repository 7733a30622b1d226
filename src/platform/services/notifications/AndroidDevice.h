#pragma once
// The device's Android interface as a desktop run stands in for it: static integers of platform classes
// (the API level), and runtime permissions. A permission request shows a dialog on a top-most canvas;
// the answer is kept in the preference store under "sys.permission.*" keys, away from the game's own.
// As on a phone, two refusals stop the dialog: later requests are answered "denied" without asking.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Object.h"

class GameObject;

class AndroidDevice {
public:
    enum class PromptMode { Ask, Grant, Deny };  // how a request is settled
    using Answer = std::function<void(bool granted)>;

    explicit AndroidDevice(int apiLevel = 34, PromptMode mode = PromptMode::Ask);
    ~AndroidDevice();

    int apiLevel;
    PromptMode mode;

    // "android.os.Build$VERSION" "SDK_INT" is the API level; anything else reads 0.
    [[nodiscard]] int GetStaticInt(const std::string& className, const std::string& field) const;
    // Runtime permissions exist from API level 23; below, every permission counts as granted at install.
    [[nodiscard]] bool HasUserAuthorizedPermission(const std::string& permission) const;
    // Main thread. Shows the dialog (or settles at once); `answer` runs on the main thread. A request while
    // the dialog is up joins it.
    void RequestUserPermission(const std::string& permission, Answer answer = {});

    // The dialog's root ("PermissionDialog", buttons "PermissionAllow" and "PermissionDeny"); none when
    // no dialog is up.
    [[nodiscard]] GameObject* dialog() const { return dialog_.get(); }
    [[nodiscard]] int dialogsShown() const { return dialogsShown_; }

    [[nodiscard]] static std::string GrantKey(const std::string& permission);
    [[nodiscard]] static std::string RefusalsKey(const std::string& permission);
    static constexpr int kMaxRefusals = 2;

private:
    void Settle(const std::string& permission, bool granted);
    void ShowDialog(const std::string& permission);

    Ref<GameObject> dialog_;
    std::string asking_;
    std::vector<Answer> waiting_;
    int dialogsShown_ = 0;
};
