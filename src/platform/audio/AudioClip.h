#pragma once
// A block of PCM sound: float samples in [-1, 1], interleaved by channel. Immutable once made, so the
// mixer thread can read it while the game holds it. A clip may be made before its samples (CreateLazy):
// they are made the first time anything reads them.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class AudioClip {
public:
    // Samples are interleaved (L R L R ... for stereo). channels must be 1 or 2 and frequency positive;
    // otherwise logs an error and returns null. A trailing partial frame is dropped.
    static std::shared_ptr<AudioClip> Create(const std::string& name, std::vector<float> samples,
                                             int channels, int frequency);
    // The same over samples that other clips may share: nothing is copied (unless a partial frame must
    // go), so clips made again from one rendering hold one buffer between them.
    static std::shared_ptr<AudioClip> Create(const std::string& name,
                                             std::shared_ptr<const std::vector<float>> samples, int channels,
                                             int frequency);

    // A clip of `frames` sample frames whose samples `make` produces on the first read of data() (from
    // whichever thread reads first); a result of another length is cut or padded with silence to it.
    static std::shared_ptr<AudioClip> CreateLazy(
        const std::string& name, int frames, int channels, int frequency,
        std::function<std::shared_ptr<const std::vector<float>>()> make);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }  // Hz
    int samples() const { return frames_; }       // sample frames per channel
    float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / frequency_ : 0.0f; }  // s
    const std::vector<float>& data() const {
        if (make_) std::call_once(made_, [this] { MakeSamples(); });
        return *data_;
    }
    // One sample of one channel; frame and channel must be in range.
    float Sample(int frame, int channel) const {
        return data()[static_cast<size_t>(frame) * channels_ + channel];
    }

private:
    struct Key {
        explicit Key() = default;
    };

public:
    explicit AudioClip(Key) {}

private:
    std::string name_;
    void MakeSamples() const;

    mutable std::shared_ptr<const std::vector<float>> data_;  // never null once data() returns
    std::function<std::shared_ptr<const std::vector<float>>()> make_;
    mutable std::once_flag made_;
    int channels_ = 1;
    int frequency_ = 48000;
    int frames_ = 0;
};
