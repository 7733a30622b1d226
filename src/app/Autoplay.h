#pragma once
// The autoplay driver: plays levels the way a player would and reports each result as one JSON line.
//
// It sets the level up as a level tile does ("SelectTheme", "selectedLevel", the theme screen's level
// number), goes through "Loading" into the level and from then on acts only through the player's inputs
// (the accelerator, brake and switch buttons, the lesson and popup buttons, tilt). The app calls Frame()
// once after every Engine::Frame until done(). In a windowed run (to watch) the driver's inputs are fed
// between frames next to the mouse and keyboard.
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

enum class AutoplayPolicyKind {
    Careful,   // tries to win: cruises, slows for speed checks, tilts, answers lessons, takes the right track
    Throttle,  // only ever holds the accelerator
    Idle,      // touches nothing
};

struct AutoplayOptions {
    int theme = 1;            // 1..3
    std::vector<int> levels;  // 1..10 each, played in order ("--level 1-3,7")
    AutoplayPolicyKind policy = AutoplayPolicyKind::Careful;
    float graceSeconds = 60.0f;    // game s past the level's time limit before a level counts as stuck
    int frozenFrameLimit = 10000;  // frames of frozen game time before a level counts as stuck
    int loadFrameLimit = 600;      // frames the level scene may take to appear after "Loading"
    std::ostream* out = nullptr;   // where the JSON lines go; none: standard output
};

// What one level came to.
struct AutoplayResult {
    int theme = 0;
    int level = 0;
    std::string result;        // "complete", "failed" or "stuck"
    double gameSeconds = 0.0;  // game time from the level scene's load to its result
    int reward = 0;            // coins the level paid (0 unless complete)
    int totalMoney = 0;        // the balance when the result was known
    std::string cause;         // empty when the game does not know
};

// {"theme":T,"level":L,"result":...,"game_seconds":...,"reward":...,"totalMoney":...[,"cause":...]}
std::string AutoplayJsonLine(const AutoplayResult& r);

// Levels from a list of numbers and ascending ranges: "4", "1,3,5-7", "1-10". Appends to `out`; returns
// what is wrong with the text, or none.
std::optional<std::string> ParseLevelList(const std::string& text, std::vector<int>& out);

// Adds --theme, --level (numbers and ranges) and --policy to the app's command line.
void AddAutoplayOptions(CLI::App& app, AutoplayOptions& options);
// What is wrong with the options for an autoplay run, or none.
std::optional<std::string> ValidateAutoplayOptions(const AutoplayOptions& options);
// Parses just the autoplay flags (args without the program name). Returns -1 on success, else 2 with
// `error` set.
int ParseAutoplayArguments(const std::vector<std::string>& args, AutoplayOptions& options,
                           std::string* error);

class AutoplayPolicy;
class ScriptedInputBackend;

class AutoplayDriver {
public:
    explicit AutoplayDriver(AutoplayOptions options);
    ~AutoplayDriver();
    AutoplayDriver(const AutoplayDriver&) = delete;
    AutoplayDriver& operator=(const AutoplayDriver&) = delete;

    // One step of the driver; call after each engine frame.
    void Frame();
    [[nodiscard]] bool done() const { return phase_ == Phase::Done; }
    // 0 when every level played completed, 3 when one failed or got stuck.
    [[nodiscard]] int exitCode() const;
    const std::vector<AutoplayResult>& results() const { return results_; }

    static constexpr int kExitAllComplete = 0;
    static constexpr int kExitBadArguments = 2;
    static constexpr int kExitNotAllComplete = 3;

private:
    // Setup: as a level tile does. Continue: tapping the level complete screen's continue button.
    enum class Phase { Setup, Continue, Loading, Playing, Done };

    void SetUpLevel();
    void TapContinue();
    void WatchLoading();
    void WatchLevel();
    void Report(const std::string& result, int reward, const std::string& cause);
    void NoteCause();
    int currentLevel() const { return options_.levels[index_]; }
    // The inputs the policies queue: the headless run's scripted backend, or the driver's own.
    ScriptedInputBackend* Scripted();

    AutoplayOptions options_;
    Phase phase_ = Phase::Setup;
    size_t index_ = 0;
    std::string levelScene_;
    int framesInPhase_ = 0;
    double levelStart_ = 0.0;  // game time when the level scene appeared
    double lastGameTime_ = 0.0;
    int frozenFrames_ = 0;
    float timeLimit_ = 0.0f;  // s, read from the level's timer once it is set
    bool leftLevel_ = false;  // the level scene has been replaced
    bool continued_ = false;  // the level being loaded was reached through the continue button
    std::string cause_;
    std::unique_ptr<AutoplayPolicy> policy_;
    std::unique_ptr<ScriptedInputBackend> ownInput_;
    std::vector<AutoplayResult> results_;
};
