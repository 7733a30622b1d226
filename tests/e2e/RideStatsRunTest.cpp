/*
 * Plays two levels of theme 1 headless in one process and checks the ride figures in the JSON line
 * each level prints. The loop holds both rides to the same broad bounds; the second line is then
 * held to the stronger forces and heights of a loop and a climbing helix. The data folder is wiped
 * before the run and removed after it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "support/AutoplayLines.h"
#include "support/Process.h"

namespace {

std::string TempDataDir(const std::string& tag) {
    auto dir = std::filesystem::temp_directory_path() / ("coaster-ridestats-" + tag + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    return dir.string();
}

}  // namespace

// Theme 1 level 3 has a loop, a roll and a climbing helix: its figures show them, and they follow the track.
TEST(RideStatsRun, AutoplayLinesCarryTheRideFigures) {
    const auto dir = TempDataDir("t1l3");
    const auto r = RunProcess({COASTER_BINARY, "--headless", "--autoplay", "--theme", "1", "--level", "2,3",
                               "--data-dir", dir});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto lines = AutoplayJsonLines(r.output);
    // Stops the test here on any other count, because the loop indexes trackLength, which has two
    // entries, with the same i.
    ASSERT_EQ(lines.size(), 2u) << r.output;
    const double trackLength[] = {1450, 1511};  // m, as the content check measures the two rides
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        ASSERT_TRUE(line.contains("stats")) << line.dump();
        const auto& s = line["stats"];
        EXPECT_TRUE(s["completed"].get<bool>());
        EXPECT_GT(s["max_speed_kmh"].get<double>(), 30.0);
        // The tolerance scales with the track: for 1511 m it is about 227 m, so 1285 to 1737 m
        // passes.
        EXPECT_NEAR(s["length_m"].get<double>(), trackLength[i], 0.15 * trackLength[i]) << line.dump();
        EXPECT_GT(s["time_s"].get<double>(), 10.0);
        EXPECT_LT(s["time_s"].get<double>(), line["game_seconds"].get<double>())
            << "the ride starts after the level's opening";
        EXPECT_GE(s["max_vertical_g"].get<double>(), 1.0);
        EXPECT_LE(s["min_vertical_g"].get<double>(), 1.0);
    }
    const auto& loop = lines[1]["stats"];
    EXPECT_GT(loop["max_vertical_g"].get<double>(), 2.5) << "the bottom of the loop presses riders down";
    EXPECT_GT(loop["max_height_m"].get<double>(), 10.0) << "the climbing helix";
    EXPECT_GT(loop["drop_m"].get<double>(), 10.0);
    std::filesystem::remove_all(dir);
}
