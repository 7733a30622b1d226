#pragma once
// The device's Android interface as a desktop run stands in for it: static integers of platform classes
// (the API level), and runtime permissions. A permission request shows a dialog on a top-most canvas;
// the answer is kept in the preference store under "sys.permission.*" keys, away from the game's own.
// As on a phone, two refusals stop the dialog: later requests are answered "denied" without asking.
// The dialog takes its turn among the other modal dialogs: it opens when none is up.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/ModalQueue.h"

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
    // the same permission's dialog is up or waiting its turn joins it.
    void RequestUserPermission(const std::string& permission, Answer answer = {});

    // The dialog's root ("PermissionDialog", buttons "PermissionAllow" and "PermissionDeny"); none when
    // no dialog is up.
    [[nodiscard]] GameObject* dialog() const;
    // A request is waiting for its dialog's turn.
    [[nodiscard]] bool dialogWaiting() const;
    [[nodiscard]] int dialogsShown() const { return dialogsShown_; }

    // Runs when the player answers a dialog (not when a request settles without one): a browser asks for
    // its own permission then, right after the player's tap. None on the desktop.
    static inline void (*onPlayerAnswer)(const std::string& permission, bool granted) = nullptr;

    [[nodiscard]] static std::string GrantKey(const std::string& permission);
    [[nodiscard]] static std::string RefusalsKey(const std::string& permission);
    static constexpr int kMaxRefusals = 2;

private:
    // One permission being asked: its dialog (once its turn came) and the answers waiting for it.
    struct Ask {
        std::string permission;
        ModalQueue::Slot turn;
        Ref<GameObject> dialog;
        std::vector<Answer> waiting;
    };
    void Settle(const std::string& permission, bool granted);
    void ShowDialog(Ask& ask);
    void Answered(const std::string& permission, bool granted);

    std::vector<std::unique_ptr<Ask>> asks_;
    int dialogsShown_ = 0;
};
