/*
 * Each test gets a fresh engine and audio module, builds sources with MakeSource from generated
 * clips, and reads the mix through Pull. Peak and MaxStep then reduce the pulled samples to one
 * number to compare.
 */
#pragma once
// A headless engine with the null audio device, which tests pull output from by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "support/EngineFixture.h"

class AudioFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Volume and pause are static and outlive the engine, so they are reset on both sides of a
        // test.
        AudioListener::volume = 1.0f;
        AudioListener::pause = false;
        audio = engine->AddModule(AudioModule::Create(true));
        device = audio->nullDevice();
        ASSERT_NE(device, nullptr);
        // Leaves Pull in charge of how much output is mixed, so sample counts are exact.
        device->autoAdvance = false;
    }
    void TearDown() override {
        AudioListener::volume = 1.0f;
        AudioListener::pause = false;
        EngineFixture::TearDown();
    }

    // Pulls frames of stereo output.
    std::vector<float> Pull(int frames) {
        // Two interleaved samples per frame: 1000 frames give 2000 floats, left first.
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        device->Mix(out.data(), frames);
        return out;
    }
    static float Peak(const std::vector<float>& s) {
        float p = 0.0f;
        for (float v : s) p = std::max(p, std::fabs(v));
        return p;
    }
    // Largest jump between neighbouring frames of one channel (0 = left).
    static float MaxStep(const std::vector<float>& s, int channel = 0) {
        float m = 0.0f;
        // Samples of one channel lie two apart, so channel 1 starts with s[3] - s[1]. Fewer than
        // two frames give 0.
        for (size_t i = 2 + channel; i < s.size(); i += 2) m = std::max(m, std::fabs(s[i] - s[i - 2]));
        return m;
    }

    // A mono clip of a constant level: every gain change shows up directly in the output.
    static std::shared_ptr<AudioClip> Constant(float level, int frames, int rate = 48000) {
        return AudioClip::Create("dc", std::vector<float>(frames, level), 1, rate);
    }
    static std::shared_ptr<AudioClip> Sine(float hz, float seconds, int rate = 48000, float amp = 0.5f) {
        std::vector<float> s(static_cast<size_t>(seconds * rate));
        for (size_t i = 0; i < s.size(); ++i) s[i] = amp * std::sin(2.0f * 3.14159265f * hz * i / rate);
        return AudioClip::Create("sine", std::move(s), 1, rate);
    }

    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, bool loop = true,
                            const Vector3& at = Vector3::zero) {
        GameObject* go = GameObject::Create("Speaker");
        go->transform()->SetPosition(at);
        auto* s = go->AddComponent<AudioSource>();
        // Nothing should sound until the test has set its fields and calls Play.
        s->playOnAwake = false;
        s->clip = std::move(clip);
        s->loop = loop;
        return s;
    }

    // Set in SetUp and not owned here; neither may be used after the engine is torn down.
    AudioModule* audio = nullptr;
    NullAudioDevice* device = nullptr;
};
