#pragma once
// The coaster model carousel: one model shown at a time; an arrow swaps it for the next or previous one,
// which slides in, and both arrows rest for a second so the slide cannot be interrupted.
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class AudioClip;
class GameObject;

class SelectCoster : public Behaviour {
public:
    static constexpr float kSlideFromZ = -355.0f;  // world z a model slides in from
    static constexpr float kSlideTime = 0.8f;      // s
    static constexpr float kArrowRest = 1.0f;      // s the arrows stay off after a press

    std::vector<Ref<GameObject>> carts;  // the models, coaster k at k − 1
    int _index = 0;                      // 0-based index of the visible model
    int cartIndx = 1;                    // coaster numbers CheckIndx works with
    int currentCart = 1;
    Ref<GameObject> lockImg;
    std::shared_ptr<AudioClip> btnSound;
    Ref<GameObject> next;  // the arrow buttons; their images go off while a model slides in
    Ref<GameObject> preivous;

    SelectCoster();

    void NextModel();
    void PreviousModel();
    void ButtonsOn();
    void CheckIndx();
    // Whether the arrows take taps now.
    bool ArrowsOn() const;

protected:
    void Start() override;

private:
    void Show(int index);
    void SetArrows(bool on);
};
