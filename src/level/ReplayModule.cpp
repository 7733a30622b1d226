/*
 * Records what each level consumes and plays a recording back in place of live input, optionally
 * with a free camera for watching. LevelStarted chooses between the two, and from then on each
 * frame passes through NextFrameTime, Polling, Pass for each live event, LateFrame and Render,
 * until SceneLoaded or the next LevelStarted ends it. Both modes share rec_: recording appends to
 * it, while playback walks it with cursor_ (the next frame) and current_ (the one whose late
 * events are still due). What playback changes for watching, such as the save and the earner's
 * clock, is set aside first and put back by StopPlayback.
 */
#include "level/ReplayModule.h"

#include <algorithm>
#include <cmath>

#include "level/RideStats.h"
#include "level/ThemeLevel.h"
#include "menus/MarlowindLoading.h"
#include "park/MoneyManager.h"
#include "platform/core/Core.h"
#include "platform/input/InputModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace {

// A drag of 100 pixels turns the view by 30 degrees.
constexpr float kDragDegreesPerPixel = 0.3f;
constexpr float kMinPitch = -5.0f, kMaxPitch = 80.0f;       // degrees above the train
constexpr float kMinDistance = 4.0f, kMaxDistance = 80.0f;  // m
// Each notch multiplies, so steps shrink as the camera nears: 18 m becomes 15.84 m, then 13.94 m.
// A notch the other way divides, giving 20.45 m from 18 m.
constexpr float kWheelZoom = 0.88f;                         // distance factor per wheel notch
// Where the free camera starts: behind the train and off to its side, so the whole train shows.
constexpr float kStartYaw = 35.0f, kStartPitch = 24.0f, kStartDistance = 18.0f;

// Sets the given keys and removes none, so callers switch to the store they want filled first.
void PutPrefs(const std::vector<PlayerPrefs::Entry>& entries) {
    for (const auto& [key, value] : entries) {
        if (const int* number = std::get_if<int>(&value))
            PlayerPrefs::SetInt(key, *number);
        else
            PlayerPrefs::SetString(key, std::get<std::string>(value));
    }
}

}  // namespace

// The input module holds a plain pointer to this object, which must not outlive it. A relay set by
// someone else is left alone.
ReplayModule::~ReplayModule() {
    if (InputModule* input = InputModule::Get(); input && input->relay() == this) input->SetRelay(nullptr);
}

ReplayModule* ReplayModule::Get() {
    Engine* e = Engine::Current();
    return e ? e->GetModule<ReplayModule>() : nullptr;
}

// A session still running is ended first, because both branches below overwrite rec_, and
// FinishRecording has yet to save it. An armed replay is used up when its theme and level match;
// otherwise it stays armed and this level is recorded as usual.
void ReplayModule::LevelStarted(int theme, int level) {
    ReplayModule* m = Get();
    if (!m) return;
    if (m->mode_ == Mode::Recording) m->FinishRecording();
    if (m->mode_ == Mode::Playing) m->StopPlayback();
    m->levelScene_ = SceneManager::GetActiveScene().name;
    // The scene load that brought the level in is still to be reported, and SceneLoaded must not
    // take it for the player leaving.
    m->justStarted_ = true;
    if (m->armed_ && m->armed_->theme == theme && m->armed_->level == level) {
        m->rec_ = std::move(*m->armed_);
        m->armed_.reset();
        m->watch_ = m->armedWatch_;
        m->freeCamera_ = m->armedCamera_;
        m->StartPlayback();
    } else {
        m->StartRecording(theme, level);
    }
}

// Stores the replay until LevelStarted meets its level; a second call replaces the first.
void ReplayModule::Arm(Replay::Recording r, bool watch, bool freeCamera) {
    armed_ = std::move(r);
    armedWatch_ = watch;
    armedCamera_ = freeCamera;
}

// Looks for the file without opening it, so Watch can still refuse what this offers.
bool ReplayModule::CanWatch(int theme, int level) {
    const ReplayModule* m = Get();
    if (!m || m->dataDir.empty()) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(Replay::LastFile(m->dataDir, theme, level), ec);
}

// The file is loaded before anything is touched, so a refused replay leaves the player's save and
// the current scene as they are.
bool ReplayModule::Watch(int theme, int level, std::string* why) {
    Replay::ParseResult loaded = Replay::Load(Replay::LastFile(dataDir, theme, level), COASTER_VERSION);
    if (!loaded.recording) {
        Log::Warning("Watch replay: " + loaded.error);
        if (why) *why = loaded.error;
        return false;
    }
    // The ride starts from the save it was recorded on; the player's own is put back when it ends.
    ownPrefsPersistent_ = PlayerPrefs::IsPersistent();
    // Copied while the player's store is still open; after Close and PutPrefs the entries would be
    // those of the recording.
    ownPrefs_ = PlayerPrefs::Entries();
    ownSeed_ = Run::Random().seed();
    PlayerPrefs::Close();
    PlayerPrefs::UseMemoryOnly();
    PutPrefs(loaded.recording->prefs);
    ThemeLevel::Set(theme, level);
    Time::timeScale = 1.0f;
    // Comes after PutPrefs, which needs the entries that are moved away here.
    Arm(std::move(*loaded.recording), true, true);
    MarlowindLoading::nextlevel = ThemeLevel::Scene(theme);
    SceneManager::LoadScene("Loading");
    return true;
}

// A save that was persistent is opened again from the data directory. One that was held in memory
// has no file to come back from, so the copied entries are written back.
void ReplayModule::EndWatch() {
    PlayerPrefs::UseMemoryOnly();
    if (ownPrefsPersistent_ && !Application::persistentDataPath.empty())
        PlayerPrefs::OpenDefault(Application::persistentDataPath);
    else
        PutPrefs(ownPrefs_);
    ownPrefs_.clear();
    Run::Random().Reseed(ownSeed_);
}

// Peeks at the next frame without advancing. It has to be asked before Polling moves cursor_, or
// it would give the time of the frame after. Once the recording has run out, live time takes over.
float ReplayModule::NextFrameTime(float live) const {
    if (mode_ != Mode::Playing || cursor_ >= rec_.frames.size()) return live;
    return rec_.frames[cursor_].dt;
}

// Takes down what the level starts from, then listens. Without an input module or a data directory
// there is nothing to record or nowhere to keep it, so the module stays idle.
void ReplayModule::StartRecording(int theme, int level) {
    InputModule* input = InputModule::Get();
    if (!input || dataDir.empty()) {
        mode_ = Mode::Idle;
        return;
    }
    rec_ = Replay::Recording{};
    rec_.gameVersion = COASTER_VERSION;
    rec_.driver = driver;
    rec_.seed = Run::Random().seed();
    rec_.theme = theme;
    rec_.level = level;
    // Parse refuses sides below 64 and the file gives each 16 bits, so the clamp keeps odd window
    // sizes within what can be read back.
    rec_.width = std::clamp(Screen::width, 64, 16384);
    rec_.height = std::clamp(Screen::height, 64, 16384);
    rec_.fixedDeltaTime = Time::fixedDeltaTime;
    rec_.timeScale = Time::timeScale;
    rec_.input = input->CaptureState();
    rec_.prefs = PlayerPrefs::Entries();
    if (MoneyManager* earner = MoneyManager::instance) {
        rec_.earner = true;
        rec_.earnerElapsed = earner->timeElapsed;
        rec_.earnerInterval = earner->incrementInterval;
    }
    // The load frame: only what is fed after it counts.
    rec_.frames.push_back(
        Replay::Frame{std::clamp(Time::unscaledDeltaTime, 0.0f, Replay::kMaxFrameTime), 0, 0, 0});
    overflow_ = false;
    mode_ = Mode::Recording;
    input->SetRelay(this);
}

// Detaches first, then decides whether the ride is worth a file. Most early returns simply leave
// rec_ to be overwritten by the next level.
void ReplayModule::FinishRecording() {
    mode_ = Mode::Idle;
    if (InputModule* input = InputModule::Get(); input && input->relay() == this) input->SetRelay(nullptr);
    const auto& ride = RideStatsRecorder::Finished();
    // A level left before its ride ended (a restart, the menu) is no ride to keep.
    if (!ride || ride->theme != rec_.theme || ride->level != rec_.level) return;
    // An overflow means that input is missing, and playing the rest would lead to another ride.
    if (overflow_) {
        Log::Warning("Replay of theme " + std::to_string(rec_.theme) + " level " +
                     std::to_string(rec_.level) + " not kept: it outgrew the replay file's limits");
        return;
    }
    rec_.completed = ride->stats.completed;
    rec_.rideSeconds = ride->stats.time;
    const auto last = Replay::LastFile(dataDir, rec_.theme, rec_.level);
    if (Replay::Save(last, rec_)) {
        lastSaved_ = last;
        Log::Info("Replay saved: " + last.string());
    } else {
        Log::Warning("Replay could not be saved: " + last.string());
    }
    // An unfinished ride is kept as the last one but cannot be the best.
    if (!rec_.completed) return;
    const auto bestFile = Replay::BestFile(dataDir, rec_.theme, rec_.level);
    // A missing or damaged file also gives no recording, so the new ride takes its place.
    // Otherwise it must be faster: 58.9 s replaces 61.2 s, while an equal time keeps the old file.
    const Replay::ParseResult best = Replay::Load(bestFile, COASTER_VERSION);
    // A best from another version cannot be played any more: a new ride replaces it.
    if (best.recording && best.recording->completed && best.recording->rideSeconds <= rec_.rideSeconds)
        return;
    if (!Replay::Save(bestFile, rec_)) Log::Warning("Replay could not be saved: " + bestFile.string());
}

// Puts the game into the state the recording began in, before the next frame runs. Seed, fixed
// step and time scale all shape the ride, so a difference in one would make the same input lead
// elsewhere.
void ReplayModule::StartPlayback() {
    InputModule* input = InputModule::Get();
    mode_ = Mode::Playing;
    Run::Random().Reseed(rec_.seed);
    Time::fixedDeltaTime = rec_.fixedDeltaTime;
    Time::timeScale = rec_.timeScale;
    if (input) {
        input->RestoreState(rec_.input);
        input->SetRelay(this);
    }
    // The park's earner pays by its own clock: it runs as it did, or not at all. A new one starts next
    // frame, so its clock is set when that frame's input is polled, before it counts the frame.
    if (watch_ && MoneyManager::instance)
        ownEarner_ = Vector2(MoneyManager::instance->timeElapsed, MoneyManager::instance->incrementInterval);
    if (rec_.earner) {
        MoneyManager::CreatePersistent();
        // Polling sets the clock on the next frame and clears this.
        earnerPending_ = true;
    } else if (MoneyManager* earner = MoneyManager::instance) {
        // The recorded ride had no earner, so the running one would pay coins that the ride never
        // saw. It is remembered so that StopPlayback can switch it on again.
        earner->SetEnabled(false);
        pausedEarner_ = Ref<Behaviour>(earner);
    }
    cursor_ = 1;  // frame 0 is the load frame, ending now
    // Render at the end of this same frame feeds what was recorded between the load frame and the
    // next.
    current_ = 0;
    leaveWatch_ = false;
    dragging_ = false;
    fingers_.clear();
    yaw_ = kStartYaw;
    pitch_ = kStartPitch;
    distance_ = kStartDistance;
    Log::Info(std::string(watch_ ? "Watching" : "Playing") + " the replay of theme " +
              std::to_string(rec_.theme) + " level " + std::to_string(rec_.level));
}

// Undoes StartPlayback and, when watching, Watch. The camera goes first while its saved pose is at
// hand, and watch_ is cleared last because EndWatch depends on it.
void ReplayModule::StopPlayback() {
    RestoreCamera();
    mode_ = Mode::Idle;
    earnerPending_ = false;
    // The reference gives null if the earner has been destroyed meanwhile.
    if (Behaviour* earner = pausedEarner_.get()) earner->SetEnabled(true);
    if (ownEarner_ && MoneyManager::instance) {
        MoneyManager::instance->timeElapsed = ownEarner_->x;
        MoneyManager::instance->incrementInterval = ownEarner_->y;
    }
    ownEarner_.reset();
    pausedEarner_ = Ref<Behaviour>();
    if (InputModule* input = InputModule::Get(); input && input->relay() == this) input->SetRelay(nullptr);
    if (watch_) EndWatch();
    watch_ = freeCamera_ = false;
}

// Leaving the level's scene ends the session. A restart keeps the scene's name and is passed over
// here, as LevelStarted has already closed the old session.
void ReplayModule::SceneLoaded() {
    if (mode_ == Mode::Idle) return;
    if (justStarted_) {
        justStarted_ = false;
        return;
    }
    if (SceneManager::GetActiveScene().name == levelScene_) return;
    if (mode_ == Mode::Recording)
        FinishRecording();
    else
        StopPlayback();
}

// Opens the frame. When recording it pushes an empty one for Pass to fill; when playing it feeds
// the events that were polled in the recorded frame.
void ReplayModule::Polling(InputModule& input) {
    if (mode_ == Mode::Recording) {
        if (rec_.frames.size() >= Replay::kMaxFrames) {
            overflow_ = true;
            return;
        }
        // The index is the current event count, which is what Recording::Add builds on.
        rec_.frames.push_back(Replay::Frame{std::clamp(Time::unscaledDeltaTime, 0.0f, Replay::kMaxFrameTime),
                                            static_cast<uint32_t>(rec_.events.size()), 0, 0});
        return;
    }
    if (mode_ != Mode::Playing) return;
    // The key is noted in WatchInput, inside the relay call, and acted on here, so playback is not
    // torn down while an event is being passed.
    if (leaveWatch_) {
        // Esc while watching: back to the level selection, the player's own save in place.
        StopPlayback();
        SceneManager::LoadScene("Menu");
        return;
    }
    if (earnerPending_) {
        earnerPending_ = false;
        if (MoneyManager* earner = MoneyManager::instance) {
            earner->timeElapsed = rec_.earnerElapsed;
            earner->incrementInterval = rec_.earnerInterval;
        }
    }
    // Past the end nothing more is fed, yet the mode stays Playing until the scene changes, so
    // live input is still held back.
    if (cursor_ >= rec_.frames.size()) return;
    current_ = cursor_++;
    const Replay::Frame& f = rec_.frames[current_];
    for (uint32_t i = 0; i < f.polled; ++i) input.FeedReplayed(rec_.events[f.first + i]);
}

// The return value says whether the live event goes on to the game. Recorded ones come in through
// FeedReplayed instead.
bool ReplayModule::Pass(const InputEvent& e, bool polling) {
    if (mode_ == Mode::Recording) {
        // The first refusal marks the whole recording as unusable and stops further adding. The
        // event itself still reaches the game.
        if (!overflow_ && !rec_.Add(e, !polling)) overflow_ = true;
        return true;
    }
    if (mode_ == Mode::Playing) {
        if (freeCamera_) WatchInput(e);
        return false;  // the ride is the recorded one
    }
    return true;
}

// Late events sit behind the polled ones: with first = 10 and polled = 2 they start at 12. Render
// sets current_ past the end afterwards, and the check here then makes a repeated call do nothing.
void ReplayModule::FeedAfter() {
    InputModule* input = InputModule::Get();
    if (!input || current_ >= rec_.frames.size()) return;
    const Replay::Frame& f = rec_.frames[current_];
    for (uint32_t i = 0; i < f.after; ++i) input->FeedReplayed(rec_.events[f.first + f.polled + i]);
}

void ReplayModule::Render() {
    if (mode_ != Mode::Playing) return;
    // Runs last in the frame: the game's own camera goes back before anything picks with it, and what
    // was fed between frames is fed now.
    RestoreCamera();
    FeedAfter();
    current_ = rec_.frames.size();  // fed once
}

// Live input steers the free camera while the ride ignores it. The camera values change here, and
// LateFrame applies them.
void ReplayModule::WatchInput(const InputEvent& e) {
    using T = InputEvent::Type;
    auto orbit = [&](Vector2 delta) {
        yaw_ += delta.x * kDragDegreesPerPixel;
        // Pitch is held between its limits while yaw may turn freely. From 24 degrees, a delta.y
        // of -200 asks for 84 and gets 80.
        pitch_ = std::clamp(pitch_ - delta.y * kDragDegreesPerPixel, kMinPitch, kMaxPitch);
    };
    auto zoom = [&](float factor) {
        // The power of an extreme wheel value can come out as zero or infinity, which would leave
        // no usable distance.
        if (std::isfinite(factor) && factor > 0.0f)
            distance_ = std::clamp(distance_ * factor, kMinDistance, kMaxDistance);
    };
    switch (e.type) {
        case T::KeyDown:
            if (e.key == KeyCode::Escape && watch_) leaveWatch_ = true;
            break;
        case T::MouseDown:
            dragging_ = true;
            dragFrom_ = e.position;
            break;
        case T::MouseUp:
            dragging_ = false;
            break;
        case T::MouseMove:
            if (dragging_) orbit(e.position - dragFrom_);
            // Updated on every move, so each step turns by its own small delta and not by the
            // whole drag again.
            dragFrom_ = e.position;
            break;
        case T::MouseWheel:
            zoom(std::pow(kWheelZoom, e.value));
            break;
        case T::TouchDown:
            fingers_.emplace_back(e.fingerId, e.position);
            break;
        case T::TouchMove: {
            auto it = std::find_if(fingers_.begin(), fingers_.end(),
                                   [&](auto& f) { return f.first == e.fingerId; });
            // A finger that was down before playback began is not in the list, as StartPlayback
            // clears it.
            if (it == fingers_.end()) break;
            if (fingers_.size() >= 2) {
                // Two fingers: their spread zooms.
                const auto& other = it == fingers_.begin() ? fingers_[1] : fingers_[0];
                const float before = (it->second - other.second).magnitude();
                const float after = (e.position - other.second).magnitude();
                // Spreading from 100 to 200 pixels gives 0.5 and halves the distance, 18 m to 9 m.
                // Fingers closer than a pixel are left out, where the ratio would jump.
                if (before > 1.0f && after > 1.0f) zoom(before / after);
            } else {
                orbit(e.position - it->second);
            }
            // Stored last, since both branches need the finger's previous position.
            it->second = e.position;
            break;
        }
        case T::TouchUp:
        case T::TouchCancel:
            std::erase_if(fingers_, [&](auto& f) { return f.first == e.fingerId; });
            break;
        default:
            break;
    }
}

// Moves the camera for drawing after the game has placed it. The pose saved here must be the
// game's own, so RestoreCamera has to run between two calls, which Render does in each playing
// frame.
void ReplayModule::LateFrame() {
    if (!freeCamera()) return;
    Camera* cam = Camera::current();
    RideStatsRecorder* ride = RideStatsRecorder::instance;
    Rigidbody* cart = ride ? ride->leadCart.get() : nullptr;
    if (!cam || !cart) return;
    Transform* t = cam->transform();
    camera_ = SavedCamera{Ref<Transform>(t), t->localPosition, t->localRotation};
    // Around the train from behind it, turning with it; drawn only: the game's camera is put back
    // before the next frame reads it.
    const Vector3 target = cart->transform()->position() + Vector3(0.0f, 1.0f, 0.0f);
    Vector3 heading = cart->transform()->forward();
    // Flattened so that slopes and loops do not tip the view. A train facing +x gives atan2(1, 0),
    // a yaw of 90 degrees; one pointing straight up has no heading left and counts as 0.
    heading.y = 0.0f;
    const float headingYaw =
        heading.magnitude() > 1e-3f ? std::atan2(heading.x, heading.z) * Mathf::Rad2Deg : 0.0f;
    const Quaternion around = Quaternion::Euler(pitch_, headingYaw + yaw_, 0.0f);
    // Steps back from the target against the viewing direction. At 18 m and 24 degrees the eye is
    // about 16.4 m away along the ground and 7.3 m higher than the target.
    const Vector3 eye = target - (around * Vector3::forward) * distance_;
    t->SetPositionAndRotation(eye, Quaternion::LookRotation(target - eye, Vector3::up));
}

// Does nothing without a saved pose, so Render and StopPlayback may both call it in one frame. If
// the camera is gone, the saved pose is simply dropped.
void ReplayModule::RestoreCamera() {
    if (!camera_) return;
    if (Transform* t = camera_->transform.get()) {
        t->localPosition = camera_->position;
        t->localRotation = camera_->rotation;
    }
    camera_.reset();
}
