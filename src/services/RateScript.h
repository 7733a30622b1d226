#pragma once
// The rating prompt of a screen: opens on the 2nd, 4th, 6th and 8th start of a prompt-carrying screen in a
// run, takes one to five stars, sends four or five to the store page and shows a medium banner while open.
// Another dialog up (the consent form, the update prompt) keeps it waiting until that one is answered.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/ModalQueue.h"

class GameObject;

class RateScript : public Behaviour {
public:
    static inline RateScript* instance = nullptr;  // the prompt that started last
    static inline int rateCount = 0;               // prompt-carrying screen starts this run; not saved

    Ref<GameObject> rateBg;              // dimmed background
    Ref<GameObject> ratePopUp;           // the panel
    std::vector<Ref<GameObject>> stars;  // lit stars, first star first
    int rating = 0;                      // stars chosen; 0 until a star is pressed
    std::string urlToOpen;               // the game's store page

    RateScript();
    ~RateScript() override;

    void Start() override;

    void ShowRate();
    void RateGame(int rateCount);
    void OnSubmitRating();
    void OpenUrl();
    void Close();
    void CloseRate();

private:
    void Open();
    ModalQueue::Slot turn_;  // the prompt opens when no other dialog is up
};
