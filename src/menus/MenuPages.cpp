#include "menus/MenuPages.h"

#include "platform/core/Core.h"

// Empty pages until the daily bonus and free rewards screens exist.
namespace {
GameObject* EmptyPage(const char* name, Transform* canvas) {
    GameObject* page = GameObject::Create(name);
    page->transform()->SetParent(canvas, false);
    page->SetActive(false);
    return page;
}
}  // namespace

GameObject* BuildDailyBonusPage(Transform* canvas) { return EmptyPage("dailybonuspage", canvas); }
GameObject* BuildFreeRewardsPage(Transform* canvas) { return EmptyPage("freerewardspage", canvas); }
