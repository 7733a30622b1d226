/*
 * Turns a recorded ride into one checksummed block of bytes and back, and keeps such blocks as
 * files. Serialize pushes the header, the held input and the frames through a Writer, and Parse
 * pulls the same fields in the same order through a Reader, so a change to one side needs its twin
 * in the other and a new kFormat. Parse fills a Recording of its own and hands it out once the
 * Reader has got to the end without an error. Load and Save wrap the two with the file handling,
 * while Add is how a running ride grows its events.
 */
#include "level/Replay.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

namespace Replay {
namespace {

// The browser build's standard library has no std::bit_cast yet.
uint32_t BitsOf(float v) {
    // Copying the bytes is the defined way to see a float's bits; reading it through a cast
    // pointer would break the aliasing rules.
    uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

// Undoes BitsOf exactly, so a frame time or position comes back with the same bits and playback
// gains no rounding error.
float FloatOf(uint32_t u) {
    float v;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

constexpr char kMagic[4] = {'C', 'D', 'R', 'P'};
// Bits of a frame's leading byte, telling which optional fields follow: 3 means a new delta time
// and a count of polled events, 0 a frame that repeats the last delta time and has no events.
constexpr uint8_t kNewDt = 1, kPolled = 2, kAfter = 4;
// Bounds the driver's name as well as the version. Serialize cuts both to this length and Parse
// refuses a longer one, so the two sides must go on sharing it.
constexpr size_t kMaxVersionBytes = 64;

// Appends values to a growing byte string. Signed and float values go through their unsigned bit
// patterns, which leaves Le as the one place that fixes the byte order, whatever the machine's own
// is.
class Writer {
public:
    void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void U16(uint16_t v) { Le(v, 2); }
    void U32(uint32_t v) { Le(v, 4); }
    void U64(uint64_t v) { Le(v, 8); }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v) { U32(BitsOf(v)); }
    void Bytes16(std::string_view s) {
        U16(static_cast<uint16_t>(s.size()));
        out_.append(s);
    }
    void Bytes32(std::string_view s) {
        U32(static_cast<uint32_t>(s.size()));
        out_.append(s);
    }
    // Seven bits per byte, low bits first, with the top bit set while more follow. 300 becomes
    // 0xAC 0x02: its low seven bits are 44, plus 0x80 as the marker, and 300 >> 7 leaves 2. Counts
    // below 128 take one byte.
    void Varint(uint32_t v) {
        while (v >= 0x80) {
            U8(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        U8(static_cast<uint8_t>(v));
    }
    // Handed out by reference so that Serialize can add the magic, checksum what is there so far
    // and at last move the string out.
    std::string& out() { return out_; }

private:
    // Low byte first: 0x1234 with n = 2 goes out as 0x34, 0x12.
    void Le(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    std::string out_;
};

// Every read is checked against the end; the first failure sticks and says what was being read.
class Reader {
public:
    // Keeps a view and no copy, so the bytes must outlive the reader.
    explicit Reader(std::string_view in) : in_(in) {}
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    size_t left() const { return in_.size() - pos_; }
    // Later failures are dropped: reads after the first one give zeros, and complaints about those
    // would hide the real cause.
    void Fail(const std::string& what) {
        if (error_.empty()) error_ = what;
    }

    // After a failure this returns 0 and does not advance, so a caller may read several fields in
    // a row and test ok() once. A loop over a count from the file needs ok() in its condition, or
    // it would go on for the whole count over zeros.
    uint64_t Le(int n, const char* what) {
        if (!ok()) return 0;
        if (left() < static_cast<size_t>(n)) {
            Fail(std::string("it ends inside ") + what);
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= static_cast<uint64_t>(static_cast<unsigned char>(in_[pos_ + i])) << (8 * i);
        pos_ += n;
        return v;
    }
    uint8_t U8(const char* what) { return static_cast<uint8_t>(Le(1, what)); }
    uint16_t U16(const char* what) { return static_cast<uint16_t>(Le(2, what)); }
    uint32_t U32(const char* what) { return static_cast<uint32_t>(Le(4, what)); }
    uint64_t U64(const char* what) { return Le(8, what); }
    int32_t I32(const char* what) { return static_cast<int32_t>(U32(what)); }
    // NaN and infinity are refused here, so the range checks in Parse compare ordinary numbers.
    float F32(const char* what) {
        const float v = FloatOf(U32(what));
        if (ok() && !std::isfinite(v)) Fail(std::string("it holds a number that is not finite in ") + what);
        return v;
    }
    // The limit and the bytes left are both checked before the copy, so a huge length in a damaged
    // file allocates nothing.
    std::string Bytes(size_t n, size_t max, const char* what) {
        if (!ok()) return {};
        if (n > max) {
            Fail(std::string("it holds too long a ") + what);
            return {};
        }
        if (left() < n) {
            Fail(std::string("it ends inside ") + what);
            return {};
        }
        std::string s(in_.substr(pos_, n));
        pos_ += n;
        return s;
    }
    // Reverses Writer::Varint: 0xAC 0x02 gives 44 | (2 << 7) = 300. Five bytes cover 32 bits, so a
    // fifth byte that still has its top bit set ends the loop and is refused. A read that fails
    // midway yields a zero byte, which returns at once with the reader's error already set.
    uint32_t Varint(const char* what) {
        uint32_t v = 0;
        for (int shift = 0; shift < 35 && ok(); shift += 7) {
            const uint8_t b = U8(what);
            v |= static_cast<uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        Fail(std::string("it holds a malformed count in ") + what);
        return 0;
    }

private:
    std::string_view in_;
    size_t pos_ = 0;
    std::string error_;
};

// One byte for the kind, then just the fields that kind uses. No length is stored, so ReadEvent
// must take exactly the same bytes for each kind or the events behind it would be read out of
// step.
void WriteEvent(Writer& w, const InputEvent& e) {
    using T = InputEvent::Type;
    w.U8(static_cast<uint8_t>(e.type));
    switch (e.type) {
        case T::KeyDown:
        case T::KeyUp:
            w.U16(static_cast<uint16_t>(e.key));
            break;
        case T::MouseDown:
        case T::MouseUp:
            w.U8(static_cast<uint8_t>(e.button));
            // A button event carries the pointer position as well, behind its button byte.
            [[fallthrough]];
        case T::MouseMove:
            w.F32(e.position.x);
            w.F32(e.position.y);
            break;
        case T::TouchDown:
        case T::TouchMove:
        case T::TouchUp:
        case T::TouchCancel:
            w.I32(e.fingerId);
            w.F32(e.position.x);
            w.F32(e.position.y);
            break;
        case T::Acceleration:
            w.F32(e.acceleration.x);
            w.F32(e.acceleration.y);
            w.F32(e.acceleration.z);
            break;
        case T::GamepadButtonDown:
        case T::GamepadButtonUp:
            w.U8(static_cast<uint8_t>(e.padButton));
            break;
        case T::GamepadAxisMove:
            w.U8(static_cast<uint8_t>(e.padAxis));
            w.F32(e.value);
            break;
        case T::MouseWheel:
            w.F32(e.value);
            break;
        case T::GamepadConnected:
        case T::GamepadDisconnected:
            break;
    }
}

// Mirrors WriteEvent and checks each number before the event is handed out. The casts to enums may
// briefly hold a bad value, but the ok() test at the end turns such an event into nullopt.
std::optional<InputEvent> ReadEvent(Reader& r) {
    using T = InputEvent::Type;
    const uint8_t type = r.U8("an event");
    if (!r.ok()) return std::nullopt;
    // MouseWheel is taken as the highest kind. A kind placed after it in the enum would be refused
    // until this bound moves.
    if (type > static_cast<uint8_t>(T::MouseWheel)) {
        r.Fail("it holds an event of an unknown kind");
        return std::nullopt;
    }
    InputEvent e;
    e.type = static_cast<T>(type);
    switch (e.type) {
        case T::KeyDown:
        case T::KeyUp: {
            const uint16_t k = r.U16("a key event");
            // Key 0 is no key to press, and Count is one past the last that is accepted.
            if (k == 0 || k >= static_cast<uint16_t>(KeyCode::Count)) r.Fail("it holds an unknown key");
            e.key = static_cast<KeyCode>(k);
            break;
        }
        case T::MouseDown:
        case T::MouseUp:
            e.button = r.U8("a mouse event");
            if (e.button > 2) r.Fail("it holds an unknown mouse button");
            [[fallthrough]];
        case T::MouseMove:
            e.position.x = r.F32("a mouse event");
            e.position.y = r.F32("a mouse event");
            break;
        case T::TouchDown:
        case T::TouchMove:
        case T::TouchUp:
        case T::TouchCancel:
            e.fingerId = r.I32("a touch event");
            if (e.fingerId < 0 || e.fingerId > 1000) r.Fail("it holds an unknown finger");
            e.position.x = r.F32("a touch event");
            e.position.y = r.F32("a touch event");
            break;
        case T::Acceleration:
            e.acceleration.x = r.F32("a tilt event");
            e.acceleration.y = r.F32("a tilt event");
            e.acceleration.z = r.F32("a tilt event");
            break;
        case T::GamepadButtonDown:
        case T::GamepadButtonUp: {
            const uint8_t b = r.U8("a gamepad event");
            if (b >= kGamepadButtons) r.Fail("it holds an unknown gamepad button");
            e.padButton = static_cast<GamepadButton>(b);
            break;
        }
        case T::GamepadAxisMove: {
            const uint8_t a = r.U8("a gamepad event");
            if (a >= kGamepadAxes) r.Fail("it holds an unknown gamepad axis");
            e.padAxis = static_cast<GamepadAxis>(a);
            e.value = r.F32("a gamepad event");
            break;
        }
        case T::MouseWheel:
            e.value = r.F32("a wheel event");
            break;
        case T::GamepadConnected:
        case T::GamepadDisconnected:
            break;
    }
    if (!r.ok()) return std::nullopt;
    return e;
}

// What was down when the level began. Without it a key held across the start would have a release
// in the events but no press.
void WriteInputState(Writer& w, const HeldInput& s) {
    w.U16(static_cast<uint16_t>(s.keys.size()));
    for (KeyCode k : s.keys) w.U16(static_cast<uint16_t>(k));
    // One bit per button: mouse[0] and mouse[2] held give 1 | 4 = 5.
    w.U8(static_cast<uint8_t>((s.mouse[0] ? 1 : 0) | (s.mouse[1] ? 2 : 0) | (s.mouse[2] ? 4 : 0)));
    w.F32(s.mousePosition.x);
    w.F32(s.mousePosition.y);
    w.F32(s.acceleration.x);
    w.F32(s.acceleration.y);
    w.F32(s.acceleration.z);
    w.U8(static_cast<uint8_t>(s.padButtons.size()));
    for (GamepadButton b : s.padButtons) w.U8(static_cast<uint8_t>(b));
    // No count goes before the axes: the reader loops over the same member, so changing its length
    // changes the file's layout.
    for (float a : s.padAxes) w.F32(a);
    // Capped because the count has one byte; 256 would otherwise wrap to 0.
    w.U8(static_cast<uint8_t>(std::min(s.gamepads, 255)));
}

// Appends to the key and button lists without clearing them, so it expects a fresh HeldInput, as
// Parse gives it.
void ReadInputState(Reader& r, HeldInput& s) {
    const uint16_t keys = r.U16("the held keys");
    if (keys >= static_cast<uint16_t>(KeyCode::Count)) r.Fail("it holds too many held keys");
    for (uint16_t i = 0; i < keys && r.ok(); ++i) {
        const uint16_t k = r.U16("the held keys");
        if (k == 0 || k >= static_cast<uint16_t>(KeyCode::Count)) r.Fail("it holds an unknown key");
        s.keys.push_back(static_cast<KeyCode>(k));
    }
    const uint8_t mouse = r.U8("the held mouse buttons");
    if (mouse > 7) r.Fail("it holds an unknown mouse button");
    // Takes the bits apart again: 5 gives true, false, true.
    for (int b = 0; b < 3; ++b) s.mouse[b] = (mouse >> b) & 1;
    s.mousePosition.x = r.F32("the mouse position");
    s.mousePosition.y = r.F32("the mouse position");
    s.acceleration.x = r.F32("the tilt");
    s.acceleration.y = r.F32("the tilt");
    s.acceleration.z = r.F32("the tilt");
    const uint8_t buttons = r.U8("the held gamepad buttons");
    if (buttons > kGamepadButtons) r.Fail("it holds too many held gamepad buttons");
    for (uint8_t i = 0; i < buttons && r.ok(); ++i) {
        const uint8_t b = r.U8("the held gamepad buttons");
        if (b >= kGamepadButtons) r.Fail("it holds an unknown gamepad button");
        s.padButtons.push_back(static_cast<GamepadButton>(b));
    }
    for (float& a : s.padAxes) {
        a = r.F32("the gamepad axes");
        if (r.ok() && std::abs(a) > 1.0f) r.Fail("it holds a gamepad axis out of range");
    }
    s.gamepads = r.U8("the gamepad count");
}

// Theme 2, level 5 with the kind "last" gives last-2-5.cdreplay.
std::string FileName(const char* kind, int theme, int level) {
    return std::string(kind) + "-" + std::to_string(theme) + "-" + std::to_string(level) + ".cdreplay";
}

}  // namespace

// Each byte is mixed in before the multiply, so swapped bytes change the result as changed ones
// do. The product wraps at 32 bits by the rules of unsigned arithmetic, and reading bytes as
// unsigned char keeps values from 0x80 up from being sign-extended on some platforms.
uint32_t Checksum(std::string_view bytes) {  // FNV-1a
    uint32_t h = 2166136261u;
    for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
    return h;
}

// Returns false and changes nothing when a limit is reached or the order is broken. It does not
// set the frame's `first`: whoever pushes a frame must set it to events.size() at that moment,
// since the frame's events are found by counting on from there.
bool Recording::Add(const InputEvent& e, bool afterFrame) {
    if (frames.empty() || events.size() >= kMaxEvents) return false;
    Frame& f = frames.back();
    if (static_cast<size_t>(f.polled) + f.after >= kMaxFrameEvents) return false;
    // Polled events come before the frame's end; one fed between frames closes the polled run.
    if (afterFrame) {
        ++f.after;
    } else {
        // Events are stored as one run per frame, polled ones in front. With first = 10, polled =
        // 2 and after = 1 they are 10, 11 and 12; a polled event added now would land at 13 and be
        // counted as if it were 12.
        if (f.after > 0) return false;
        ++f.polled;
    }
    events.push_back(e);
    return true;
}

std::string Serialize(const Recording& r) {
    Writer w;
    w.out().append(kMagic, sizeof kMagic);
    w.U16(kFormat);
    w.Bytes16(std::string_view(r.gameVersion).substr(0, kMaxVersionBytes));
    w.U64(r.seed);
    w.U8(static_cast<uint8_t>(r.theme));
    w.U8(static_cast<uint8_t>(r.level));
    w.U16(static_cast<uint16_t>(r.width));
    w.U16(static_cast<uint16_t>(r.height));
    w.F32(r.fixedDeltaTime);
    w.F32(r.timeScale);
    WriteInputState(w, r.input);
    w.U32(static_cast<uint32_t>(r.prefs.size()));
    for (const auto& [key, value] : r.prefs) {
        const int* number = std::get_if<int>(&value);
        // The leading byte tells Parse whether a number (0) or a text (1) follows the key.
        w.U8(number ? 0 : 1);
        w.Bytes16(key);
        if (number)
            w.I32(*number);
        else
            w.Bytes32(std::get<std::string>(value));
    }
    w.U8(r.earner ? 1 : 0);
    w.F32(r.earnerElapsed);
    w.F32(r.earnerInterval);
    w.U8(r.completed ? 1 : 0);
    w.F32(r.rideSeconds);
    w.Bytes16(std::string_view(r.driver).substr(0, kMaxVersionBytes));
    w.U32(static_cast<uint32_t>(r.frames.size()));
    // Frame times are not negative, so this start value differs from the first one and makes frame
    // 0 write its time, which Parse insists on.
    float dt = -1.0f;
    for (const Frame& f : r.frames) {
        // A frame time is written when it differs from the one before: 0.016, 0.016, 0.02 sets the
        // bit on the first and third frame. A frame without events that keeps its time thus takes
        // a single byte. The comparison is exact on purpose, as playback has to get the very same
        // value.
        const uint8_t flags = static_cast<uint8_t>((f.dt != dt ? kNewDt : 0) | (f.polled ? kPolled : 0) |
                                                   (f.after ? kAfter : 0));
        w.U8(flags);
        if (flags & kNewDt) w.F32(dt = f.dt);
        if (f.polled) w.Varint(f.polled);
        if (f.after) w.Varint(f.after);
        for (uint32_t i = 0; i < static_cast<uint32_t>(f.polled) + f.after; ++i)
            WriteEvent(w, r.events[f.first + i]);
    }
    // The argument is computed before the four bytes are appended, so the checksum covers
    // everything in front of it, magic included.
    w.U32(Checksum(w.out()));
    // out() gives a reference, which would be copied on return without the move.
    return std::move(w.out());
}

// Refuses in the order that gives the most useful message: size, magic, format, checksum, then the
// fields. Most checks on fields just call Fail and go on, because the Reader turns the remaining
// reads into zeros and keeps the first error.
ParseResult Parse(std::string_view bytes) {
    ParseResult result;
    auto refuse = [&](const std::string& why) {
        result.error = "not a replay this game can play: " + why;
        return result;
    };
    if (bytes.size() > kMaxFileBytes)
        return refuse("it is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB");
    if (bytes.size() < sizeof kMagic + 2 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return refuse("it is not a replay file");
    // Magic, format and checksum need 4 + 2 + 4 = 10 bytes. Below that the checksum would overlap
    // the format.
    if (bytes.size() < sizeof kMagic + 2 + 4) return refuse("it is cut short");
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    Reader tail(bytes.substr(bytes.size() - 4));
    // This reader's view still includes the checksum, so after the last frame exactly four bytes
    // must be left.
    Reader r(bytes.substr(sizeof kMagic));
    const uint16_t format = r.U16("the format");
    // Comes before the checksum so that a replay in another format is named as such; how its other
    // fields are laid out is not known here.
    if (format != kFormat)
        return refuse("it is in replay format " + std::to_string(format) + ", this game reads format " +
                      std::to_string(kFormat));
    Recording rec;
    rec.gameVersion = r.Bytes(r.U16("the game version"), kMaxVersionBytes, "game version");
    // A damaged or cut file would play some other ride: the checksum says it is whole.
    if (tail.U32("the checksum") != Checksum(body))
        return refuse("it is damaged or cut short (checksum mismatch)");
    rec.seed = r.U64("the seed");
    rec.theme = r.U8("the theme");
    rec.level = r.U8("the level");
    if (r.ok() && (rec.theme < 1 || rec.theme > 3 || rec.level < 1 || rec.level > 10))
        r.Fail("it names no level of the game");
    rec.width = r.U16("the screen size");
    rec.height = r.U16("the screen size");
    if (r.ok() && (rec.width < 64 || rec.height < 64)) r.Fail("it holds a screen too small");
    rec.fixedDeltaTime = r.F32("the fixed step");
    if (r.ok() && !(rec.fixedDeltaTime >= 0.001f && rec.fixedDeltaTime <= 0.1f))
        r.Fail("it holds a fixed step out of range");
    rec.timeScale = r.F32("the time scale");
    // Zero is allowed: a level may start with time standing still.
    if (r.ok() && !(rec.timeScale >= 0.0f && rec.timeScale <= 100.0f))
        r.Fail("it holds a time scale out of range");
    ReadInputState(r, rec.input);
    const uint32_t prefs = r.U32("the saved keys");
    // The failure also ends the loop below before its first turn, as it tests r.ok().
    if (prefs > kMaxPrefs) r.Fail("it holds too many saved keys");
    for (uint32_t i = 0; i < prefs && r.ok(); ++i) {
        const uint8_t kind = r.U8("a saved key");
        std::string key = r.Bytes(r.U16("a saved key"), kMaxKeyBytes, "saved key");
        if (kind == 0) {
            rec.prefs.emplace_back(std::move(key), r.I32("a saved number"));
        } else if (kind == 1) {
            std::string text = r.Bytes(r.U32("a saved text"), kMaxTextBytes, "saved text");
            rec.prefs.emplace_back(std::move(key), std::move(text));
        } else {
            r.Fail("it holds a saved key of an unknown kind");
        }
    }
    const uint8_t earner = r.U8("the coin earner");
    if (earner > 1) r.Fail("it holds an unknown coin earner");
    rec.earner = earner == 1;
    rec.earnerElapsed = r.F32("the coin earner");
    rec.earnerInterval = r.F32("the coin earner");
    const uint8_t completed = r.U8("the outcome");
    if (completed > 1) r.Fail("it holds an unknown outcome");
    rec.completed = completed == 1;
    rec.rideSeconds = r.F32("the ride time");
    rec.driver = r.Bytes(r.U16("the driver"), kMaxVersionBytes, "driver");
    const uint32_t frames = r.U32("the frame count");
    if (frames > kMaxFrames) r.Fail("it holds more than " + std::to_string(kMaxFrames) + " frames");
    // Every frame takes a byte at least: a count the rest cannot hold is refused before reserving.
    if (r.ok() && frames > r.left()) r.Fail("it is cut short (fewer frames than it says)");
    if (r.ok()) rec.frames.reserve(frames);
    // Carries the last frame time forward to frames that leave it out, as in Serialize.
    float dt = -1.0f;
    for (uint32_t i = 0; i < frames && r.ok(); ++i) {
        const uint8_t flags = r.U8("a frame");
        if (flags & ~(kNewDt | kPolled | kAfter)) r.Fail("it holds a malformed frame");
        if (flags & kNewDt) {
            dt = r.F32("a frame time");
            if (r.ok() && !(dt >= 0.0f && dt <= kMaxFrameTime)) r.Fail("it holds a frame time out of range");
        } else if (i == 0) {
            r.Fail("its first frame has no frame time");
        }
        Frame f;
        f.dt = dt;
        // The index is not in the file. It follows from the events read so far, so it cannot point
        // outside them.
        f.first = static_cast<uint32_t>(rec.events.size());
        const uint32_t polled = flags & kPolled ? r.Varint("a frame") : 0;
        const uint32_t after = flags & kAfter ? r.Varint("a frame") : 0;
        // Serialize sets these bits for counts above zero, so a set bit with a zero count is no
        // file it wrote.
        if (r.ok() && ((flags & kPolled && polled == 0) || (flags & kAfter && after == 0)))
            r.Fail("it holds a malformed frame");
        if (r.ok() && (polled + after > kMaxFrameEvents || rec.events.size() + polled + after > kMaxEvents))
            r.Fail("it holds too many events");
        f.polled = static_cast<uint16_t>(polled);
        f.after = static_cast<uint16_t>(after);
        for (uint32_t k = 0; k < polled + after && r.ok(); ++k)
            if (auto e = ReadEvent(r)) rec.events.push_back(*e);
        rec.frames.push_back(f);
    }
    // Anything but the checksum left over means that the counts and the bytes disagree.
    if (r.ok() && r.left() != 4) r.Fail("it holds bytes past its end");
    // The one place where errors from the fields are acted on. A half-filled `rec` is dropped
    // here, and the caller gets a message with no recording.
    if (!r.ok()) return refuse(r.error());
    result.recording = std::move(rec);
    return result;
}

// Adds to Parse what depends on the disk and the running game. The result holds either a recording
// or an error, so callers test `recording`.
ParseResult Load(const std::filesystem::path& file, std::string_view version) {
    ParseResult result;
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        result.error = "cannot read the replay " + file.string() + ": " + ec.message();
        return result;
    }
    // Checked here as well as in Parse, so that an oversized file is refused before memory for it
    // is taken.
    if (size > kMaxFileBytes) {
        result.error = "not a replay this game can play: it is larger than " +
                       std::to_string(kMaxFileBytes >> 20) + " MB";
        return result;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes(static_cast<size_t>(size), '\0');
    // read() fails when it gets fewer bytes than asked, which catches a file that shrank after its
    // size was taken. An empty file passes here and is refused by Parse.
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        result.error = "cannot read the replay " + file.string();
        return result;
    }
    result = Parse(bytes);
    // Parse accepts any version, so the comparison is made here, and the recording is cleared to
    // keep result and error exclusive.
    if (result.recording && result.recording->gameVersion != version) {
        result.error = "the replay was recorded by version " + result.recording->gameVersion +
                       " of the game, this is version " + std::string(version) +
                       ": rides play back only in the version that recorded them";
        result.recording.reset();
    }
    return result;
}

// On failure the old file stays as it was and false is returned, with no reason given.
bool Save(const std::filesystem::path& file, const Recording& r) {
    std::error_code ec;
    // An error here is ignored: if the directory is still missing, opening the temporary file
    // fails just below.
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::string bytes = Serialize(r);
    if (bytes.size() > kMaxFileBytes) return false;
    // It lies beside the target, so the rename stays within one directory and file system.
    const std::filesystem::path temp = file.string() + ".tmp";
    {
        // The inner scope closes the stream before the rename, as Windows does not rename a file
        // that is still open for writing in this way.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    // The last step, reached after a complete write and flush, so a half-written replay does not
    // take the target's name.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

std::filesystem::path LastFile(const std::filesystem::path& dataDir, int theme, int level) {
    return dataDir / "replays" / FileName("last", theme, level);
}

std::filesystem::path BestFile(const std::filesystem::path& dataDir, int theme, int level) {
    return dataDir / "replays" / FileName("best", theme, level);
}

}  // namespace Replay
