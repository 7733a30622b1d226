// A level is a function of its content, the seed and its inputs: the same line whatever ran before it in
// the process, and the same in a window as headless at the same frame time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/AutoplayLines.h"
#include "support/Process.h"
#include "support/XvfbServer.h"

namespace {

std::string FreshDir(const std::string& tag) {
    auto dir = std::filesystem::temp_directory_path() /
               ("coaster-runctx-" + tag + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    return dir.string();
}

// The run's lines without the purse, which adds up over the levels played before by design.
std::vector<nlohmann::json> Play(const std::vector<std::string>& extra, const std::string& tag) {
    const std::string dir = FreshDir(tag);
    std::vector<std::string> args = {COASTER_BINARY, "--autoplay", "--seed", "7", "--data-dir", dir};
    args.insert(args.end(), extra.begin(), extra.end());
    auto r = RunProcess(args);
    std::filesystem::remove_all(dir);
    auto lines = AutoplayJsonLines(r.output);
    for (auto& l : lines) l.erase("totalMoney");
    return lines;
}

}  // namespace

TEST(RunContext, ALevelPlaysTheSameAloneAndAfterOtherLevels) {
    struct Case {
        const char* theme;
        const char* levels;  // played in one process, in this order
    };
    for (Case c : {Case{"1", "1-10"}, Case{"2", "4,1,2"}, Case{"3", "3,1"}}) {
        auto chain = Play({"--headless", "--theme", c.theme, "--level", c.levels}, "chain");
        ASSERT_FALSE(chain.empty()) << c.theme << " " << c.levels;
        for (const auto& line : chain) {
            const std::string level = std::to_string(line["level"].get<int>());
            auto alone = Play({"--headless", "--theme", c.theme, "--level", level}, "alone");
            ASSERT_EQ(alone.size(), 1u) << c.theme << "-" << level;
            EXPECT_EQ(alone[0], line) << "theme " << c.theme << " level " << level << " inside --level "
                                      << c.levels;
        }
    }
}

TEST(RunContext, TheSeedDecidesAndTheSameSeedRepeats) {
    auto a = Play({"--headless", "--theme", "1", "--level", "2,3"}, "seed-a");
    auto b = Play({"--headless", "--theme", "1", "--level", "2,3"}, "seed-b");
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a, b);
}

// Drawing changes nothing that is simulated: a crash (physics, riders, particles, wheels) ends at the
// same moment with and without a window.
TEST(RunContext, AWindowedRunMatchesTheHeadlessOneAtTheSameFrameTime) {
    XvfbServer xvfb;
    if (!xvfb.Start()) GTEST_SKIP() << "Xvfb is not installed or did not start: no display for the windowed run";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::vector<std::string> level = {"--theme", "1", "--level", "2", "--policy", "throttle",
                                            "--frame-time", "0.0166666667", "--width", "160", "--height", "90"};
    std::vector<std::string> windowed = level, headless = level;
    headless.push_back("--headless");
    auto w = Play(windowed, "window");
    auto h = Play(headless, "headless");
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(h.size(), 1u);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(h[0]["result"], "failed");
    EXPECT_EQ(w[0], h[0]);
}
