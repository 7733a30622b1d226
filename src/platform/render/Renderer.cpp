#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

RenderQuality RenderQuality::ForLevel(int level) {
    RenderQuality q;
    if (level >= 3) {
        q.shadows = true;
        q.shadowMapSize = 1024;
        q.shadowDistance = 70.0f;
    }
    if (level >= 4) {
        q.shadowMapSize = 2048;
        q.shadowDistance = 110.0f;
        q.softShadows = true;
        q.msaaSamples = 4;
    }
    return q;
}

Frustum Frustum::FromMatrix(const Matrix4& m) {
    // Gribb-Hartmann: each clip plane is row 3 plus or minus another row (GL clip space, -w..w on every axis).
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    Frustum f;
    f.planes[0] = r3 + r0;
    f.planes[1] = r3 - r0;
    f.planes[2] = r3 + r1;
    f.planes[3] = r3 - r1;
    f.planes[4] = r3 + r2;
    f.planes[5] = r3 - r2;
    for (auto& p : f.planes) {
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (len > 0.0f) p = p / len;
    }
    return f;
}

bool Frustum::Intersects(const Bounds& b) const {
    for (const auto& p : planes) {
        float centre = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
        float reach = std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
        if (centre + reach < 0.0f) return false;
    }
    return true;
}

Bounds TransformBounds(const Bounds& local, const Matrix4& m) {
    Bounds out;
    out.center = m.MultiplyPoint3x4(local.center);
    const Vector3& e = local.extents;
    out.extents = Vector3(std::fabs(m(0, 0)) * e.x + std::fabs(m(0, 1)) * e.y + std::fabs(m(0, 2)) * e.z,
                          std::fabs(m(1, 0)) * e.x + std::fabs(m(1, 1)) * e.y + std::fabs(m(1, 2)) * e.z,
                          std::fabs(m(2, 0)) * e.x + std::fabs(m(2, 1)) * e.y + std::fabs(m(2, 2)) * e.z);
    return out;
}

Renderer::~Renderer() {
    for (MeshRenderer* r : meshRenderers_) --r->registrations_;
}

void Renderer::Register(MeshRenderer* r) {
    if (!r || !registrySlots_.emplace(r, meshRenderers_.size()).second) return;
    meshRenderers_.push_back(r);
    ++r->registrations_;
}

void Renderer::Unregister(MeshRenderer* r) {
    auto it = registrySlots_.find(r);
    if (it == registrySlots_.end()) return;
    const size_t slot = it->second;
    registrySlots_.erase(it);
    MeshRenderer* last = meshRenderers_.back();
    meshRenderers_.pop_back();
    if (last != r) {
        meshRenderers_[slot] = last;
        registrySlots_[last] = slot;
    }
    --r->registrations_;
}

uint64_t Renderer::MakeDrawKey(bool blended, float viewDepth) {
    // Orders floats as unsigned integers: flip all bits of negatives, only the sign bit of the rest.
    uint32_t bits;
    static_assert(sizeof bits == sizeof viewDepth);
    std::memcpy(&bits, &viewDepth, sizeof bits);
    bits = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
    if (blended) bits = ~bits;  // back to front
    return (static_cast<uint64_t>(blended ? 1 : 0) << 63) | (static_cast<uint64_t>(bits) << 31);
}

bool Renderer::NothingDrawn() {
    Engine* e = Engine::Current();
    Renderer* r = e ? e->GetModule<Renderer>() : nullptr;
    return r && !r->walkScene_;
}

void Renderer::SetSceneWalk(bool on) {
    walkScene_ = on || !headless();
}

void Renderer::Render() {
    if (!walkScene_) {
        ++stats_.frames;
        DrawList2D::Main().Clear();
        return;
    }
    CollectScene(frame_);
    stats_.visibleRenderers = 0;
    stats_.culledRenderers = 0;
    stats_.shadowCasters = 0;
    stats_.drawCalls = 0;
    stats_.triangles = 0;
    stats_.particles = 0;
    stats_.uiBatches = 0;
    stats_.shadows = false;
    stats_.msaaSamples = 0;
    stats_.quality = frame_.quality;
    for (const auto& item : frame_.items) {
        if (item.visible) {
            ++stats_.visibleRenderers;
            stats_.triangles += static_cast<int64_t>(item.mesh->triangles().size() / 3);
        } else {
            ++stats_.culledRenderers;
        }
    }
    DrawFrame(frame_);
    ++stats_.frames;
    // The UI refills the list every frame.
    DrawList2D::Main().Clear();
}

void Renderer::CollectScene(FrameData& f) {
    f.items.clear();
    f.draws.clear();
    f.particleSystems.clear();
    f.quality = QualitySettings::GetQualityLevel();
    f.camera = Camera::current();

    f.lightDirection = Vector3(0.35f, -0.8f, 0.45f).normalized();
    f.lightColor = Color(1.0f, 0.96f, 0.88f, 1.0f);
    f.lightIntensity = 1.0f;
    f.lightShadows = true;
    for (Light* l : FindObjectsOfType<Light>()) {
        if (l->type != LightType::Directional) continue;
        f.lightDirection = l->transform()->forward().normalized();
        f.lightColor = l->color;
        f.lightIntensity = l->intensity;
        f.lightShadows = l->shadows;
        break;
    }

    Frustum frustum;
    if (f.camera) {
        Transform* ct = f.camera->transform();
        f.cameraPosition = ct->position();
        Quaternion rot = ct->rotation();
        f.cameraForward = rot * Vector3::forward;
        f.cameraRight = rot * Vector3::right;
        f.cameraUp = rot * Vector3::up;
        f.view = f.camera->worldToCameraMatrix();
        f.projection = f.camera->projectionMatrix();
        f.viewProjection = f.projection * f.view;
        frustum = Frustum::FromMatrix(f.viewProjection);
    }

    if (!seeded_) {
        // Renderers enabled before this module was added never found it.
        seeded_ = true;
        for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>()) Register(r);
    }
    for (MeshRenderer* r : meshRenderers_) {
        MeshFilter* filter = r->GetComponent<MeshFilter>();
        if (!filter || !filter->mesh || filter->mesh->empty()) continue;
        DrawItem item;
        item.renderer = r;
        item.mesh = filter->mesh;
        item.material = r->material.get();
        item.color = r->DrawColor();
        item.uvOffset = r->DrawTextureOffset();
        item.model = r->transform()->localToWorldMatrix();
        item.worldBounds = TransformBounds(item.mesh->bounds(), item.model);
        item.visible = f.camera && frustum.Intersects(item.worldBounds);
        item.viewDepth = f.camera ? Vector3::Dot(item.worldBounds.center - f.cameraPosition, f.cameraForward) : 0;
        f.items.push_back(std::move(item));
    }
    // The registry's order follows enabling and removal; object ids put ties back in creation order.
    std::sort(f.items.begin(), f.items.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.renderer->GetInstanceID() < b.renderer->GetInstanceID();
    });
    for (size_t i = 0; i < f.items.size(); ++i) {
        DrawItem& item = f.items[i];
        if (!item.visible) continue;
        // A renderer faded below full opacity needs blending to show the fade.
        item.blended = (item.material && item.material->transparent) || item.color.a < 0.999f;
        f.draws.push_back(DrawKey{MakeDrawKey(item.blended, item.viewDepth), static_cast<uint32_t>(i)});
    }
    std::sort(f.draws.begin(), f.draws.end(), [](const DrawKey& a, const DrawKey& b) {
        return a.key != b.key ? a.key < b.key : a.item < b.item;
    });

    for (ParticleSystem* ps : FindObjectsOfType<ParticleSystem>())
        if (ps->particleCount() > 0) f.particleSystems.push_back(ps);
}

// Backend factories, each in its own file.
std::unique_ptr<Renderer> MakeHeadlessRenderer();
std::unique_ptr<Renderer> MakeGLRenderer();

std::unique_ptr<Renderer> Renderer::Create(bool headless) {
    if (!headless) {
        if (auto gl = MakeGLRenderer()) return gl;
        Log::Warning("No window with a GL context is open: drawing nothing (headless renderer)");
    }
    return MakeHeadlessRenderer();
}
