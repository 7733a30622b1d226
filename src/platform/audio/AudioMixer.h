#pragma once
// The software mixer both audio devices share: a fixed pool of voices, each a clip played with a pitch,
// per-channel gains and a loop flag, summed into interleaved stereo float output.
//
// Threading: Mix/Advance run on the device's thread; every other call is made by the game thread while
// holding the device lock (AudioDevice::Lock), so the two never touch a voice at the same time. Mix never
// allocates or frees: finished voices keep their clip until the game thread calls Reclaim.
#include <array>
#include <cstdint>
#include <memory>

class AudioClip;

struct VoiceId {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0 never names a voice
    bool valid() const { return generation != 0; }
    bool operator==(const VoiceId&) const = default;
};

struct VoiceParams {
    float gainLeft = 1.0f, gainRight = 1.0f;  // linear, applied to the left/right output
    float pitch = 1.0f;                       // playback rate multiplier; negative plays backwards
    bool loop = false;
    bool hold = false;  // fade out and keep the position (paused); fades back in when cleared
};

class AudioMixer {
public:
    static constexpr int kMaxVoices = 64;
    // Gain changes, starts and stops are spread over this long so they never click.
    static constexpr float kRampSeconds = 0.004f;

    explicit AudioMixer(int deviceRate = 48000);
    void SetDeviceRate(int rate);
    int deviceRate() const { return deviceRate_; }

    // Starts a voice at a position in clip frames. Gains fade in from silence. When every voice is busy,
    // the least important one (highest priority number, as for AudioSource::priority) that is no more
    // important than the new one is taken over; otherwise nothing starts and the id is invalid.
    VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, double startFrame,
                  int priority);
    void Update(VoiceId id, const VoiceParams& params);
    // Fades out and then ends. The id stops naming a playing voice at once.
    void Stop(VoiceId id);
    void SetPosition(VoiceId id, double frame);
    // Still sounding or holding: not stopped and not run off the end of a one-shot clip.
    bool IsPlaying(VoiceId id) const;
    double Position(VoiceId id) const;  // clip frames; 0 for a voice that is gone
    // Frees voices that have ended and drops their clips. Game thread only.
    void Reclaim();
    int VoicesInUse() const;  // including voices still fading out

    // Device thread. Adds every voice into out (frames × 2 floats, overwritten) and clamps to [-1, 1].
    void Mix(float* out, int frames);
    // Moves every voice on by this many frames as if mixed, without producing output.
    void Advance(int frames);

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        uint32_t generation = 0;
        bool inUse = false;     // slot owned by a voice (game thread sets, Reclaim clears)
        bool stopping = false;  // fading out to end
        bool ended = false;     // done; waiting for Reclaim
        int priority = 128;
        double position = 0.0;  // clip frames
        VoiceParams target;
        float gainLeft = 0.0f, gainRight = 0.0f;  // current, ramping towards the target
    };
    template <bool Output>
    void Run(float* out, int frames);
    template <bool Output>
    void RunVoice(Voice& v, float* out, int frames);
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;

    std::array<Voice, kMaxVoices> voices_;
    int deviceRate_ = 48000;
    float rampStep_ = 1.0f;  // largest gain change per output frame
    uint32_t nextGeneration_ = 1;
};
