// A cart riding built level content: the switch sends it down the route the player chose.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/LevelContent.h"
#include "content/LevelContentBuilder.h"
#include "level/LevelManager.h"
#include "support/RideFixture.h"
#include "track/TrackSwitcher.h"

namespace {

using json = nlohmann::json;

class LevelContentRide : public RideFixture {
protected:
    // Builds two shared pieces of 20 and then a fork: straight on for 40, or off to the side on
    // WrongTrack. Returns the switch and, as a side effect, sets mainTrack, which the caller needs
    // to place its cart.
    tt::TrackSwitcher* BuildFork() {
        auto doc = json::parse(R"({
          "zones": {"acceleration": {"targetSpeed": 8, "maxForce": 40, "direction": "Forward"},
                    "brakes": {"targetSpeed": 8, "maxForce": 40, "direction": "Both"}},
          "pieces": [
            {"end": {"position": [0, 0, 20]}},
            {"end": {"position": [0, 0, 20]}},
            {"end": {"position": [0, 0, 40]}, "outOfTrack": "EndStop"}
          ],
          "branches": [{"name": "WrongTrack", "from": 1, "pieces": [
            {"end": {"position": [12, 0, 30], "euler": [0, 40, 0]}, "outOfTrack": "EndStop"}]}],
          "switch": {"piece": 1, "alternatives": ["main", "WrongTrack"]},
          "scenery": {"terrain": false}
        })");
        auto content = LevelContent::Parse(doc, "fork");
        EXPECT_TRUE(content);
        GameObject* root = LevelContentBuilder::Build(*content);
        EXPECT_TRUE(root);
        auto* lm = root->GetComponent<LevelManager>();
        mainTrack = lm->mainTrack.get();
        return lm->switchTrack.get();
    }
    static tt::Track* Piece(const std::string& name) {
        return GameObject::Find(name)->GetComponent<tt::Track>();
    }
    tt::Track* mainTrack = nullptr;
};

struct ForkCase {
    bool switched;
    // Name of the piece under the cart at the end; branch pieces are named after the branch plus
    // their index.
    const char* endsOn;
};

class LevelContentFork : public LevelContentRide, public ::testing::WithParamInterface<ForkCase> {};

TEST_P(LevelContentFork, CartTakesTheChosenRoute) {
    tt::TrackSwitcher* sw = BuildFork();
    ASSERT_TRUE(sw && mainTrack);
    Steps(1);
    tt::TrackCart* cart = Cart("Cart1", mainTrack, 0.2f, 8.0f);
    // Untouched, the switch stays on the first alternative, main; one Switch() moves it on to
    // WrongTrack.
    if (GetParam().switched) sw->Switch();
    // At the zones' target speed of 8, six seconds cover about 48 units: past the 40 of the shared
    // pieces, so the fork lies behind the cart, yet short of the main route's end at 80.
    SimSeconds(6.0f);
    ASSERT_TRUE(cart->CurrentTrack());
    EXPECT_EQ(cart->CurrentTrack()->gameObject()->name, GetParam().endsOn);
    // Rules out a cart that reached the right piece but was halted there.
    EXPECT_GT(Speed(cart), 1.0f) << "still rolling";
}

INSTANTIATE_TEST_SUITE_P(Routes, LevelContentFork,
                         ::testing::Values(ForkCase{false, "Track2"}, ForkCase{true, "WrongTrack0"}));

}  // namespace
