#pragma once
#include <memory>

#include "platform/core/AlphaTarget.h"
#include "platform/core/Behaviour.h"
#include "platform/render/Material.h"

// Draws the MeshFilter's mesh of its object with a material. Disabled or inactive: not drawn.
class MeshRenderer : public Behaviour, public IAlphaTarget {
public:
    MeshRenderer() { SetCallbacks(0); }
    std::shared_ptr<Material> material = std::make_shared<Material>();
    bool castShadows = true;
    bool receiveShadows = true;

    float GetAlpha() const override { return material ? material->color.a : 1.0f; }
    void SetAlpha(float a) override {
        if (material) material->color.a = a;
    }
};
