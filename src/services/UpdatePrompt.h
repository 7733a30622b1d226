#pragma once
// Gives the ad facade its app-update prompt ("AppUpdatePopup" with "UpdateBtn" and "CloseUpdateBtn") on a
// top-most canvas under the facade's object; inactive until shown. Returns the prompt the facade already
// has, if any.
class AdController;
class GameObject;

GameObject* BuildUpdatePrompt(AdController& facade);
