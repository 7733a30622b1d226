#pragma once
// Lays out and draws every canvas into DrawList2D::Main() each frame (in LateFrame, after the game's
// LateUpdate and after modules added before it, such as tweens), and answers the input module's
// pointer events: hit test first, then the control under the pointer gets down, up, click and drag.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ModalQueue.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UILayout.h"

class CanvasGroup;
class RectTransform;

class UIModule : public EngineModule {
public:
    // The module of the current engine, or none.
    static UIModule* Get();

    void LateFrame() override {
        modals.Pump();  // a dialog whose turn came opens in the frame the one before it went
        if (!Renderer::NothingDrawn()) Draw(DrawList2D::Main());  // nobody would see the list
    }
    // Appends the triangles of every active canvas, bottom canvas first, parents before children.
    void Draw(DrawList2D& out);
    int drawnGraphics() const { return drawn_; }

    // A graphic as the next draw would put it: its place on screen and its canvas groups' alpha.
    struct DrawnGraphic {
        Graphic* graphic;
        Rect screenRect;
        float groupAlpha;
        bool blocksRaycasts;
    };
    // Every graphic of every active canvas, bottom first: what layout checks walk.
    std::vector<DrawnGraphic> DrawnGraphics() const;

    ModalQueue modals;  // the dialogs over every canvas take turns

    // Topmost graphic that takes taps at this screen point, or none. Skips graphics with raycastTarget
    // off and those under a canvas group that does not block raycasts.
    Graphic* Raycast(const Vector2& screenPoint) const;
    // The control that handles events for a graphic: the nearest enabled Selectable on it or above it.
    static Selectable* HandlerFor(Graphic* g);

    // Pointer events in screen pixels. PointerDown returns true when the UI took the pointer (the 3D
    // scene must not see it); PointerUp returns true when the pointer had gone down on the UI. A
    // cancelled pointer (clickAllowed false) ends its press without a click.
    bool PointerDown(int pointerId, const Vector2& position);
    void PointerMove(int pointerId, const Vector2& position);
    bool PointerUp(int pointerId, const Vector2& position, bool clickAllowed = true);

private:
    struct Item {
        Graphic* graphic;
        UILayout layout;
        float alpha;
        bool blocks;
    };
    struct Walker;
    void Collect(std::vector<Item>& items, bool applyTints) const;

    // The UI components of one object, found once and reused while its component list is unchanged
    // (type lookups dominated the walk otherwise).
    struct NodeInfo {
        uint64_t signature = 0;
        uint64_t seen = 0;  // walk that last used it
        RectTransform* rect = nullptr;
        Graphic* graphic = nullptr;
        CanvasGroup* group = nullptr;
        std::vector<Selectable*> selectables;
    };
    const NodeInfo& Info(GameObject* go) const;
    mutable std::unordered_map<int, NodeInfo> nodes_;
    mutable uint64_t walks_ = 0;

    struct PointerState {
        Ref<Selectable> press;
        Ref<Selectable> hover;
        Vector2 pressPosition, lastPosition;
        bool down = false;
    };
    PointerEventData Event(int id, const PointerState& s, const Vector2& pos) const;
    Selectable* HandlerAt(const Vector2& pos) const;
    void SetHover(int id, PointerState& s, Selectable* target, const Vector2& pos);

    std::unordered_map<int, PointerState> pointers_;
    mutable std::vector<Item> items_;
    DrawList2D scratch_;
    int drawn_ = 0;
};
