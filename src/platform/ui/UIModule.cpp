/*
 * Flattens the active canvases into a bottom-first list of graphics, then draws that list or
 * searches it for hits. Collect orders the root canvases and Walker carries layout, alpha and
 * group flags down each tree. Draw reads the list forwards and Raycast backwards; both refill the
 * shared items_, so nothing called from Populate may raycast. Pointer events run a hit test, climb
 * to a Selectable and keep press and hover per pointer in pointers_.
 */
#include "platform/ui/UIModule.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"

UIModule* UIModule::Get() {
    Engine* e = Engine::Current();
    return e ? e->GetModule<UIModule>() : nullptr;
}

// Mixes the component instance IDs, in order, into a signature; a different signature means the
// component list changed and the cached pointers must be looked up again. The returned reference
// lasts until Collect prunes the entry, since inserting into an unordered_map does not move its
// elements.
const UIModule::NodeInfo& UIModule::Info(GameObject* go) const {
    uint64_t sig = 1469598103934665603ull;
    for (auto& c : go->components())
        sig = (sig ^ static_cast<uint64_t>(c->GetInstanceID())) * 1099511628211ull;
    NodeInfo& n = nodes_[go->GetInstanceID()];
    n.seen = walks_;
    // A new entry has signature 0, so a computed 0 must not count as a match.
    if (n.signature == sig && sig != 0) return n;
    n = NodeInfo{};
    n.signature = sig;
    n.seen = walks_;
    for (auto& c : go->components()) {
        Component* p = c.get();
        if (auto* r = dynamic_cast<RectTransform*>(p)) {
            if (!n.rect) n.rect = r;
        } else if (auto* g = dynamic_cast<Graphic*>(p)) {
            if (!n.graphic) n.graphic = g;  // one graphic per object draws
        } else if (auto* grp = dynamic_cast<CanvasGroup*>(p)) {
            if (!n.group) n.group = grp;
        } else if (auto* sel = dynamic_cast<Selectable*>(p)) {
            n.selectables.push_back(sel);
        }
    }
    return n;
}

// Visits depth first, parent before children, so a child lands later in the list and draws over
// its parent. Alpha and flags are passed by value, which confines a group's effect to its own
// subtree.
struct UIModule::Walker {
    const UIModule& module;
    std::vector<Item>& items;
    bool applyTints;

    void Visit(Transform* node, const UILayout& parent, float alpha, bool interactable, bool blocks,
               const Canvas* root) {
        GameObject* go = node->gameObject();
        // Returning here drops the whole subtree, not just this object.
        if (!go->activeSelf() || go->Internal_Destroying()) return;
        const NodeInfo& info = module.Info(go);
        if (CanvasGroup* group = info.group; group && group->enabled()) {
            if (group->ignoreParentGroups) {
                alpha = group->alpha;
                interactable = group->interactable;
                blocks = group->blocksRaycasts;
            } else {
                // Under a parent alpha of 0.5, a group at 0.4 gives 0.2; with ignoreParentGroups
                // it would give 0.4.
                alpha *= group->alpha;
                interactable = interactable && group->interactable;
                blocks = blocks && group->blocksRaycasts;
            }
        }
        UILayout layout = parent;
        // Root is set only for the canvas's own object. A nested canvas is placed by its rect like
        // any other element, and an object without a rect passes its parent's layout on.
        if (root && root->gameObject() == go)
            layout = root->RootLayout();
        else if (info.rect)
            layout = info.rect->ComputeLayout(parent);

        if (applyTints)
            for (Selectable* s : info.selectables)
                if (s->enabled()) s->Internal_ApplyTint(interactable);
        // A disabled graphic is left out, but its children are still visited.
        if (info.graphic && info.graphic->enabled())
            items.push_back(Item{info.graphic, layout, alpha, blocks});
        for (Transform* child : node->children()) Visit(child, layout, alpha, interactable, blocks, nullptr);
    }
};

void UIModule::Collect(std::vector<Item>& items, bool applyTints) const {
    items.clear();
    // Counts walks, not frames: hit tests add to it too. An entry last seen at walk 500 survives
    // the pruning at 600 and goes at 1200.
    ++walks_;
    std::vector<Canvas*> canvases;
    for (Canvas* c : Canvas::Active())
        if (c->gameObject()->activeInHierarchy() && c->isRootCanvas()) canvases.push_back(c);
    // Stable, so canvases with equal sortingOrder keep the order Canvas::Active() gives them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    Walker w{*this, items, applyTints};
    for (Canvas* c : canvases) w.Visit(c->transform(), c->RootLayout(), 1.0f, true, true, c);
    // Forget objects that have not been walked for a while (destroyed or long hidden).
    if (walks_ % 600 == 0)
        std::erase_if(nodes_, [&](const auto& kv) { return walks_ - kv.second.seen > 600; });
}

std::vector<UIModule::DrawnGraphic> UIModule::DrawnGraphics() const {
    std::vector<Item> items;
    Collect(items, false);
    std::vector<DrawnGraphic> out;
    out.reserve(items.size());
    for (const Item& it : items) out.push_back(DrawnGraphic{it.graphic, it.layout.screenRect(), it.alpha, it.blocks});
    return out;
}

void UIModule::Draw(DrawList2D& out) {
    Collect(items_, true);
    // A glyph baked mid-pass can grow an atlas and shift the texture coordinates of text emitted
    // before it; one more pass (with every glyph now baked) fixes that frame.
    for (int pass = 0; pass < 2; ++pass) {
        const uint64_t generation = Font::atlasGeneration();
        // Throws away the previous pass, so its vertices and count are not added twice.
        scratch_.Clear();
        drawn_ = 0;
        for (Item& it : items_) {
            // Raycast does not look at alpha, so a fully faded graphic can still take taps.
            if (it.alpha <= 0.0f) continue;
            it.graphic->Populate(scratch_, it.layout, it.graphic->stateTint * Color(1, 1, 1, it.alpha));
            ++drawn_;
        }
        if (generation == Font::atlasGeneration()) break;
    }
    const auto& v = scratch_.vertices();
    for (const auto& b : scratch_.batches()) out.AddTriangles(v.data() + b.first, b.count, b.texture, b.clip);
}

Graphic* UIModule::Raycast(const Vector2& p) const {
    Collect(items_, false);
    // Backwards, so the first match is the topmost. The test uses the graphic's screen rectangle,
    // not its visible shape.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->blocks || !it->graphic->raycastTarget) continue;
        if (it->layout.screenRect().Contains(p)) return it->graphic;
    }
    return nullptr;
}

Selectable* UIModule::HandlerFor(Graphic* g) {
    if (!g) return nullptr;
    for (Transform* t = g->transform(); t; t = t->parent()) {
        for (auto& c : t->gameObject()->components())
            if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->isActiveAndEnabled()) return s;
        // Checked after the object's own components, so a Selectable on the canvas object still
        // counts but nothing above that canvas does.
        if (t->gameObject()->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

Selectable* UIModule::HandlerAt(const Vector2& pos) const {
    return HandlerFor(Raycast(pos));
}

PointerEventData UIModule::Event(int id, const PointerState& s, const Vector2& pos) const {
    PointerEventData e;
    e.pointerId = id;
    e.position = pos;
    e.pressPosition = s.pressPosition;
    // Measured from the last recorded position, so callers update lastPosition after a drag event:
    // from x 100 to 130 gives 30.
    e.delta = pos - s.lastPosition;
    return e;
}

void UIModule::SetHover(int id, PointerState& s, Selectable* target, const Vector2& pos) {
    Selectable* old = s.hover.get();
    if (old == target) return;
    PointerEventData e = Event(id, s, pos);
    s.hover = target;
    if (old) old->OnPointerExit(e);
    if (target) target->OnPointerEnter(e);
}

bool UIModule::PointerDown(int id, const Vector2& pos) {
    PointerState& s = pointers_[id];
    Graphic* hit = Raycast(pos);
    Selectable* target = HandlerFor(hit);
    SetHover(id, s, target, pos);
    // Recorded before OnPointerDown, so the press event has a zero delta.
    s.lastPosition = pos;
    if (!hit) {
        s.down = false;
        s.press = nullptr;
        return false;
    }
    s.down = true;
    s.pressPosition = pos;
    s.press = target;
    if (target) target->OnPointerDown(Event(id, s, pos));
    // True even without a control: a plain panel also keeps the pointer from the scene.
    return true;
}

void UIModule::PointerMove(int id, const Vector2& pos) {
    PointerState& s = pointers_[id];
    // Touches hover only while down; the mouse hovers whenever it moves.
    if (id == PointerEventData::kMouse || s.down) SetHover(id, s, HandlerAt(pos), pos);
    if (s.down && pos != s.lastPosition)
        if (Selectable* p = s.press.get()) p->OnDrag(Event(id, s, pos));
    s.lastPosition = pos;
}

bool UIModule::PointerUp(int id, const Vector2& pos, bool clickAllowed) {
    auto found = pointers_.find(id);
    if (found == pointers_.end()) return false;
    PointerState& s = found->second;
    const bool wasDown = s.down;
    Selectable* press = s.press.get();
    // Cleared before the handlers run, so they find the press already over.
    s.down = false;
    s.press = nullptr;
    if (press) {
        PointerEventData e = Event(id, s, pos);
        press->OnPointerUp(e);
        // A click needs the release to be over the pressed control; OnPointerUp is sent either
        // way.
        if (clickAllowed && HandlerAt(pos) == press) press->OnPointerClick(e);
    }
    if (id != PointerEventData::kMouse) {
        // Must precede the erase, because s refers to the map entry.
        SetHover(id, s, nullptr, pos);
        pointers_.erase(id);
    } else {
        s.lastPosition = pos;
    }
    return wasDown;
}
