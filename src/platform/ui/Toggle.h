#pragma once
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

// An on/off control: a tap flips it; `graphic` (a check mark) is shown while on.
class Toggle : public Selectable {
public:
    Ref<Graphic> graphic;
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnEnable() override { ShowGraphic(); }
    void OnPointerClick(const PointerEventData& e) override;

private:
    void ShowGraphic();
    bool isOn_ = true;
};
