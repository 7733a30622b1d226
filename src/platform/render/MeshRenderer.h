#pragma once
#include <memory>
#include <optional>

#include "platform/core/AlphaTarget.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

class Renderer;

// Draws the MeshFilter's mesh of its object with a material. Disabled or inactive: not drawn.
// While enabled it is on its renderer's list, so drawing never searches the scene for renderers.
class MeshRenderer : public Behaviour, public IAlphaTarget {
public:
    MeshRenderer() { SetCallbacks(0); }
    ~MeshRenderer() override;

    // The look, shared by every renderer that looks alike: what one renderer alone changes (a fade, a
    // flash of colour) goes to its tint and alpha, never into the shared material.
    std::shared_ptr<Material> material = std::make_shared<Material>();
    Color tint = Color::white;    // multiplies the material's colour, this renderer only
    std::optional<float> alpha;   // this renderer's opacity, 0..1; none: the material's
    Vector2 textureOffset = Vector2(0, 0);  // added to the material's UV offset, this renderer only (scrolling)
    bool isStatic = false;        // stays where it is once enabled (ground, scenery): its pose may be kept
    bool castShadows = true;
    bool receiveShadows = true;
    // Detail by distance: one surface drawn as a tree of tiles, each coarser tile standing in for the finer
    // ones it covers. A renderer whose coarseness (`detailError`, world units its mesh departs from the
    // finest surface; 0: the finest) would show at its distance is left out; so is one whose stand-in
    // (`coarser`, bounds local to this renderer's object) would not. Along any chain exactly one is drawn;
    // with the renderer's detail saving off, the finest. Never merged into static batches.
    struct StandIn {
        float detailError = 0.0f;  // world units, > 0
        Bounds bounds;
    };
    float detailError = 0.0f;
    std::optional<StandIn> coarser;
    bool inDetailTree() const { return detailError > 0.0f || coarser.has_value(); }

    float GetAlpha() const override { return alpha ? *alpha : (material ? material->color.a : 1.0f); }
    void SetAlpha(float a) override { alpha = a; }
    // The colour it is drawn with: the material's times the tint, at this renderer's opacity.
    Color DrawColor() const {
        Color c = material ? material->color : Color::white;
        c = Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, GetAlpha() * tint.a);
        return c;
    }

    // The UV offset it is drawn with: the material's plus this renderer's.
    Vector2 DrawTextureOffset() const {
        const Vector2 base = material ? material->textureOffset : Vector2(0, 0);
        return Vector2(base.x + textureOffset.x, base.y + textureOffset.y);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Renderer;
    int registrations_ = 0;  // renderers whose list holds this one
    // The pose and mesh it was last drawn with, and for how many frames they have not changed: what has
    // settled casts its shadow from the kept shadow map.
    Matrix4 drawnPose_;
    const Mesh* drawnMesh_ = nullptr;
    uint64_t drawnMeshVersion_ = 0;
    int stillFrames_ = 0;
};

// Marks every mesh renderer under root (itself included, inactive ones too) as static scenery.
void MarkStatic(GameObject* root);
