#pragma once
// What a screen shows the player, as rectangles, and the checks every screen passes at any window
// size: every control and every text inside the window, clear of every other control and text, and
// clear of every ad on screen. Whatever lies under a full-window cover (a dialog's dim layer, a
// full-screen ad) is hidden and not checked against what is over it.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIModule.h"

namespace ScreenLayout {

struct Item {
    std::string name;
    Rect rect;                   // screen pixels from the bottom-left
    bool control = false;        // a button; otherwise a text
    GameObject* object = nullptr;
    GameObject* owner = nullptr;  // the control a text belongs to, if any
};

struct Snapshot {
    std::vector<Item> items;                          // topmost layer only, in draw order
    std::vector<std::pair<std::string, Rect>> ads;    // banners on screen
    Rect window;
};

// Canvases of the ad network: their creatives are the ads to keep clear of.
inline bool IsBannerCanvas(const Transform* t) {
    for (; t; t = t->parent())
        if (t->gameObject()->name == "AdsBannerCanvas") return true;
    return false;
}

inline GameObject* OwningControl(GameObject* go) {
    for (Transform* t = go->transform(); t; t = t->parent())
        if (auto* b = t->gameObject()->GetComponent<Button>(); b && b->isActiveAndEnabled()) return t->gameObject();
    return nullptr;
}

inline std::string PathOf(GameObject* go) {
    std::string p = go->name;
    for (Transform* t = go->transform()->parent(); t; t = t->parent()) p = t->gameObject()->name + "/" + p;
    return p;
}

inline Snapshot Take() {
    Snapshot s;
    s.window = Rect(0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    UIModule* ui = UIModule::Get();
    if (!ui) return s;
    std::vector<GameObject*> seenControls;
    for (const UIModule::DrawnGraphic& d : ui->DrawnGraphics()) {
        Graphic* g = d.graphic;
        GameObject* go = g->gameObject();
        const Rect& r = d.screenRect;
        if (IsBannerCanvas(go->transform())) {
            // A banner's creative is the graphic right under the banner canvas.
            Transform* parent = go->transform()->parent();
            if (parent && parent->gameObject()->name == "AdsBannerCanvas") s.ads.emplace_back(go->name, r);
            continue;
        }
        if (d.groupAlpha < 0.05f) continue;
        const float alpha = d.groupAlpha * g->color.a;
        // A cover hides all drawn before it, the banners too.
        if (dynamic_cast<Image*>(g) && alpha >= 0.3f && g->raycastTarget && d.blocksRaycasts &&
            r.xMin() <= 1 && r.yMin() <= 1 && r.xMax() >= s.window.xMax() - 1 && r.yMax() >= s.window.yMax() - 1) {
            s.items.clear();
            s.ads.clear();
            seenControls.clear();
            continue;
        }
        if (auto* text = dynamic_cast<Text*>(g)) {
            if (text->text.empty() || alpha < 0.05f) continue;
            Rect drawn = text->GetDrawnScreenRect();
            if (drawn.width <= 0.5f || drawn.height <= 0.5f) continue;
            // Line boxes reach past the ink by about this much above and below.
            const float pad = drawn.height * 0.12f;
            drawn = Rect(drawn.x, drawn.y + pad, drawn.width, drawn.height - 2 * pad);
            s.items.push_back(Item{PathOf(go), drawn, false, go, OwningControl(go)});
            continue;
        }
        if (auto* b = go->GetComponent<Button>(); b && b->isActiveAndEnabled()) {
            if (std::find(seenControls.begin(), seenControls.end(), go) != seenControls.end()) continue;
            if (r.width <= 0.5f || r.height <= 0.5f) continue;
            seenControls.push_back(go);
            s.items.push_back(Item{PathOf(go), r, true, go, nullptr});
        }
    }
    return s;
}

inline bool IsAncestor(const GameObject* a, const GameObject* b) {
    for (const Transform* t = b->transform()->parent(); t; t = t->parent())
        if (t->gameObject() == a) return true;
    return false;
}

inline bool Overlap(const Rect& a, const Rect& b, float slack = 1.0f) {
    return a.xMin() + slack < b.xMax() && b.xMin() + slack < a.xMax() && a.yMin() + slack < b.yMax() &&
           b.yMin() + slack < a.yMax();
}

inline std::string Describe(const Rect& r) {
    std::ostringstream o;
    o << "(" << r.xMin() << ", " << r.yMin() << ")-(" << r.xMax() << ", " << r.yMax() << ")";
    return o.str();
}

// One line per fault; empty when the screen is sound.
inline std::vector<std::string> Problems(const Snapshot& s) {
    std::vector<std::string> out;
    const float slack = 1.0f;
    for (const Item& it : s.items) {
        const Rect& r = it.rect;
        if (r.xMin() < s.window.xMin() - slack || r.yMin() < s.window.yMin() - slack ||
            r.xMax() > s.window.xMax() + slack || r.yMax() > s.window.yMax() + slack)
            out.push_back(it.name + " leaves the window: " + Describe(r));
        for (const auto& [ad, a] : s.ads)
            if (Overlap(r, a)) out.push_back(it.name + " under the ad " + ad + ": " + Describe(r));
    }
    // Texts of a control are part of it; everything else stands clear of everything else.
    for (size_t i = 0; i < s.items.size(); ++i) {
        const Item& a = s.items[i];
        if (a.owner && !a.control) continue;
        for (size_t j = i + 1; j < s.items.size(); ++j) {
            const Item& b = s.items[j];
            if (b.owner && !b.control) continue;
            if (IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
            // One label drawn twice (a drop shadow or an outline under it).
            if (!a.control && !b.control)
                if (auto *ta = a.object->GetComponent<Text>(), *tb = b.object->GetComponent<Text>();
                    ta && tb && ta->text == tb->text)
                    continue;
            if (Overlap(a.rect, b.rect))
                out.push_back(a.name + " overlaps " + b.name + ": " + Describe(a.rect) + " and " +
                              Describe(b.rect));
        }
    }
    return out;
}

inline std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "  " + l + "\n";
    return s;
}

}  // namespace ScreenLayout
