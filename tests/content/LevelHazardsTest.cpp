// Which placed hazards the content check calls dead, and what it reports of an autoplay log.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "content/LevelContent.h"
#include "content/LevelContentCheck.h"
#include "content/LevelHazards.h"

namespace {

// A flat ride: a long straight, a sharp right turn, a long straight home. Hazards are added per case.
nlohmann::json Ride() {
    // Each "end" is relative to the end of the piece before, so the straights run 60 + 120 m, the
    // turn goes 8 m ahead and 8 m right, and 120 + 60 m follow. The tests place hazards by index
    // in this list: piece 1 is the straight leading into the turn, piece 2 the turn itself, piece
    // 3 the straight out of it.
    return nlohmann::json::parse(R"({
      "pieces": [
        {"end": {"position": [0, 0, 60]}}, {"end": {"position": [0, 0, 120]}},
        {"end": {"position": [8, 0, 8], "euler": [0, 90, 0]}},
        {"end": {"position": [0, 0, 120]}}, {"end": {"position": [0, 0, 60]}, "outOfTrack": "EndStop"}
      ],
      "triggers": [{"name": "parkTrigger", "at": {"piece": 4, "t": 0.5}}]
    })");
}

// Nested pairs that start with a string become a JSON object, not an array, which is what lets
// Coupling add "params" by key afterwards.
nlohmann::json Trigger(const std::string& name, int piece, float t) {
    return {{"name", name}, {"at", {{"piece", piece}, {"t", t}}}};
}

// The coupling strength travels in the trigger's parameters. A pair on pieces 1 and 3 brackets the
// turn on piece 2, so the first one's strength is the one that meets the bend.
nlohmann::json Coupling(int piece, int strength) {
    auto t = Trigger("cartPhysicChanger", piece, 0.5f);
    t["params"] = {{"breakTorque", strength}};
    return t;
}

struct DeadCase {
    const char* what;
    // Appended in this order after the ride's own parkTrigger.
    std::vector<nlohmann::json> triggers;
    int theme, level;
    const char* says;  // part of the finding; empty: nothing is dead
};

// GoogleTest finds this through the argument's namespace, so it must stay beside DeadCase; without
// it a failing case is printed as raw bytes.
void PrintTo(const DeadCase& c, std::ostream* os) {
    *os << c.what;
}

class DeadHazard : public ::testing::TestWithParam<DeadCase> {};

// Every case that expects a finding puts the dead hazard on piece 1 and only its helpers (the
// brake lesson, the second coupling) on pieces 0 and 3. The fixed "piece 1" below therefore also
// proves that the right trigger of the two was blamed.
TEST_P(DeadHazard, IsFoundWithWhereAndWhy) {
    const DeadCase& c = GetParam();
    auto doc = Ride();
    for (const auto& t : c.triggers) doc["triggers"].push_back(t);
    auto content = LevelContent::Parse(doc, "level4n");
    ASSERT_TRUE(content);
    const auto dead = LevelHazards::Dead(*content, {{c.theme, c.level}});
    // The streamed dead.front() is evaluated only when the expectation fails, that is when the
    // list has an element, so an empty list is never read.
    if (std::string(c.says).empty()) {
        EXPECT_TRUE(dead.empty()) << dead.front();
        return;
    }
    // Must be an ASSERT: the lines after it index dead[0].
    ASSERT_EQ(dead.size(), 1u);
    EXPECT_NE(dead[0].find(c.says), std::string::npos) << dead[0];
    EXPECT_NE(dead[0].find("route \"main\" piece 1"), std::string::npos) << dead[0];
}

// clang-format off
const DeadCase kDead[] = {
    // what                                   triggers                                                  theme level says
    {"speed check in theme 1",                {Trigger("speedCheck", 1, 0.8f)},                          1, 4,  "which nothing refreshes, so it never reaches"},
    {"speed check in theme 3",                {Trigger("speedCheck", 1, 0.8f)},                          3, 4,  ""},
    {"speed check on theme 3's lesson level", {Trigger("speedCheck", 1, 0.8f)},                          3, 1,  ""},
    {"speed check after the brake lesson",    {Trigger("brakeTrigger", 0, 0.5f), Trigger("speedCheck", 1, 0.8f)}, 3, 4, "wrecks every train"},
    {"theme-1 check after the brake lesson",  {Trigger("brakeTrigger", 0, 0.5f), Trigger("speedCheck", 1, 0.8f)}, 1, 1, "wrecks every train"},
    {"left tilt under the gentle cap",        {Trigger("TiltLeft", 1, 0.8f)},                            1, 1,  ""},
    {"left tilt after the brake lesson",      {Trigger("brakeTrigger", 0, 0.5f), Trigger("TiltLeft", 1, 0.8f)}, 1, 1, "only from 50 m/s"},
    {"right tilt after the brake lesson",     {Trigger("brakeTrigger", 0, 0.5f), Trigger("TiltRight", 1, 0.8f)}, 1, 1, ""},
    {"weak coupling into the sharp turn",     {Coupling(1, 125), Coupling(3, 5000)},                     1, 4,  ""},
    {"coupling too strong for the turn",      {Coupling(1, 4000), Coupling(3, 5000)},                    1, 4,  "at full throttle the train pulls at most"},
    {"the train's own strength",              {Coupling(1, 5000)},                                       1, 4,  ""},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, DeadHazard, ::testing::ValuesIn(kDead),
                         [](const ::testing::TestParamInfo<DeadCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // index stands in for the descriptive text, which has spaces and
                             // apostrophes. Inserting a row renumbers the cases after it.
                             return "Case" + std::to_string(info.index);
                         });

// Eight triggers go in and five entries come out: the two couplings share one entry, and
// GyroEnable gets none.
TEST(LevelHazardsTest, ListsEachKindOnce) {
    auto doc = Ride();
    for (auto t :
         {Trigger("speedCheck", 1, 0.2f), Trigger("TiltLeft", 1, 0.4f), Trigger("TiltRight", 3, 0.2f),
          Coupling(1, 125), Coupling(3, 5000), Trigger("AiBrakeTrigger", 3, 0.5f),
          Trigger("station1", 3, 0.6f), Trigger("GyroEnable", 1, 0.1f)})
        doc["triggers"].push_back(t);
    auto content = LevelContent::Parse(doc, "level4n");
    ASSERT_TRUE(content);
    std::vector<std::string> kinds;
    for (const auto& h : LevelHazards::List(*content)) kinds.push_back(h.kind);
    // The whole vector is compared, so order counts as well: TiltRight on piece 3 is expected
    // before the coupling on piece 1, which is not the order along the ride.
    EXPECT_EQ(kinds,
              (std::vector<std::string>{"speedCheck", "TiltLeft", "TiltRight", "coupling", "AI cart"}));
}

// A bend's pull grows with the square of the speed and falls with the radius.
TEST(LevelHazardsTest, TheBoundGrowsWithSpeedAndTheTightnessOfTheBend) {
    auto content = LevelContent::Parse(Ride(), "level4n");
    ASSERT_TRUE(content);
    // Pieces 0 to 1 have no bend, so this is the load that remains without any bend term, even at
    // 70 m/s; the other two bounds are measured against it.
    const float straight = LevelHazards::CouplingLoadBound(*content, content->main, 0, 1, 70.0f);
    const float slow = LevelHazards::CouplingLoadBound(*content, content->main, 1, 3, 20.0f);
    const float fast = LevelHazards::CouplingLoadBound(*content, content->main, 1, 3, 40.0f);
    EXPECT_LT(straight, slow);
    // Doubling the speed from 20 to 40 m/s must multiply the bend's share by (40 / 20)² = 4. The
    // straight load is subtracted on both sides because it does not grow with the bend.
    EXPECT_NEAR(fast - straight, 4.0f * (slow - straight), 1.0f);
    EXPECT_TRUE(std::isinf(LevelHazards::TightestRadius(content->main.pieces[1])));
    // A quarter circle 8 m ahead and 8 m right would have a radius of exactly 8 m, so the curve
    // must be tighter than that somewhere.
    EXPECT_LT(LevelHazards::TightestRadius(content->main.pieces[2]), 8.0f);
}

// The prose line and the broken JSON line must be skipped without losing their neighbours. For
// level 2 of theme 1 the careful success replaces the careful crash before it, while the later
// throttle crash leaves it alone.
TEST(AutoplayLogTest, TheLastCarefulLineOfEachLevelCounts) {
    std::istringstream log(R"(Autoplay on a fresh store
{"theme":1,"level":2,"result":"failed","cause":"crash","policy":"careful"}
{"theme":1,"level":2,"result":"complete","policy":"careful","stats":{"time_s":66.0}}
{"theme":1,"level":2,"result":"failed","cause":"crash","policy":"throttle"}
{"theme":1,"level":6,"result":"complete","stats":{"time_s":90.0}}
{"theme":2,"level":9,"result":"failed","cause":"timeout","policy":"careful"}
{"theme": broken
)");
    const auto runs = LevelContentCheck::CarefulRuns(log);
    ASSERT_EQ(runs.size(), 3u);
    struct Case {
        int theme, level;
        const char* says;
    };
    // Level 6 of theme 1 is held to 3:00; a line without a policy came from the default, careful driver.
    const Case cases[] = {{1, 2, "careful spare 56 % (level 2 of theme 1: 66.0 of 150 s)"},
                          {1, 6, "careful spare 50 % (level 6 of theme 1: 90.0 of 180 s)"},
                          {2, 9, "careful failed (timeout) on level 9 of theme 2"}};
    // The spare share is the unused part of the time limit: (150 - 66) / 150 = 56 % and (180 - 90)
    // / 180 = 50 %. A failed run gives its cause instead.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        // Runs are keyed by theme and level; the check on the next line keeps a missing key from
        // being dereferenced.
        auto it = runs.find({c.theme, c.level});
        ASSERT_NE(it, runs.end());
        EXPECT_EQ(LevelContentCheck::CarefulSummary(c.theme, c.level, it->second), c.says);
    }
}

}  // namespace
