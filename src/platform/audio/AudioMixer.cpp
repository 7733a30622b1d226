/*
 * Plays a fixed pool of voices into a stereo buffer, or moves them on silently. The game thread
 * starts, updates and stops voices by id; Mix and Advance then run the same per-voice code, which
 * ramps gains, steps the play head and marks voices as ended. An ended voice keeps its slot and
 * clip until Reclaim frees them or Start takes the slot over. Ids carry a generation, so one that
 * outlives its voice matches nothing.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace {
// Moves a gain one ramp step towards its target, landing on it exactly.
inline float Approach(float current, float target, float step) {
    // Returning the target itself matters: RunVoice compares gains with == to see that a ramp has
    // finished or reached silence.
    const float d = target - current;
    if (d > step) return current + step;
    if (d < -step) return current - step;
    return target;
}
}  // namespace

AudioMixer::AudioMixer(int deviceRate) {
    SetDeviceRate(deviceRate);
}

void AudioMixer::SetDeviceRate(int rate) {
    deviceRate_ = rate > 0 ? rate : 48000;
    // At 48000 Hz the ramp covers 192 frames, so a gain moves by at most 1/192 per frame. The
    // inner max keeps the step from exceeding 1 at very low rates.
    rampStep_ = 1.0f / std::max(1.0f, kRampSeconds * static_cast<float>(deviceRate_));
}

AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    if (!id.valid() || id.slot >= voices_.size()) return nullptr;
    Voice& v = voices_[id.slot];
    // A reused slot has a new generation, so calls with an old id do nothing to the voice that now
    // owns it.
    return (v.inUse && v.generation == id.generation) ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    return const_cast<AudioMixer*>(this)->Find(id);
}

VoiceId AudioMixer::Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, double startFrame,
                          int priority) {
    if (!clip || clip->samples() == 0) return {};
    int slot = -1;
    for (int i = 0; i < kMaxVoices; ++i)
        if (!voices_[i].inUse) {
            slot = i;
            break;
        }
    if (slot < 0) {
        // Steal the least important voice; among equals, one already on its way out.
        for (int i = 0; i < kMaxVoices; ++i) {
            const Voice& v = voices_[i];
            // Lower numbers matter more. A new voice of priority 128 can't take one at 100, but
            // can take one at 128 or, in preference, one at 200.
            if (v.priority < priority) continue;
            if (slot < 0) {
                slot = i;
                continue;
            }
            const Voice& best = voices_[slot];
            if (v.priority > best.priority ||
                (v.priority == best.priority && (v.ended || v.stopping) && !(best.ended || best.stopping)))
                slot = i;
        }
        if (slot < 0) return {};
    }
    Voice& v = voices_[slot];
    v.clip = std::move(clip);
    v.generation = nextGeneration_++;
    // Generation 0 means "no voice", so the counter skips it when it wraps.
    if (nextGeneration_ == 0) nextGeneration_ = 1;
    v.inUse = true;
    v.stopping = false;
    v.ended = false;
    v.priority = priority;
    const double n = v.clip->samples();
    // Positions stay strictly below the clip length, so the whole part is a valid frame index:
    // starting a 100-frame clip at 100 gives just under 100, which reads frame 99.
    v.position = std::clamp(startFrame, 0.0, std::nextafter(n, 0.0));
    v.target = params;
    v.gainLeft = v.gainRight = 0.0f;
    return VoiceId{static_cast<uint32_t>(slot), v.generation};
}

void AudioMixer::Update(VoiceId id, const VoiceParams& params) {
    // A stopping voice keeps the pitch and loop flag it had, so late updates can't change its
    // fade.
    if (Voice* v = Find(id); v && !v->stopping) v->target = params;
}

void AudioMixer::Stop(VoiceId id) {
    Voice* v = Find(id);
    if (!v || v->stopping) return;
    // IsPlaying turns false here, but the slot stays in use until the fade has run and Reclaim has
    // been called.
    v->stopping = true;
    // Already silent (held, or never mixed yet): nothing to fade.
    if (v->gainLeft == 0.0f && v->gainRight == 0.0f) v->ended = true;
}

void AudioMixer::SetPosition(VoiceId id, double frame) {
    if (Voice* v = Find(id))
        v->position = std::clamp(frame, 0.0, std::nextafter(double(v->clip->samples()), 0.0));
}

bool AudioMixer::IsPlaying(VoiceId id) const {
    const Voice* v = Find(id);
    return v && !v->stopping && !v->ended;
}

double AudioMixer::Position(VoiceId id) const {
    const Voice* v = Find(id);
    return v ? v->position : 0.0;
}

void AudioMixer::Reclaim() {
    for (Voice& v : voices_)
        if (v.inUse && v.ended) {
            v.inUse = false;
            v.clip.reset();
        }
}

int AudioMixer::VoicesInUse() const {
    int n = 0;
    for (const Voice& v : voices_) n += v.inUse ? 1 : 0;
    return n;
}

void AudioMixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    // Voices add to the buffer, so it must start at zero. Clamping waits until the full sum: two
    // voices at 0.8 give 1.6, which leaves as 1.
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    Run<true>(out, frames);
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::Advance(int frames) {
    if (frames > 0) Run<false>(nullptr, frames);
}

template <bool Output>
void AudioMixer::Run(float* out, int frames) {
    for (Voice& v : voices_)
        if (v.inUse && !v.ended) RunVoice<Output>(v, out, frames);
}

template <bool Output>
void AudioMixer::RunVoice(Voice& v, float* out, int frames) {
    const AudioClip& clip = *v.clip;
    const int n = clip.samples();
    const int channels = clip.channels();
    // Advancing without output reads no samples, so a lazy clip nobody hears is never made.
    const float* d = nullptr;
    if constexpr (Output) d = clip.data().data();
    // Stopping and holding share the same fade; they differ at silence, where a stopped voice ends
    // and a held one keeps its position.
    const bool fadeToSilence = v.stopping || v.target.hold;
    const float targetL = fadeToSilence ? 0.0f : v.target.gainLeft;
    const float targetR = fadeToSilence ? 0.0f : v.target.gainRight;
    // Clip frames per output frame. A 44100 Hz clip at pitch 1 on a 48000 Hz device steps by
    // 0.91875; a negative pitch steps backwards.
    const double step = static_cast<double>(v.target.pitch) * clip.frequency() / deviceRate_;
    const bool loop = v.target.loop;
    const double length = n;
    double pos = v.position;
    float gL = v.gainLeft, gR = v.gainRight;

    // One output frame at the current gains; false when the voice has run off the end of its clip.
    auto frame = [&](int f) __attribute__((always_inline))->bool {
        if constexpr (Output) {
            const int i0 = static_cast<int>(pos);
            const float frac = static_cast<float>(pos - i0);
            int i1 = i0 + 1;
            // The last frame has no successor to blend with: a loop blends into frame 0, a
            // one-shot repeats its last frame.
            if (i1 >= n) i1 = loop ? 0 : n - 1;
            if (channels == 1) {
                const float s = d[i0] + (d[i1] - d[i0]) * frac;
                out[2 * f] += s * gL;
                out[2 * f + 1] += s * gR;
            } else {
                const float* a = d + 2 * static_cast<size_t>(i0);
                const float* b = d + 2 * static_cast<size_t>(i1);
                out[2 * f] += (a[0] + (b[0] - a[0]) * frac) * gL;
                out[2 * f + 1] += (a[1] + (b[1] - a[1]) * frac) * gR;
            }
        }
        pos += step;
        // Backward playback leaves the clip below zero, so both ends count as the end.
        if (pos >= length || pos < 0.0) {
            if (!loop) {
                v.ended = true;
                pos = std::clamp(pos, 0.0, std::nextafter(length, 0.0));
                return false;
            }
            // fmod keeps the sign, so with length 100 a position of -0.5 stays -0.5 and becomes
            // 99.5 once the length is added.
            pos = std::fmod(pos, length);
            if (pos < 0.0) pos += length;
            if (pos >= length) pos = 0.0;  // fmod of a tiny negative rounds up to the length
        }
        return true;
    };

    int f = 0;
    // Ramping: gains move a step per frame until they reach their targets.
    for (; f < frames && (gL != targetL || gR != targetR); ++f) {
        gL = Approach(gL, targetL, rampStep_);
        gR = Approach(gR, targetR, rampStep_);
        if (fadeToSilence && gL == 0.0f && gR == 0.0f) {
            if (v.stopping) v.ended = true;
            // Setting f to the full count skips the remaining stages below.
            f = frames;  // a held voice keeps its place
            break;
        }
        if (!frame(f)) {
            f = frames;
            break;
        }
    }
    // Reached when the gains were already zero on entry, so the ramp loop never ran. A held voice
    // leaves here with its position unchanged.
    if (f < frames && fadeToSilence) {
        if (v.stopping) v.ended = true;  // already silent
        f = frames;
    }
    // Steady gains: when nothing is heard, the play head can jump to where the buffer leaves it.
    if constexpr (!Output) {
        if (f < frames) {
            // One multiplication replaces the frame loop: 480 frames at step 0.5 move the head by
            // 240. Ends and loops are then handled as in the frame step.
            const double end = pos + step * (frames - f);
            if (end >= 0.0 && end < length) {
                pos = end;
            } else if (loop) {
                pos = std::fmod(end, length);
                if (pos < 0.0) pos += length;
                if (pos >= length) pos = 0.0;
            } else {
                v.ended = true;
                pos = std::clamp(end, 0.0, std::nextafter(length, 0.0));
            }
            f = frames;
        }
    }
    for (; f < frames; ++f)
        if (!frame(f)) break;
    v.position = pos;
    v.gainLeft = gL;
    v.gainRight = gR;
}
