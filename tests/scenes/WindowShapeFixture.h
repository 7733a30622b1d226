#pragma once
// The ad services in a window of one shape, at the window's own dp scale, with the ads started: what the
// layout tests of the screens, the ads and the level's prompts stand on.
#include <ostream>

#include "scenes/DriveSceneParts.h"
#include "scenes/LevelScene.h"
#include "scenes/PresentationSceneParts.h"
#include "services/AdServicesFixture.h"
#include "services/RateScript.h"

struct WindowShape {
    int width, height;  // window pixels
};

inline void PrintTo(const WindowShape& s, std::ostream* os) {
    *os << s.width << "x" << s.height;
}

class WindowShapeFixture : public AdServicesFixture {
public:
    using AdServicesFixture::Frames;
    using AdServicesFixture::kLatency;
    using AdServicesFixture::Open;
    using AdServicesFixture::Seconds;

protected:
    explicit WindowShapeFixture(WindowShape shape) {
        screenWidth = shape.width;
        screenHeight = shape.height;
    }

    void SetUp() override {
        AdServicesFixture::SetUp();
        net->settings.pixelsPerDp = 0.0f;  // the window's own dp scale
        RegisterScenes();
        StartAds();
    }
    void TearDown() override {
        RateScript::rateCount = 0;
        AdServicesFixture::TearDown();
    }

    // The level scenes with their parts; a test that needs every scene registers the game's.
    virtual void RegisterScenes() {
        RegisterLevelScenes();
        RegisterDriveSceneParts();
        RegisterPresentationSceneParts();
    }

    // The screen's entrance plays out; a full-screen ad it opened on the way is closed like a player.
    void Settle() {
        for (int i = 0; i < 4; ++i) {
            Seconds(0.8f);
            if (net->IsShowingFullScreen()) net->CloseFullScreen();
        }
        Frames(kLatency + 3);
    }
};
