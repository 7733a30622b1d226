#pragma once
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

// A tappable control. onClick fires when a pointer goes up over the button it went down on; the down and
// up events let a button be held (an accelerator). A held button that is disabled or hidden ends its
// hold with onPointerUp, so nothing stays pressed behind a closed page.
class Button : public Selectable {
public:
    UIEvent<> onClick;
    UIEvent<> onPointerDown;
    UIEvent<> onPointerUp;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;

protected:
    void OnPressCancelled() override { onPointerUp.Invoke(); }
};
