#pragma once
// The autoplay driver: plays levels the way a player would and reports each result as one JSON line.
//
// It sets the level up as a level tile does ("SelectTheme", "selectedLevel", the theme screen's level
// number), goes through "Loading" into the level and from then on acts only through the player's inputs
// (the accelerator, brake and switch buttons, the lesson and popup buttons, tilt). With fromMenu it
// writes nothing itself: it reaches each level from the splash through the menus by taps (Play, the
// theme, the level tile, the coaster's continue, the intro's skip). The app calls Frame()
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
    Untilted,  // as careful, but leaves the tilt to the player: the device's sensor or the tilt keys
};

// The policy's name on the command line and in the JSON lines: "careful", "throttle", "idle", "untilted".
const char* AutoplayPolicyName(AutoplayPolicyKind kind);

struct AutoplayOptions {
    int theme = 1;            // 1..3
    std::vector<int> levels;  // 1..10 each, played in order ("--level 1-3,7")
    AutoplayPolicyKind policy = AutoplayPolicyKind::Careful;
    float graceSeconds = 60.0f;       // game s past the level's time limit before a level counts as stuck
    int frozenFrameLimit = 10000;     // frames of frozen game time before a level counts as stuck
    int loadFrameLimit = 600;         // frames the level scene may take to appear after "Loading"
    bool fromMenu = false;            // reach each level through the menus by taps, from the first scene on
    float menuSecondsLimit = 120.0f;  // real s the menus may take to lead into a level
    std::ostream* out = nullptr;      // where the JSON lines go; none: standard output
};

// What one level came to.
struct AutoplayResult {
    int theme = 0;
    int level = 0;
    std::string result;        // "complete", "failed", "stuck" or "locked"
    double gameSeconds = 0.0;  // game time from the level scene's load to its result
    int reward = 0;            // coins the level paid (0 unless complete)
    int totalMoney = 0;        // the balance when the result was known
    std::string cause;         // empty when the game does not know
    std::string problem;       // with cause "content": what was wrong with the level's file
    std::string statsJson;     // the ride's figures as one JSON object, empty when none were recorded
    std::string policy;        // the driver that played: "careful", "throttle", ...; empty: not told
    std::string reason;        // a failure as the failed screen words it ("The train came apart"), if known
};

// {"theme":T,"level":L,"result":...,"game_seconds":...,"reward":...,"totalMoney":...[,"cause":...][,"stats":{...}]}
std::string AutoplayJsonLine(const AutoplayResult& r);

// Levels from a list of numbers and ascending ranges: "4", "1,3,5-7", "1-10", each 1..kLevelsPerTheme,
// at most kMaxListedLevels in all. Appends to `out`; returns what is wrong with the text, or none.
inline constexpr int kLevelsPerTheme = 10;
inline constexpr size_t kMaxListedLevels = 1000;
inline constexpr size_t kMaxLevelListText = 8192;  // characters
std::optional<std::string> ParseLevelList(const std::string& text, std::vector<int>& out);

// Adds --theme, --level (numbers and ranges), --policy and --from-menu to the app's command line.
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
    // Menus: tapping through the menus to the level's tile (fromMenu).
    enum class Phase { Setup, Continue, Loading, Menus, Playing, Done };

    void SetUpLevel();
    void BeginPlaying();
    // The menu route (Autoplay.Menus.cpp).
    void StartMenuRoute();
    void RouteThroughMenus();
    void RouteInLevelSelection(ScriptedInputBackend& input);
    void LeaveLevel(ScriptedInputBackend& input);
    // Taps the named control once it has stood still on screen for a few frames, and again now and
    // then while it is still there (a tap the screen was not ready for). True when it tapped.
    bool TapWhenSettled(ScriptedInputBackend& input, const std::string& name);
    // Answers a dialog standing over the screen (consent, rating, update, a full-screen ad); true if one is up.
    bool AnswerDialog(ScriptedInputBackend& input);
    void TapContinue();
    void WatchLoading();
    void WatchLevel();
    void Report(const std::string& result, int reward, const std::string& cause,
                const std::string& problem = {});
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
    // Menu route state.
    std::string routeScene_;       // the scene the route last saw
    int sceneFrames_ = 0;          // frames since the route saw routeScene_ appear
    std::string routePanel_;       // the level selection panel last seen
    int panelFrames_ = 0;          // frames since it was shown
    bool tappedTile_ = false;      // the level's tile was tapped on this route
    float routeSeconds_ = 0.0f;    // real time spent on this route
    float inLevelSeconds_ = 0.0f;  // real time spent trying to leave a level scene
    std::string settleName_;       // the control TapWhenSettled watches
    float settleX_ = -1.0f, settleY_ = -1.0f;
    int settleFrames_ = 0;
    int sinceTap_ = 0;
    std::string cause_;
    std::unique_ptr<AutoplayPolicy> policy_;
    std::unique_ptr<ScriptedInputBackend> ownInput_;
    std::vector<AutoplayResult> results_;
};
