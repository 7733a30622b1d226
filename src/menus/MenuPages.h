#pragma once
// The main menu's overlay pages that live in their own screens' code. Each builder makes the page under
// `canvas`, inactive, and returns its root; the page closes itself and calls the menu's BackON.
class GameObject;
class Transform;

GameObject* BuildDailyBonusPage(Transform* canvas);
GameObject* BuildFreeRewardsPage(Transform* canvas);
