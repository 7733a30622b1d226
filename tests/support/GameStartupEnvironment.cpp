// Every platform the game's tests create registers the game's content, as the app's start-up does.
#include <gtest/gtest.h>

#include "app/GameStartup.h"

namespace {
class GameStartupEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallGameStartup(); }
};
const auto* const kInstalled = ::testing::AddGlobalTestEnvironment(new GameStartupEnvironment);
}  // namespace
