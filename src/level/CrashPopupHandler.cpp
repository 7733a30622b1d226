/*
 * Queues a banner's entry and exit tweens whenever it is enabled.
 */
#include "level/CrashPopupHandler.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"

void CrashPopupHandler::OnEnable() {
    GameObject* title = crashTitle.get();
    if (!title) return;
    Tween::MoveFromX(title, -1500.0f, 0.5f).SetLocal(true).SetEase(EaseType::easeOutQuad).SetDelay(0.0f);
    // Both delays count from enabling, so this starts 1.5 s after the entry ends.
    Tween::MoveLocalX(title, 1500.0f, 0.5f).SetEase(EaseType::easeOutQuad).SetDelay(2.0f);
}
