#include "presentation/EncourageText.h"

#include <random>

#include "level/GameManager.h"
#include "level/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "presentation/SoundSetting.h"

namespace {
std::mt19937& Rng() {
    static std::mt19937 rng{std::random_device{}()};
    return rng;
}
}  // namespace

EncourageText::EncourageText() {
    SetCallbacks(0);
}

EncourageText::~EncourageText() {
    if (instance == this) instance = nullptr;
}

void EncourageText::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void EncourageText::OnEnable() {
    instance = this;
}

void EncourageText::Scalein() {
    const int theme = PlayerPrefs::GetInt(PrefKeys::SelectTheme);
    GameManager* gm = GameManager::_instance;
    if (theme >= 1 && theme <= 3 && gm && !gm->encouragementTxt.empty()) {
        const auto& texts = gm->encouragementTxt;
        const size_t pick = std::uniform_int_distribution<size_t>(0, texts.size() - 1)(Rng());
        textwow = texts[pick];
        // One praise at a time: whatever is still up makes way at once.
        for (const auto& ref : texts)
            if (GameObject* other = ref.get(); other && other != textwow.get() && other->activeSelf()) {
                Tween::Cancel(other);
                other->transform()->localScale = Vector3(0.0f, 0.0f, 1.0f);
                other->SetActive(false);
            }
        if (GameObject* t = textwow.get()) t->SetActive(true);
    }
    shown_ = ++shownCount;
    if (GameObject* t = textwow.get()) {
        Tween::Cancel(t);  // a text shown again starts its pop afresh
        Tween::Scale(t, Vector3(0.5f, 0.5f, 1.0f), 0.35f)
            .SetAxes(TweenAxes::XY)
            .SetEase(EaseType::easeOutElastic);
    }
}

Coroutine EncourageText::ScaleOut() {
    const unsigned mine = shown_;
    co_await WaitForSeconds{0.35f};
    if (mine != shownCount) co_return;
    if (GameObject* t = textwow.get())
        Tween::Scale(t, Vector3(0.0f, 0.0f, 1.0f), 0.35f).SetAxes(TweenAxes::XY).SetEase(EaseType::linear);
    co_await WaitForSeconds{0.51f};
    if (mine != shownCount) co_return;
    if (GameObject* t = textwow.get()) t->SetActive(false);
}

Coroutine EncourageText::SoundOut() {
    const unsigned mine = shown_;
    co_await WaitForSeconds{0.6f};
    if (mine != shownCount) co_return;
    GameObject* t = textwow.get();
    clipsound = t ? t->GetComponent<AudioSource>() : nullptr;
    AudioSource* s = clipsound.get();
    // A praise sound is an effect sound: silent with sound off.
    if (!s || !SoundSetting::IsOn()) co_return;
    if (s->isActiveAndEnabled()) {
        s->Play();
    } else if (s->clip) {
        // From the text's own volume the text is already hidden when its sound is due; a hidden source
        // cannot play, so the clip is heard from where the player listens instead of being lost.
        Camera* cam = Camera::main();
        AudioSource::PlayClipAtPoint(s->clip, cam ? cam->transform()->position() : s->transform()->position(),
                                     s->volume);
    }
}

void EncourageText::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    // Every car of the train enters the volume; the text the first one brought up stays for the rest of
    // the train instead of a new pick per car.
    if (shown_ != 0 && shown_ == shownCount && textwow && textwow->activeSelf()) return;
    Scalein();
    const unsigned mine = shown_;
    Invoke(
        [this, mine] {
            if (mine == shownCount) StartCoroutine(ScaleOut());
        },
        1.0f, "ScaleOut");
    Invoke(
        [this, mine] {
            if (mine == shownCount) StartCoroutine(SoundOut());
        },
        2.0f, "SoundOut");
}
