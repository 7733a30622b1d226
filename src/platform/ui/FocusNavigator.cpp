/*
 * Moves a focus ring between the controls a tap could reach, and taps the focused one by feeding
 * finger events to the input module. While navigation is active, Update collects the stops afresh,
 * moves the focus, replaces it if its object is no longer a stop, and then places the ring. The
 * focused object is kept between frames but its rect is not, so the ring follows a control that
 * moves.
 */
#include "platform/ui/FocusNavigator.h"

#include <cmath>
#include <limits>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/InputModule.h"
#include "platform/input/Picking.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIModule.h"

namespace {

constexpr Color kRing = Color::FromHex(0xFFD400);
constexpr float kRingWidth = 6.0f;  // pixels
constexpr float kStopSize = 90.0f;  // pixels: the ring round a 3D stop

bool OnScreen(const Vector2& p) { return p.x >= 0 && p.y >= 0 && p.x < Screen::width && p.y < Screen::height; }

}  // namespace

void FocusNavigator::Suppress() {
    // Update compares with <=, so a call in frame 100 suppresses frames 100 and 101, and one call
    // a frame leaves no gap.
    suppressedUntil_ = static_cast<int>(Time::frameCount) + 1;
}

std::optional<Vector2> FocusNavigator::focusPoint() const {
    GameObject* go = focus_.get();
    if (!active_ || !go) return std::nullopt;
    // Collected again here, so a focused control that is now covered or off screen gives no point.
    std::vector<Stop> stops;
    Collect(stops);
    for (const Stop& s : stops)
        if (s.object == go) return s.rect.center();
    return std::nullopt;
}

void FocusNavigator::Collect(std::vector<Stop>& out) const {
    UIModule* ui = UIModule::Get();
    // A button is a stop when a tap at its centre would reach it (nothing modal over it).
    for (Button* b : FindObjectsOfType<Button>()) {
        if (!b->IsInteractable()) continue;
        RectTransform* rt = b->rectTransform();
        if (!rt) continue;
        const Rect r = rt->GetWorldRect();
        const Vector2 c = r.center();
        if (r.width <= 0 || r.height <= 0 || !OnScreen(c)) continue;
        // Whatever the raycast finds at the centre must lead back to this very button. Without a
        // UI module no button is a stop.
        if (!ui || UIModule::HandlerFor(ui->Raycast(c)) != b) continue;
        out.push_back({b->gameObject(), r});
    }
    Camera* cam = Camera::current();
    if (!cam) return;
    for (FocusTarget* t : FindObjectsOfType<FocusTarget>()) {
        if (!t->isActiveAndEnabled()) continue;
        auto p = ObjectScreenPoint(*t->gameObject(), *cam);
        if (!p || !OnScreen(*p)) continue;
        if (ui && ui->Raycast(*p)) continue;  // under the UI: a tap there would not reach it
        // The pick must return this very object, so a target behind another pickable one is left
        // out.
        if (PickObject(cam->ScreenPointToRay(*p)) != t->gameObject()) continue;
        out.push_back({t->gameObject(), Rect(p->x - kStopSize * 0.5f, p->y - kStopSize * 0.5f, kStopSize, kStopSize)});
    }
}

// With no current stop the direction is ignored. With one, the focus stays put when nothing lies
// that way, which is also what a zero direction does.
void FocusNavigator::Move(const std::vector<Stop>& stops, const Vector2& dir) {
    const Stop* current = nullptr;
    for (const Stop& s : stops)
        if (s.object == focus_.get()) current = &s;
    if (!current) {
        // Nothing focused yet: start at the stop nearest the top-left corner.
        const Stop* first = nullptr;
        float best = std::numeric_limits<float>::max();
        for (const Stop& s : stops) {
            const Vector2 c = s.rect.center();
            // Screen y runs upward, so this adds the distance from the left to the drop from the
            // top: on a 1080 high screen the point (100, 1000) scores 180.
            const float d = c.x + (Screen::height - c.y);
            if (d < best) best = d, first = &s;
        }
        if (first) focus_ = first->object;
        return;
    }
    // The nearest stop in that direction, favouring those straight ahead over those off to the side.
    const Vector2 from = current->rect.center();
    const Stop* next = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const Stop& s : stops) {
        if (&s == current) continue;
        const Vector2 d = s.rect.center() - from;
        const float along = d.x * dir.x + d.y * dir.y;
        // Leaves out stops behind, level with, or within a pixel of the current one along the
        // direction.
        if (along <= 1.0f) continue;
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        // Moving right, a stop at offset (100, 50) scores 200 and one at (180, 0) scores 180, so
        // the straight one wins though it is farther.
        const float score = along + 2.0f * across;
        if (score < best) best = score, next = &s;
    }
    if (next) focus_ = next->object;
}

void FocusNavigator::ShowRing(const Rect* rect) {
    if (!rect) {
        if (GameObject* r = ring_.get()) r->SetActive(false);
        return;
    }
    if (!ring_) {
        // On top of every screen, in pixels; it survives scene loads like the input it follows.
        GameObject* go = GameObject::Create("FocusRing");
        DontDestroyOnLoad(go);
        auto* canvas = go->AddComponent<Canvas>();
        // At one pixel per canvas unit the stops' screen rects can be used for the frame
        // unconverted.
        canvas->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
        canvas->scaleFactor = 1.0f;
        canvas->sortingOrder = 32000;
        auto* frame = GameObject::Create("Frame", go->transform())->AddComponent<RectTransform>();
        frame->SetAnchoredRect({0, 0}, Vector2::zero, Vector2::one);
        // Top, bottom, left and right bars. The anchors stretch each along its edge and the size
        // gives only its thickness, so resizing the frame is enough to reshape the ring.
        const struct {
            Vector2 anchorMin, anchorMax, size;
        } sides[] = {{{0, 1}, {1, 1}, {0, kRingWidth}},
                     {{0, 0}, {1, 0}, {0, kRingWidth}},
                     {{0, 0}, {0, 1}, {kRingWidth, 0}},
                     {{1, 0}, {1, 1}, {kRingWidth, 0}}};
        for (const auto& side : sides) {
            GameObject* bar = GameObject::Create("Side", frame->transform());
            auto* rt = bar->AddComponent<RectTransform>();
            rt->anchorMin = side.anchorMin;
            rt->anchorMax = side.anchorMax;
            rt->sizeDelta = side.size;
            rt->anchoredPosition = Vector2::zero;
            auto* img = bar->AddComponent<Image>();
            img->color = kRing;
            // The ring's canvas is above the others; if its bars took hits, they could block taps
            // and make Collect drop the buttons under them.
            img->raycastTarget = false;
        }
        ring_ = go;
        ringRect_ = frame;
    }
    ring_->SetActive(true);
    if (RectTransform* rt = ringRect_.get()) {
        // The pad is 10 pixels a side, so a 200 by 50 stop gets a 220 by 70 frame.
        const float pad = kRingWidth + 4.0f;
        rt->anchoredPosition = Vector2(rect->center().x, rect->center().y);
        rt->sizeDelta = Vector2(rect->width + 2 * pad, rect->height + 2 * pad);
    }
}

void FocusNavigator::Update(InputModule& input) {
    const bool suppressed = Time::frameCount <= suppressedUntil_;
    // A pointer takes over from the ring.
    if (input.MouseButtonDown(0) || !input.touches().empty()) active_ = false;

    Vector2 dir;
    // The tests overwrite each other, so with several directions in one frame the last wins: down
    // over up, and vertical over horizontal.
    if (input.KeyDown(KeyCode::LeftArrow) || input.PadButtonDown(GamepadButton::DPadLeft)) dir = Vector2(-1, 0);
    if (input.KeyDown(KeyCode::RightArrow) || input.PadButtonDown(GamepadButton::DPadRight)) dir = Vector2(1, 0);
    if (input.KeyDown(KeyCode::UpArrow) || input.PadButtonDown(GamepadButton::DPadUp)) dir = Vector2(0, 1);
    if (input.KeyDown(KeyCode::DownArrow) || input.PadButtonDown(GamepadButton::DPadDown)) dir = Vector2(0, -1);
    const bool press = input.KeyDown(KeyCode::Return) || input.KeyDown(KeyCode::KeypadEnter) ||
                       input.PadButtonDown(GamepadButton::A);

    // Hiding the ring here leaves focus_ as it was, so navigation can resume at the same control.
    // A press while the ring is inactive also ends here and taps nothing.
    if (suppressed || !(active_ || dir != Vector2::zero)) {
        ShowRing(nullptr);
        return;
    }
    std::vector<Stop> stops;
    Collect(stops);
    if (dir != Vector2::zero) {
        // When the ring was not active, this press only brings it up: a focus that is still a stop
        // is kept, otherwise the top-left stop is taken.
        const bool wasActive = active_ && focus_;
        active_ = true;
        if (wasActive)
            Move(stops, dir);
        else
            Move(stops, Vector2::zero);  // the first press shows where the focus is
    }
    const Stop* current = nullptr;
    for (const Stop& s : stops)
        if (s.object == focus_.get()) current = &s;
    if (!current) {
        // The focused control went away (a new screen): focus the first of what is there now.
        focus_ = Ref<GameObject>();
        Move(stops, Vector2::zero);
        for (const Stop& s : stops)
            if (s.object == focus_.get()) current = &s;
    }
    ShowRing(current ? &current->rect : nullptr);
    if (press && current) {
        const Vector2 p = current->rect.center();
        // Both events share one finger id and one point, the same centre that Collect tested, so
        // they form a single tap there.
        input.Feed(InputEvent::Finger(InputEvent::Type::TouchDown, kFinger, p));
        input.Feed(InputEvent::Finger(InputEvent::Type::TouchUp, kFinger, p));
        active_ = true;  // the taps are ours: keep the ring
    }
}
