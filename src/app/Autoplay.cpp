/*
 * Plays a list of levels in order as a state machine stepped by Frame(), and turns the end of a
 * level into an AutoplayResult and a JSON line. SetUpLevel loads a level and WatchLoading waits
 * for its scene, or the menu route gets there by taps; both then go through BeginPlaying to
 * WatchLevel, which lets the policy act until a result scene, a content problem or a limit ends
 * the level. Report closes the level, advances index_ and picks the next phase. The phases share
 * framesInPhase_, which must be zeroed on a phase change because the load, continue and timer
 * checks count from it. The functions before the driver fill and check AutoplayOptions, and the
 * driver indexes by theme and level without checking again.
 */
#include "app/Autoplay.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string_view>

#include "app/AutoplayPolicy.h"
#include "level/FailCause.h"
#include "level/CoinBalance.h"
#include "level/CrashPopupHandler.h"
#include "level/GameManager.h"
#include "level/MarlowindLevelComplete.h"
#include "level/MarlowindLevelFailed.h"
#include "level/MarlowindTimer.h"
#include "level/PrefKeys.h"
#include "level/RideStats.h"
#include "level/ThemeLevel.h"
#include "menus/MarlowindLoading.h"
#include "platform/core/Core.h"
#include "platform/input/InputModule.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

constexpr float kDefaultLimit = 6 * 60 + 30;  // s; what the timer gives a level it has no limit for
constexpr const char* kContinueButton = "continueBtn";
constexpr int kContinueTapInterval = 30;  // frames between taps on continue

// Tolerates a missing banner or object, and counts a banner under an inactive parent as not shown.
bool Shown(const Ref<CrashPopupHandler>& banner) {
    return banner && banner->gameObject() && banner->gameObject()->activeInHierarchy();
}

}  // namespace

const char* AutoplayPolicyName(AutoplayPolicyKind kind) {
    switch (kind) {
        case AutoplayPolicyKind::Throttle:
            return "throttle";
        case AutoplayPolicyKind::Idle:
            return "idle";
        case AutoplayPolicyKind::Untilted:
            return "untilted";
        case AutoplayPolicyKind::Careful:
            // Careful shares the return after the switch, which also covers a value outside the
            // enum. There is no default case, so a compiler can warn when a new policy is not
            // named here.
            break;
    }
    return "careful";
}

std::string AutoplayJsonLine(const AutoplayResult& r) {
    // The ordered type keeps keys in insertion order, so the order of these assignments is the
    // order in the line.
    nlohmann::ordered_json j;
    j["theme"] = r.theme;
    j["level"] = r.level;
    j["result"] = r.result;
    // Rounded to hundredths: 83.4567 becomes 8345.67, then 8346, then 83.46.
    j["game_seconds"] = std::round(r.gameSeconds * 100.0) / 100.0;
    j["reward"] = r.reward;
    j["totalMoney"] = r.totalMoney;
    // From here on an empty string leaves its key out, so readers of the line must treat these
    // keys as optional.
    if (!r.cause.empty()) j["cause"] = r.cause;
    if (!r.reason.empty()) j["reason"] = r.reason;
    if (!r.problem.empty()) j["problem"] = r.problem;
    if (!r.policy.empty()) j["policy"] = r.policy;
    // Parsed first so that the figures nest as an object instead of appearing as one quoted
    // string.
    if (!r.statsJson.empty()) j["stats"] = nlohmann::ordered_json::parse(r.statsJson, nullptr, false);
    // The problem quotes a level file, which may hold anything: never fail the report over its bytes.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Works in two passes: the text becomes spans, then the spans become levels. "1,3,5-7" gives
// {1,1}, {3,3}, {5,7} with a count of 5, then appends 1, 3, 5, 6, 7. Any error returns before the
// second pass, so `out` is untouched on failure. Duplicates and descending order between items are
// kept as written.
std::optional<std::string> ParseLevelList(const std::string& text, std::vector<int>& out) {
    // Every number is checked against the theme's levels and the list's length is counted before
    // anything is expanded, so a huge list or range is refused without building it.
    auto number = [](std::string_view s, int& n) {
        // Two digits at most keeps n at 99 or below, so the sum cannot overflow. "07" passes as 7;
        // "0" and "11" fail the range test.
        if (s.empty() || s.size() > 2 || s.find_first_not_of("0123456789") != std::string_view::npos) return false;
        n = 0;
        for (char c : s) n = n * 10 + (c - '0');
        return n >= 1 && n <= kLevelsPerTheme;
    };
    if (text.empty()) return "--level needs at least one level";
    if (text.size() > kMaxLevelListText)
        return "--level: the list is longer than " + std::to_string(kMaxLevelListText) + " characters";
    struct Span {
        int first, last;
    };
    std::vector<Span> spans;
    size_t count = 0;
    size_t begin = 0;
    // The <= matters for a trailing comma: with "1," begin reaches 2, the text's size, and the
    // empty last item is refused. Without one, begin ends at size + 1 and the loop stops.
    while (begin <= text.size()) {
        const size_t comma = std::min(text.find(',', begin), text.size());
        const std::string_view item = std::string_view(text).substr(begin, comma - begin);
        // Splits at the first dash, so "1-3-5" leaves "3-5" as its second number and is refused,
        // as is "-3" with its empty first one.
        const size_t dash = item.find('-');
        int first = 0, last = 0;
        // An item can be nearly as long as the whole text, so messages quote only its first 16
        // characters.
        const std::string shown(item.substr(0, 16));
        if (dash == std::string::npos) {
            if (!number(item, first))
                return "--level: \"" + shown + "\" is not a level of a theme (1.." +
                       std::to_string(kLevelsPerTheme) + ")";
            last = first;
        } else if (!number(item.substr(0, dash), first) || !number(item.substr(dash + 1), last) ||
                   last < first) {
            return "--level: \"" + shown + "\" is not a range of levels such as 1-10";
        }
        // last is at least first here, so the cast never sees a negative number. Checking the
        // count before storing the span also bounds the number of spans.
        count += static_cast<size_t>(last - first + 1);
        if (count > kMaxListedLevels)
            return "--level: more than " + std::to_string(kMaxListedLevels) + " levels listed";
        spans.push_back({first, last});
        begin = comma + 1;
    }
    out.reserve(out.size() + count);
    for (const Span& span : spans)
        for (int l = span.first; l <= span.last; ++l) out.push_back(l);
    return std::nullopt;
}

void AddAutoplayOptions(CLI::App& app, AutoplayOptions& o) {
    app.add_option("--theme", o.theme, "Autoplay: the theme to play (1, 2 or 3)")->type_name("T");
    app.add_option_function<std::string>(
           "--level",
           [&o](const std::string& text) {
               // ParseLevelList appends, so it fills a fresh vector; o.levels is then replaced
               // whole, and only by a valid list. The ValidationError is a CLI::ParseError, which
               // ParseAutoplayArguments catches.
               std::vector<int> levels;
               if (auto problem = ParseLevelList(text, levels)) throw CLI::ValidationError(*problem);
               o.levels = std::move(levels);
           },
           "Autoplay: the levels to play, in order (1..10): numbers and ranges, \"1,3,5-7\" or \"1-10\"")
        ->type_name("L[-L][,...]");
    // These names must stay in step with AutoplayPolicyName, which writes them to the JSON lines.
    const std::map<std::string, AutoplayPolicyKind> policies = {{"careful", AutoplayPolicyKind::Careful},
                                                                {"throttle", AutoplayPolicyKind::Throttle},
                                                                {"idle", AutoplayPolicyKind::Idle},
                                                                {"untilted", AutoplayPolicyKind::Untilted}};
    app.add_option("--policy", o.policy,
                   "Autoplay: careful (tries to win), throttle (only accelerates), idle, untilted (careful, "
                   "but the player tilts)")
        ->type_name("NAME")
        ->transform(CLI::CheckedTransformer(policies, CLI::ignore_case));
    app.add_flag("--from-menu", o.fromMenu,
                 "Autoplay: start at the splash and reach each level through the menus by taps, as a player");
}

// Covers what the flags alone let through: a theme out of range, or no --level at all. The menu
// route indexes its theme tables with theme - 1, so a theme outside 1..3 must not reach the
// driver.
std::optional<std::string> ValidateAutoplayOptions(const AutoplayOptions& o) {
    if (o.theme < 1 || o.theme > 3) return "--theme must be 1, 2 or 3";
    if (o.levels.empty()) return "--level needs at least one level";
    // Levels from ParseLevelList already fit; this also covers options filled in by code. The 10
    // must match kLevelsPerTheme.
    for (int l : o.levels)
        if (l < 1 || l > 10) return "--level " + std::to_string(l) + " is not a level of a theme (1..10)";
    return std::nullopt;
}

// On failure the options may already be partly filled, so a caller should not use them. The
// success value is -1 because 0, 2 and 3 are exit codes of the driver.
int ParseAutoplayArguments(const std::vector<std::string>& args, AutoplayOptions& o, std::string* error) {
    CLI::App app{"autoplay"};
    AddAutoplayOptions(app, o);
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        if (error) *error = e.what();
        return AutoplayDriver::kExitBadArguments;
    }
    if (auto problem = ValidateAutoplayOptions(o)) {
        if (error) *error = *problem;
        return AutoplayDriver::kExitBadArguments;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------------

AutoplayDriver::AutoplayDriver(AutoplayOptions options)
    : options_(std::move(options)), policy_(AutoplayPolicy::Create(options_.policy)) {
    // With no levels the driver is done at once, since currentLevel() indexes the list without a
    // check.
    if (options_.levels.empty())
        phase_ = Phase::Done;
    else if (options_.fromMenu)
        StartMenuRoute();
}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs the full types.
AutoplayDriver::~AutoplayDriver() = default;

// The size test makes a run that stopped early count as not complete: two completed levels out of
// three give 3. An empty list gives 0.
int AutoplayDriver::exitCode() const {
    for (const auto& r : results_)
        if (r.result != "complete") return kExitNotAllComplete;
    return results_.size() == options_.levels.size() ? kExitAllComplete : kExitNotAllComplete;
}

// Returns null while there is no InputModule, so callers must check. The module's own scripted
// backend is preferred over the driver's.
ScriptedInputBackend* AutoplayDriver::Scripted() {
    InputModule* m = InputModule::Get();
    if (!m) return nullptr;
    if (ScriptedInputBackend* s = m->scripted()) return s;
    // A windowed run reads the player's devices; the driver's own inputs join them between frames.
    if (!ownInput_) ownInput_ = std::make_unique<ScriptedInputBackend>();
    return ownInput_.get();
}

// The counter goes up before the phase's step, so a step sees 1 on the first frame after a reset.
void AutoplayDriver::Frame() {
    ++framesInPhase_;
    switch (phase_) {
        case Phase::Setup:
            SetUpLevel();
            break;
        case Phase::Continue:
            TapContinue();
            break;
        case Phase::Loading:
            WatchLoading();
            break;
        case Phase::Menus:
            RouteThroughMenus();
            break;
        case Phase::Playing:
            WatchLevel();
            break;
        case Phase::Done:
            break;
    }
    // Polled after the step, so that inputs queued in this frame are handed on before the next
    // engine frame. Only the driver's own backend is polled here.
    if (ownInput_)
        if (InputModule* m = InputModule::Get()) ownInput_->Poll(*m);
}

// Also the fallback when the continue button does not lead to the wanted level.
void AutoplayDriver::SetUpLevel() {
    if (options_.fromMenu) {
        StartMenuRoute();
        return;
    }
    // As a level tile does: the theme and level keys and the theme screen's number, then the loading
    // screen with the theme's level scene.
    const int theme = options_.theme, level = currentLevel();
    PlayerPrefs::SetInt(PrefKeys::SelectTheme, theme);
    PlayerPrefs::SetInt(PrefKeys::selectedLevel, level);
    // A problem left from an earlier level would make WatchLevel report this one as failed.
    GameManager::contentProblem.clear();
    ThemeLevel::Set(theme, level);
    levelScene_ = ThemeLevel::Scene(theme);
    MarlowindLoading::nextlevel = levelScene_;
    Time::timeScale = 1.0f;  // a level left stuck in a lesson must not freeze the next one
    SceneManager::LoadScene("Loading");
    phase_ = Phase::Loading;
    framesInPhase_ = 0;
    // Cleared so that WatchLoading skips its checks on the continue button and cannot send this
    // load back here.
    continued_ = false;
}

void AutoplayDriver::TapContinue() {
    // The screen takes taps on continue only after a while; keep tapping until it leads on.
    if (SceneManager::GetActiveScene().name != "LevelComplete") {
        levelScene_ = ThemeLevel::Scene(options_.theme);
        phase_ = Phase::Loading;
        framesInPhase_ = 0;
        continued_ = true;
        return;
    }
    if (ScriptedInputBackend* input = Scripted()) {
        if (AnswerDialog(*input)) return;
        // Taps on frames 30, 60, 90 and so on, counted from the moment the previous level was
        // reported.
        if (framesInPhase_ % kContinueTapInterval == 0) input->Tap(kContinueButton);
    }
    if (framesInPhase_ > options_.loadFrameLimit) SetUpLevel();  // a screen that never leads on
}

void AutoplayDriver::WatchLoading() {
    const std::string scene = SceneManager::GetActiveScene().name;
    if (continued_ && scene != levelScene_ && scene != "Loading" && scene != "LevelComplete") {
        // Continue led elsewhere (the park while it is unfinished): go on to the level as its tile would.
        SetUpLevel();
        return;
    }
    if (scene == levelScene_) {
        // All levels of a theme share one scene, so the scene's name cannot tell which level came
        // up; the stored level number can.
        if (continued_ && PlayerPrefs::GetInt(PrefKeys::selectedLevel) != currentLevel()) {
            SetUpLevel();  // continue brought up another level than the next one listed
            return;
        }
        BeginPlaying();
        return;
    }
    if (framesInPhase_ > options_.loadFrameLimit) Report("stuck", 0, "the level scene did not load");
}

// Entered from both WatchLoading and the menu route. It resets what the previous level left
// behind; a timeLimit_ of 0 means not read yet.
void AutoplayDriver::BeginPlaying() {
    phase_ = Phase::Playing;
    framesInPhase_ = 0;
    levelStart_ = lastGameTime_ = Time::time;
    frozenFrames_ = 0;
    timeLimit_ = 0.0f;
    leftLevel_ = false;
    cause_.clear();
    policy_->BeginLevel(options_.theme, currentLevel());
}

// Runs on each frame spent in the level scene, because the cause is reported only after the scene
// has changed to LevelFailed. A visible popup overrides an earlier cause, while "off track" fills
// in only when nothing else was seen.
void AutoplayDriver::NoteCause() {
    GameManager* gm = GameManager::_instance;
    if (!gm) return;
    if (Shown(gm->timeoutpopup))
        cause_ = "timeout";
    else if (Shown(gm->crashPopupHandler))
        cause_ = "crash";
    else if (gm->isLevelFailed && cause_.empty())
        cause_ = "off track";
}

void AutoplayDriver::WatchLevel() {
    const std::string scene = SceneManager::GetActiveScene().name;
    if (scene == "LevelComplete") {
        // Until the screen's instance exists nothing is reported, and the next frame looks again.
        if (MarlowindLevelComplete::Instance) Report("complete", GameManager::levelScore, "");
        return;
    }
    if (scene == "LevelFailed") {
        if (MarlowindLevelFailed::instance) Report("failed", 0, cause_);
        return;
    }
    // Has to come before the scene test below, which would report the same return to the menu as
    // "stuck".
    if (!GameManager::contentProblem.empty()) {
        // The level scene found no content to play and is leaving for the menu: that is no result of play.
        const std::string problem = GameManager::contentProblem;
        std::cerr << "coaster: autoplay: level " << currentLevel() << " of theme " << options_.theme << ": "
                  << problem << "\n";
        Report("failed", 0, "content", problem);
        return;
    }
    if (scene != levelScene_) {
        // The theme's last level parks into the menu through the loading screen, paying nothing; any
        // other level that goes back to the menu could not be played.
        if ((scene == "Loading" && MarlowindLoading::nextlevel == "Menu") || scene == "Menu") {
            // Level 10 ending this way is complete with reward 0; level 9 is stuck.
            if (currentLevel() >= 10)
                Report("complete", 0, "");
            else
                Report("stuck", 0, "the level went back to the menu");
        } else if (!leftLevel_)
            leftLevel_ = true;  // passing through; the result scene decides
        return;
    }

    NoteCause();
    // Tried each frame until a limit is found, then kept, so later changes to the timer do not
    // move it. Minutes 2 and Seconds 30 give 150 s. If the timer still shows nothing on the 11th
    // frame, the default of 390 s is taken.
    if (timeLimit_ <= 0.0f) {
        GameManager* gm = GameManager::_instance;
        MarlowindTimer* timer = gm && gm->timer ? gm->timer->GetComponent<MarlowindTimer>() : nullptr;
        if (timer && (timer->Minutes > 0 || timer->Seconds > 0))
            timeLimit_ = timer->Minutes * 60 + timer->Seconds;
        else if (framesInPhase_ > 10)
            timeLimit_ = kDefaultLimit;
    }
    const double now = Time::time;
    // Counts consecutive frames without progress, and any advance of game time resets it. The
    // limit further down is measured in game time, so it could never fire while time stands still.
    frozenFrames_ = now > lastGameTime_ ? 0 : frozenFrames_ + 1;
    lastGameTime_ = now;
    if (frozenFrames_ >= options_.frozenFrameLimit) {
        Report("stuck", 0, "time stayed frozen");
        return;
    }
    const float limit = timeLimit_ > 0.0f ? timeLimit_ : kDefaultLimit;
    // With a 150 s limit and the default grace of 60 s, the level counts as stuck once more than
    // 210 s of game time have passed.
    if (now - levelStart_ > limit + options_.graceSeconds) {
        Report("stuck", 0, "no result within the time limit");
        return;
    }
    if (ScriptedInputBackend* input = Scripted()) policy_->Act(*input);
}

// Must run once per level, since it moves index_ on. It also serves levels that never began, such
// as a locked one or a load that timed out.
void AutoplayDriver::Report(const std::string& result, int reward, const std::string& cause,
                            const std::string& problem) {
    // EndLevel can therefore come without a BeginLevel for this level, and its argument is null
    // when there is no InputModule.
    policy_->EndLevel(Scripted());
    AutoplayResult r;
    r.theme = options_.theme;
    r.level = currentLevel();
    r.result = result;
    // Outside Playing, levelStart_ does not belong to this level, so the time is given as 0.
    r.gameSeconds = phase_ == Phase::Playing ? Time::time - levelStart_ : 0.0;
    r.reward = reward;
    r.totalMoney = CoinBalance::Get();
    r.cause = cause;
    r.policy = AutoplayPolicyName(options_.policy);
    if (result == "failed" && GameManager::failCause != FailCause::None)
        r.reason = std::string(FailCauseText(GameManager::failCause));
    // The ride's figures when the level's recorder finished this level's ride.
    if (const auto& ride = RideStatsRecorder::Finished(); ride && ride->theme == r.theme && ride->level == r.level)
        r.statsJson = ride->stats.ToJson();
    // Without this, a list such as "4,4" could attach the first ride's figures to the second
    // result, as theme and level match.
    RideStatsRecorder::ClearFinished();
    r.problem = problem;
    results_.push_back(r);
    std::ostream& out = options_.out ? *options_.out : std::cout;
    // endl flushes, so whoever reads the output gets the line as soon as the level ends.
    out << AutoplayJsonLine(r) << std::endl;

    // Taken before index_ moves, for the comparison with the next level below.
    const int played = currentLevel();
    ++index_;
    framesInPhase_ = 0;
    // At Done index_ equals the list's size and currentLevel() is no longer valid, which is why
    // the condition below tests for Setup first. Levels 3 then 4 go on through continue; 3 then 5
    // go through Setup.
    phase_ = index_ < options_.levels.size() ? Phase::Setup : Phase::Done;
    // A player who finished a level and wants the next one takes the complete screen's continue.
    if (phase_ == Phase::Setup && result == "complete" && currentLevel() == played + 1 &&
        SceneManager::GetActiveScene().name == "LevelComplete")
        phase_ = Phase::Continue;
    // A level stuck in frozen time leaves the time scale at fault for the next one, and with
    // fromMenu SetUpLevel returns before its own reset.
    if (result == "stuck") Time::timeScale = 1.0f;
}
