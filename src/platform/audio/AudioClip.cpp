/*
 * Makes clips either from finished samples or from a function that renders them on first read.
 * Every route ends in the shared-buffer Create, which checks the format and trims the buffer to
 * whole frames. A lazy clip knows its frame count from the start, while its buffer stays empty
 * until data() calls MakeSamples.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>

#include "platform/core/Log.h"

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, std::vector<float> samples,
                                             int channels, int frequency) {
    // Trimming here, while the vector is still ours, saves the other overload a copy: 7 stereo
    // samples become 6. A bad channel count passes through untouched and is rejected there.
    if (channels == 1 || channels == 2)
        samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
    return Create(name, std::make_shared<const std::vector<float>>(std::move(samples)), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name,
                                             std::shared_ptr<const std::vector<float>> samples, int channels,
                                             int frequency) {
    if (channels != 1 && channels != 2) {
        Log::Error("AudioClip '" + name + "': channels must be 1 or 2, got " + std::to_string(channels));
        return nullptr;
    }
    if (frequency <= 0) {
        Log::Error("AudioClip '" + name + "': frequency must be positive, got " + std::to_string(frequency));
        return nullptr;
    }
    if (!samples) samples = std::make_shared<const std::vector<float>>();
    const size_t partial = samples->size() % static_cast<size_t>(channels);
    if (partial != 0)
        samples = std::make_shared<const std::vector<float>>(
            samples->begin(), samples->end() - static_cast<std::ptrdiff_t>(partial));
    // Key is private, so outside code can't construct a clip even though make_shared needs a
    // public constructor.
    auto clip = std::make_shared<AudioClip>(Key{});
    clip->name_ = name;
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    clip->frames_ = static_cast<int>(samples->size() / static_cast<size_t>(channels));
    clip->data_ = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateLazy(
    const std::string& name, int frames, int channels, int frequency,
    std::function<std::shared_ptr<const std::vector<float>>()> make) {
    // An empty buffer goes through Create for its format checks; the real frame count is set
    // afterwards.
    auto clip = Create(name, std::make_shared<const std::vector<float>>(), channels, frequency);
    if (!clip) return nullptr;
    clip->frames_ = std::max(0, frames);
    clip->make_ = std::move(make);
    return clip;
}

// Runs under call_once in data(). For 100 stereo frames it wants 200 samples: 150 gain 50 zeros,
// 250 lose the last 50.
void AudioClip::MakeSamples() const {
    auto samples = make_ ? make_() : nullptr;
    const size_t want = static_cast<size_t>(frames_) * static_cast<size_t>(channels_);
    if (!samples || samples->size() != want) {
        std::vector<float> fitted(want, 0.0f);
        if (samples) std::copy_n(samples->begin(), std::min(want, samples->size()), fitted.begin());
        samples = std::make_shared<const std::vector<float>>(std::move(fitted));
    }
    data_ = std::move(samples);
}
