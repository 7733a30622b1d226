#pragma once
// The loading screen: loads the scene named by `nextlevel` in the background and shows its progress.
// Screens hand it their target by writing `nextlevel` and loading "Loading".
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

struct AsyncOperation;
class Image;
class Text;

class MarlowindLoading : public Behaviour {
public:
    // The scene the next visit loads; never cleared, so a visit without a new value loads it again.
    static inline std::string nextlevel;
    static inline MarlowindLoading* instance = nullptr;   // the live screen, set when it starts
    static inline MarlowindLoading* _instance = nullptr;  // cache behind Instance()
    // The loading screen of the scene, found and cached on first use; none when the scene has none.
    static MarlowindLoading* Instance();

    Ref<Image> fillBar;                                 // fill amount shows the progress
    Ref<Text> progressTxt;                              // the percentage
    std::shared_ptr<AsyncOperation> AsyncOperationObj;  // the running background load
    float progressScaleValue = 0.0f;                    // last fill value, 0..1

    MarlowindLoading();
    ~MarlowindLoading() override;

    void Start() override;
    void Update() override;
    void NextScene();

    // Bar fill for a load progress p (0..1): p × 1.15, clamped to 0..1.
    static float FillFor(float progress);
    // Percentage text for p: p × 100 × 1.115 rounded half to even, then "%"; not clamped (p = 1 gives 112%).
    static std::string PercentTextFor(float progress);

    // Shows a load's progress; used for loads other screens start and hand over.
    void ShowProgress(float progress);
};
