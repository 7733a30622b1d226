/*
 * Turns the scene into a sorted list of draws, a shadow plan and a set of counters, and leaves the
 * drawing itself to a backend's DrawFrame. Each frame, Render fills the shared FrameData through
 * CollectScene, then PlanShadows picks the casters, CountPasses tallies the work, and DrawFrame
 * runs last on the finished data. Items are held once in a vector, and draws, instance runs and
 * caster lists refer to them by index, so the item order must not change after it is settled.
 * Poses, batches and the kept shadow map carry over between frames and are renewed when their
 * inputs change.
 */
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
#include "platform/render/StaticBatches.h"

// Levels build on each other: below 3 the defaults stand, 3 turns on shadows at 1024 over 70
// units, and 4 or more passes through both blocks and ends at 2048 over 110 with soft edges and 4
// samples.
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
    // Dividing by the length of the normal makes a plane's value at a point a distance in world
    // units. A plane with a zero normal is left alone rather than divided by zero.
    for (auto& p : f.planes) {
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (len > 0.0f) p = p / len;
    }
    return f;
}

// Rejects a box only when it lies wholly behind one plane, so a box just outside a corner of the
// frustum can still pass. For the plane (1, 0, 0, 5) and a box centred at x = -7, centre is -2: a
// half width of 1 gives -1 and is rejected, a half width of 3 gives 1 and is kept.
bool Frustum::Intersects(const Bounds& b) const {
    for (const auto& p : planes) {
        float centre = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
        float reach = std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
        if (centre + reach < 0.0f) return false;
    }
    return true;
}

// Gives the axis-aligned box around the transformed box, not around the mesh, so it can be larger
// than needed. The absolute values add up the reach of every local axis: a half size of 1 turned
// 45 degrees about Y becomes about 0.707 + 0.707 = 1.414 in x and z.
Bounds TransformBounds(const Bounds& local, const Matrix4& m) {
    Bounds out;
    out.center = m.MultiplyPoint3x4(local.center);
    const Vector3& e = local.extents;
    out.extents = Vector3(std::fabs(m(0, 0)) * e.x + std::fabs(m(0, 1)) * e.y + std::fabs(m(0, 2)) * e.z,
                          std::fabs(m(1, 0)) * e.x + std::fabs(m(1, 1)) * e.y + std::fabs(m(1, 2)) * e.z,
                          std::fabs(m(2, 0)) * e.x + std::fabs(m(2, 1)) * e.y + std::fabs(m(2, 2)) * e.z);
    return out;
}

Renderer::Renderer() : batches_(std::make_unique<StaticBatches>()) {}

// Renderers can outlive this object, so those still registered get back the count that Register
// added.
Renderer::~Renderer() {
    for (MeshRenderer* r : meshRenderers_) --r->registrations_;
}

// A null or already registered pointer changes nothing. The slot stored is the size before the
// push, which is the index the new entry gets; poses_ grows in step, because both vectors are read
// with the same slot.
void Renderer::Register(MeshRenderer* r) {
    if (!r || !registrySlots_.emplace(r, meshRenderers_.size()).second) return;
    meshRenderers_.push_back(r);
    poses_.emplace_back();
    ++r->registrations_;
}

// Removes in constant time by moving the last entry into the hole: taking A out of A, B, C leaves
// C, B. The registry's order therefore carries no meaning. Unknown pointers are ignored.
void Renderer::Unregister(MeshRenderer* r) {
    auto it = registrySlots_.find(r);
    if (it == registrySlots_.end()) return;
    const size_t slot = it->second;
    registrySlots_.erase(it);
    MeshRenderer* last = meshRenderers_.back();
    meshRenderers_.pop_back();
    // When r is itself the last entry nothing may move: writing the slot back would restore the
    // map entry just erased.
    if (last != r) {
        meshRenderers_[slot] = last;
        poses_[slot] = poses_.back();
        registrySlots_[last] = slot;
    }
    poses_.pop_back();
    if (batches_) batches_->Forget(r);
    --r->registrations_;
}

// Packs the sort order into one integer: bit 63 puts blended draws after opaque ones, bits 31 to
// 62 hold the depth, and the low bits stay zero. Depth 1.0 (0x3F800000) becomes 0xBF800000 and
// -1.0 becomes 0x407FFFFF, so the smaller depth sorts first; for blended draws the inversion turns
// that round.
uint64_t Renderer::MakeDrawKey(bool blended, float viewDepth) {
    // Orders floats as unsigned integers: flip all bits of negatives, only the sign bit of the rest.
    uint32_t bits;
    static_assert(sizeof bits == sizeof viewDepth);
    std::memcpy(&bits, &viewDepth, sizeof bits);
    bits = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
    if (blended) bits = ~bits;  // back to front
    return (static_cast<uint64_t>(blended ? 1 : 0) << 63) | (static_cast<uint64_t>(bits) << 31);
}

// False as well when there is no engine or no renderer module: only a renderer whose scene walk is
// off makes this true.
bool Renderer::NothingDrawn() {
    Engine* e = Engine::Current();
    Renderer* r = e ? e->GetModule<Renderer>() : nullptr;
    return r && !r->walkScene_;
}

// Only a headless renderer can stop walking the scene; for one with a window, passing false still
// leaves the walk on.
void Renderer::SetSceneWalk(bool on) {
    walkScene_ = on || !headless();
}

void Renderer::Render() {
    // With the walk off the 2D list must still be emptied, or it would grow with each frame's UI.
    // Apart from the frame count, the stats keep their last values.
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
    stats_.renderScale = ClampRenderScale(renderScale);
    stats_.batchedRenderers = 0;
    stats_.staticBatches = 0;
    // Counts renderers, not draws. A batched renderer is still counted visible or culled by its
    // own box, while the batch items that draw it are left out.
    for (const auto& item : frame_.items) {
        if (item.isBatch) continue;
        if (item.batched) ++stats_.batchedRenderers;
        if (item.visible)
            ++stats_.visibleRenderers;
        else
            ++stats_.culledRenderers;
    }
    for (const DrawKey& k : frame_.draws) {
        const DrawItem& item = frame_.items[k.item];
        stats_.triangles += static_cast<int64_t>(item.mesh->triangleCount()) * k.copies();
        if (item.isBatch) ++stats_.staticBatches;
    }
    // The plan must exist before it is counted, and CountPasses also reads the 2D list, so both
    // run before that list is cleared below.
    PlanShadows(frame_);
    CountPasses(frame_);
    DrawFrame(frame_);
    ++stats_.frames;
    // The UI refills the list every frame.
    DrawList2D::Main().Clear();
}

float Renderer::ClampRenderScale(float scale) {
    // NaN fails every comparison: the full size.
    if (!(scale < 1.0f)) return 1.0f;
    return std::max(scale, kMinRenderScale);
}

// Rounds to the nearest pixel and never returns less than 1, so a target can be made even from a
// size of 0. A size of 1080 at scale 0.5 gives 540, if the minimum scale allows 0.5.
int Renderer::ScaledSize(int size, float scale) {
    scale = ClampRenderScale(scale);
    if (scale >= 1.0f) return std::max(1, size);
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(size) * scale)));
}

// Compares the width of the box's bounding sphere with its distance from the eye, which
// approximates the angle it spans. With a pixel angle of 0.001, a sphere 0.1 across at distance
// 200 spans 0.0005, half a pixel. An eye inside the sphere gives a distance of 0 or less and keeps
// the object.
bool Renderer::TooSmallToSee(const Bounds& b, const Vector3& eye) const {
    if (pixelAngle_ <= 0.0f) return false;
    const float radius = b.extents.magnitude();
    const float distance = Vector3::Distance(b.center, eye) - radius;
    // Under a pixel across at its distance: so small props go long before big ones, by their size alone.
    return distance > 0.0f && 2.0f * radius < distance * pixelAngle_ * kCullPixels;
}

// Tells whether a simplified mesh that is off by error world units can stand in at this distance.
// An error of 0 always passes, even with detail switched off, so the exact meshes remain drawable
// then. At distance 1000 and a pixel angle of 0.001, an error of 2 spans two pixels and is held
// against kDetailPixels.
bool Renderer::CoarseEnough(float error, const Bounds& b, const Vector3& eye) const {
    if (error <= 0.0f) return true;
    if (detailAngle_ <= 0.0f) return false;
    // From the nearest point of the box: a parent's box holds its children's and its error is at least
    // theirs, so along a chain the answer only turns from no to yes going down it.
    const Vector3 o = eye - b.center;
    // Per axis, how far the eye is outside the box; 0 on an axis where it is within. An eye inside
    // the box gets distance 0, so a mesh with any error is refused.
    const float dx = std::max(0.0f, std::fabs(o.x) - b.extents.x);
    const float dy = std::max(0.0f, std::fabs(o.y) - b.extents.y);
    const float dz = std::max(0.0f, std::fabs(o.z) - b.extents.z);
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Fog fades the difference towards its colour; a floor keeps silhouettes against the sky honest.
    float seen = 1.0f;
    if (RenderSettings::fog) {
        // The lower limit keeps the division below valid when fog starts and ends at the same
        // distance. With fog from 100 to 300, a distance of 200 gives seen = 0.5, so an error of 2
        // counts as 1.
        const float span = std::max(RenderSettings::fogEndDistance - RenderSettings::fogStartDistance, 1e-3f);
        seen = std::max(0.25f, 1.0f - Mathf::Clamp01((distance - RenderSettings::fogStartDistance) / span));
    }
    return error * seen < distance * detailAngle_ * kDetailPixels;
}

// Expects draws already sorted and shrinks the list in place. A group keeps the position of its
// first member, the nearest one, and the later members give up their own draws. If the first and
// third of four draws match, three draws remain, and the first covers two entries in
// instanceItems.
void Renderer::GroupInstances(FrameData& f) {
    // Same mesh and the same look but for the colour, which goes with each instance.
    auto sameLook = [](const DrawItem& a, const DrawItem& b) {
        // A missing material is compared as a default one, so items without a material can share a
        // group with items whose material has the same values.
        static const Material kDefault;
        const Material& x = a.material ? *a.material : kDefault;
        const Material& y = b.material ? *b.material : kDefault;
        return a.receiveShadows == b.receiveShadows && x.texture == y.texture &&
               x.textureScale.x == y.textureScale.x && x.textureScale.y == y.textureScale.y &&
               a.uvOffset.x == b.uvOffset.x && a.uvOffset.y == b.uvOffset.y &&
               x.unlit == y.unlit && x.vertexColors == y.vertexColors && x.smoothness == y.smoothness &&
               x.doubleSided == y.doubleSided;
    };
    groupOf_.clear();
    groups_.clear();
    std::vector<DrawKey>& draws = f.draws;
    size_t out = 0;
    for (size_t i = 0; i < draws.size(); ++i) {
        const DrawKey k = draws[i];
        const DrawItem& item = f.items[k.item];
        // Blended draws must keep their back-to-front places, and a batch is already many
        // renderers in one mesh, so both pass through unmerged.
        if (k.blended() || item.isBatch) {
            draws[out++] = k;
            continue;
        }
        // The map leads to the first group of a mesh; groups with other looks hang off it through
        // next, where a negative value ends the chain.
        auto [it, fresh] = groupOf_.try_emplace(item.mesh.get(), groups_.size());
        size_t g = it->second;
        // Several looks on one mesh: chained groups of the same mesh.
        while (!fresh && !sameLook(f.items[groups_[g].members.front()], item)) {
            // The end of the chain was reached without a match: link it to the index the new group
            // is about to take, and let the fresh branch below append that group.
            if (groups_[g].next < 0) {
                groups_[g].next = static_cast<int>(groups_.size());
                fresh = true;
                g = groups_.size();
                break;
            }
            g = static_cast<size_t>(groups_[g].next);
        }
        if (fresh) {
            if (g == groups_.size()) groups_.emplace_back();
            groups_[g].draw = out;
            groups_[g].members.assign(1, k.item);
            draws[out++] = k;
        } else {
            groups_[g].members.push_back(k.item);
        }
    }
    draws.resize(out);
    // Each group's members form one unbroken run in instanceItems, found by firstInstance and
    // instances. Groups of one stay plain draws.
    for (const InstanceGroup& g : groups_) {
        if (g.members.size() < 2) continue;
        DrawKey& k = draws[g.draw];
        k.firstInstance = static_cast<uint32_t>(f.instanceItems.size());
        k.instances = static_cast<uint32_t>(g.members.size());
        f.instanceItems.insert(f.instanceItems.end(), g.members.begin(), g.members.end());
    }
}

void Renderer::CollectScene(FrameData& f) {
    f.items.clear();
    f.draws.clear();
    f.instanceItems.clear();
    f.particleSystems.clear();
    f.quality = QualitySettings::GetQualityLevel();
    f.camera = Camera::current();

    // The light used when the scene has no directional one. Otherwise the first directional light
    // found replaces all four values and the rest are ignored.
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
    // Without a camera the matrices and axes keep their earlier values, but every item is then
    // marked invisible, so no mesh draws are made from them.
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
        // Register ignores the ones already listed, so scanning the whole scene cannot add a
        // renderer twice.
        for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>()) Register(r);
    }
    const bool batching = optimisations.batching;
    // The view angle one pixel of the camera's viewport spans; 0: no culling by size.
    pixelAngle_ = 0.0f;
    // An orthographic view does not shrink things with distance, so it gets no angle. A 60 degree
    // view over 1080 pixels gives 2 * tan(30°) / 1080, about 0.00107.
    if (optimisations.culling && f.camera && !f.camera->orthographic) {
        const float pixels = static_cast<float>(Screen::height) * f.camera->rect.height;
        if (pixels >= 1.0f)
            pixelAngle_ = 2.0f * std::tan(f.camera->EffectiveFieldOfView() * 0.5f * Mathf::Deg2Rad) / pixels;
    }
    // The same angle under a switch of its own, so detail selection and culling by size can be
    // turned off separately. At 0, CoarseEnough accepts only meshes with no error.
    detailAngle_ = 0.0f;
    if (optimisations.detail && f.camera && !f.camera->orthographic) {
        const float pixels = static_cast<float>(Screen::height) * f.camera->rect.height;
        if (pixels >= 1.0f)
            detailAngle_ = 2.0f * std::tan(f.camera->EffectiveFieldOfView() * 0.5f * Mathf::Deg2Rad) / pixels;
    }
    // Dropping the batches here also keeps the loop over batches() below from drawing renderers
    // that now draw themselves.
    if (!batching) batches_->Clear();
    ++collectFrame_;
    for (size_t slot = 0; slot < meshRenderers_.size(); ++slot) {
        MeshRenderer* r = meshRenderers_[slot];
        MeshFilter* filter = r->GetComponent<MeshFilter>();
        if (!filter || !filter->mesh || filter->mesh->empty()) continue;
        Pose& pose = poses_[slot];
        const uint64_t stamp = r->transform()->ChainStamp();
        // The matrix inverse is worth avoiding for scenery that stands still, so the pose is
        // worked out again only when the stamp of the transform chain differs from the stored one.
        if (pose.stamp != stamp) {
            pose.stamp = stamp;
            pose.model = r->transform()->localToWorldMatrix();
            // The inverse transpose keeps normals at right angles to their surface under uneven
            // scale: stretching x by 2 scales a normal's x by 0.5.
            const Matrix4 nm = pose.model.inverse().transpose();
            const float n3[9] = {nm.m[0], nm.m[1], nm.m[2], nm.m[4], nm.m[5], nm.m[6], nm.m[8], nm.m[9], nm.m[10]};
            std::copy(n3, n3 + 9, pose.normal);
        }
        DrawItem item;
        item.renderer = r;
        item.mesh = filter->mesh;
        item.material = r->material.get();
        item.color = r->DrawColor();
        item.uvOffset = r->DrawTextureOffset();
        item.model = pose.model;
        std::copy(pose.normal, pose.normal + 9, item.normalMatrix);
        item.castShadows = r->castShadows;
        item.receiveShadows = r->receiveShadows;
        item.worldBounds = TransformBounds(item.mesh->bounds(), item.model);
        // A missing camera ends the test first, which matters because the frustum is not filled in
        // then.
        item.visible = f.camera && frustum.Intersects(item.worldBounds) && !TooSmallToSee(item.worldBounds, f.cameraPosition);
        const bool tile = r->inDetailTree();
        // Along a chain of ever coarser copies, this leaves one showing. With errors 0, 1 and 4
        // and a limit between 1 and 4, the exact tile yields to its coarser one, the tile with
        // error 4 is refused, and the one with error 1 is drawn.
        if (item.visible && tile) {
            // Left out while too coarse to show here, or while its stand-in is fine enough.
            item.visible = CoarseEnough(r->detailError, item.worldBounds, f.cameraPosition) &&
                           !(r->coarser && CoarseEnough(r->coarser->detailError,
                                                        TransformBounds(r->coarser->bounds, item.model),
                                                        f.cameraPosition));
        }
        // Distance along the view direction to the centre of the box, negative behind the camera.
        // It feeds MakeDrawKey.
        item.viewDepth = f.camera ? Vector3::Dot(item.worldBounds.center - f.cameraPosition, f.cameraForward) : 0;
        // A renderer faded below full opacity needs blending to show the fade.
        item.blended = (item.material && item.material->transparent) || item.color.a < 0.999f;
        // Blended items need a sorting place of their own and detail tiles come and go with
        // distance, so neither can be fixed into a merged mesh.
        if (batching && r->isStatic && !item.blended && !tile) {
            StaticBatches::Offer offer;
            offer.renderer = r;
            offer.mesh = item.mesh;
            offer.material = item.material;
            offer.color = item.color;
            offer.uvOffset = item.uvOffset;
            // This and normalMatrix point into poses_, so the registry must not change while the
            // offer is in use.
            offer.model = &pose.model;
            offer.normalMatrix = pose.normal;
            offer.worldBounds = item.worldBounds;
            offer.stamp = stamp;
            offer.castShadows = item.castShadows;
            offer.receiveShadows = item.receiveShadows;
            // A batched item gets no draw of its own but stays in the item list, because shadows
            // are cast per renderer.
            item.batched = batches_->Take(offer, collectFrame_);
        } else if (r->isStatic) {
            // A static renderer that has begun to fade, is a detail tile, or runs with batching
            // off must leave its batch, or it would be drawn twice.
            batches_->Forget(r);
        }
        f.items.push_back(std::move(item));
    }
    // Must follow the last Take of this frame and come before batches() is read below.
    if (batching) batches_->EndFrame(collectFrame_);
    // The registry's order follows enabling and removal; object ids put ties back in creation order.
    std::sort(f.items.begin(), f.items.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.renderer->GetInstanceID() < b.renderer->GetInstanceID();
    });
    // Added after the sort because a batch item has no renderer, and the sort reads the renderer's
    // id.
    for (const StaticBatches::Batch& b : batches_->batches()) {
        if (!b.mesh || b.mesh->empty()) continue;
        DrawItem item;
        item.mesh = b.mesh;
        item.material = b.material.get();
        item.uvOffset = b.look.textureOffset;
        // Batch vertices are already in world space, so the model is the identity and the mesh's
        // own bounds serve as world bounds.
        item.model = Matrix4::identity;
        item.castShadows = b.look.castShadows;
        item.receiveShadows = b.look.receiveShadows;
        item.worldBounds = b.mesh->bounds();
        item.visible = f.camera && frustum.Intersects(item.worldBounds);
        // Far enough that the members' coarser copies look the same: those are drawn.
        if (item.visible && b.farMesh && CoarseEnough(b.farError, item.worldBounds, f.cameraPosition))
            item.mesh = b.farMesh;
        item.viewDepth = f.camera ? Vector3::Dot(item.worldBounds.center - f.cameraPosition, f.cameraForward) : 0;
        item.isBatch = true;
        f.items.push_back(std::move(item));
    }
    // Draws store positions in f.items, so from here on the items must not be reordered or
    // removed.
    for (size_t i = 0; i < f.items.size(); ++i) {
        DrawItem& item = f.items[i];
        if (!item.visible || item.batched) continue;
        f.draws.push_back(DrawKey{MakeDrawKey(item.blended, item.viewDepth), static_cast<uint32_t>(i)});
    }
    // std::sort does not keep equal keys in order; falling back to the item index gives items at
    // the same depth the same order every frame.
    std::sort(f.draws.begin(), f.draws.end(), [](const DrawKey& a, const DrawKey& b) {
        return a.key != b.key ? a.key < b.key : a.item < b.item;
    });
    if (batching) GroupInstances(f);

    for (ParticleSystem* ps : FindObjectsOfType<ParticleSystem>())
        if (ps->particleCount() > 0) f.particleSystems.push_back(ps);
}

namespace {

// Shadow casters: opaque, lit and asked to cast.
bool CastsShadow(const MeshRenderer& r, const Material* m) {
    // Having no material does not stop casting. Only the material's own flags count, so a renderer
    // blended because its colour has faded still casts.
    return r.castShadows && !(m && (m->unlit || m->transparent));
}

// The result depends on the order of the values as well as on the values. PlanShadows feeds it
// items sorted by object id, so the same set of casters gives the same signature whatever the
// registry's order.
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

}  // namespace

// Numbers the meshes by first appearance and sorts by that number, which puts equal meshes side by
// side: casters with meshes A, B, A get 0, 1, 0 and come out as A, A, B. The stable sort keeps the
// order within a mesh.
void Renderer::GroupCastersByMesh(const FrameData& f, std::vector<uint32_t>& casters) {
    casterMeshRank_.clear();
    casterOrder_.clear();
    for (uint32_t i : casters) {
        auto [it, fresh] = casterMeshRank_.try_emplace(f.items[i].mesh.get(), static_cast<uint32_t>(casterMeshRank_.size()));
        casterOrder_.emplace_back(it->second, i);
    }
    std::stable_sort(casterOrder_.begin(), casterOrder_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t k = 0; k < casters.size(); ++k) casters[k] = casterOrder_[k].second;
}

void Renderer::GroupCasters(FrameData& f) {
    // Instancing goes with batching: with it off every caster is a draw of its own, the plain way.
    if (!optimisations.batching) return;
    f.shadow.instanced = true;
    GroupCastersByMesh(f, f.shadow.casters);
    GroupCastersByMesh(f, f.shadow.keptCasters);
}

// Decides the light's projection and which items go into which shadow map. With static shadows on
// there are two: a larger kept map of settled casters, redrawn only when it no longer fits, and
// the frame map, which starts as a copy of part of it and gets the moving casters.
void Renderer::PlanShadows(FrameData& f) {
    ShadowPlan& plan = f.shadow;
    plan.casters.clear();
    plan.keptCasters.clear();
    plan.kept = plan.redrawKept = false;
    plan.instanced = false;
    const RenderQuality q = RenderQuality::ForLevel(f.quality);
    plan.on = q.shadows && f.camera && f.lightShadows && f.lightIntensity > 0.0f;
    if (!plan.on) {
        // Forgetting the kept map here forces a redraw when shadows come back, since the scene may
        // have changed meanwhile.
        kept_.valid = false;
        return;
    }
    const int size = q.shadowMapSize;
    plan.mapSize = size;
    plan.soft = q.softShadows;

    // A sphere around the part of the view nearest the camera, in light space, snapped to whole texels
    // so edges do not crawl as the camera moves.
    const Camera& cam = *f.camera;
    float nearD = cam.nearClipPlane, farD = std::min(q.shadowDistance, cam.farClipPlane);
    float tanY = std::tan(cam.EffectiveFieldOfView() * 0.5f * Mathf::Deg2Rad), tanX = tanY * cam.aspect();
    const float shift = cam.ViewShift();  // the view's frustum sits lower in tall windows
    if (cam.orthographic) tanX = tanY = 0.0f;
    Vector3 corners[8];
    int k = 0;
    for (float d : {nearD, farD})
        for (int sx = -1; sx <= 1; sx += 2)
            for (int sy = -1; sy <= 1; sy += 2) {
                float hx = cam.orthographic ? cam.orthographicSize * cam.aspect() : d * tanX;
                float hy = cam.orthographic ? cam.orthographicSize : d * tanY;
                corners[k++] = f.cameraPosition + f.cameraForward * d + f.cameraRight * (hx * sx) +
                               f.cameraUp * (hy * (sy - shift));
            }
    Vector3 centre = Vector3::zero;
    for (auto& c : corners) centre += c;
    centre = centre / 8.0f;
    float radius = 0.0f;
    for (auto& c : corners) radius = std::max(radius, Vector3::Distance(c, centre));
    // Rounding up to a whole unit hides small float differences between frames. Without it the
    // texel size and the exact radius comparison below would change as the camera turns, and 83.2
    // and 83.4 both become 84.
    radius = std::ceil(radius);
    const Vector3 dir = f.lightDirection;
    // A look rotation needs an up vector that is not parallel to the direction, so a nearly
    // vertical light uses forward instead.
    const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3::forward : Vector3::up;
    // The light's view sits at the world origin rather than following the camera, so cell numbers
    // from different frames can be compared.
    const Matrix4 view = Matrix4::WorldToCamera(Vector3::zero, Quaternion::LookRotation(dir, up));
    const Vector3 c = view.MultiplyPoint3x4(centre);
    // The width of one shadow map texel in world units. A radius of 64 on a 1024 map gives 0.125,
    // so c.x = 10.3 falls in cell 82 and snaps to 10.25.
    const float texel = 2.0f * radius / static_cast<float>(size);
    const int64_t cellX = static_cast<int64_t>(std::floor(c.x / texel));
    const int64_t cellY = static_cast<int64_t>(std::floor(c.y / texel));
    const float x = static_cast<float>(cellX) * texel, y = static_cast<float>(cellY) * texel;
    // Casters up to 150 units towards the light still throw shadows into the covered area.
    constexpr float kReachTowardsLight = 150.0f;
    constexpr float kDepthBias = 0.0008f;  // of the frame map's own depth range
    float zNear = c.z - radius - kReachTowardsLight, zFar = c.z + radius;
    plan.texelWorld = texel;

    if (!optimisations.staticShadows) {
        // Turning static shadows on again must start with a fresh kept map.
        kept_.valid = false;
        plan.viewProj = Matrix4::Ortho(x - radius, x + radius, y - radius, y + radius, zNear, zFar) * view;
        plan.depthBias = kDepthBias;
        const Frustum reach = Frustum::FromMatrix(plan.viewProj);
        for (size_t i = 0; i < f.items.size(); ++i) {
            const DrawItem& item = f.items[i];
            // Batched renderers cast one by one (a batch is drawn in the camera pass only).
            if (!item.isBatch && CastsShadow(*item.renderer, item.material) && reach.Intersects(item.worldBounds))
                plan.casters.push_back(static_cast<uint32_t>(i));
        }
        GroupCasters(f);
        return;
    }

    // The kept map reaches half the frame map's size further on every side.
    const int keptSize = size + size / 2;
    const int64_t slack = (keptSize - size) / 2;
    const float keptRadius = texel * static_cast<float>(keptSize) * 0.5f;
    // Settled: drawn with the same pose and mesh for a while (scenery needs no mark; a train waiting at a
    // station settles and moves again at the cost of one redraw each time). One marked static is trusted
    // from its first frame until it moves; a marked one that keeps moving (a rotor under a static mill)
    // is drawn each frame like any moving caster.
    constexpr int kSettleFrames = 30;
    settled_.assign(f.items.size(), 0);
    uint64_t signature = 0;
    for (size_t i = 0; i < f.items.size(); ++i) {
        const DrawItem& item = f.items[i];
        if (item.isBatch) continue;
        MeshRenderer& r = *item.renderer;
        const Mesh* mesh = item.mesh.get();
        // A null mesh pointer marks a renderer that this step has not handled before.
        const bool firstSeen = r.drawnMesh_ == nullptr;
        // The pose is compared byte for byte, so the slightest change counts as a move and starts
        // the wait again.
        if (firstSeen || std::memcmp(r.drawnPose_.m, item.model.m, sizeof item.model.m) != 0 ||
            r.drawnMesh_ != mesh || r.drawnMeshVersion_ != mesh->version()) {
            r.drawnPose_ = item.model;
            r.drawnMesh_ = mesh;
            r.drawnMeshVersion_ = mesh->version();
            // A renderer marked static starts at the full count and is settled at once. After any
            // later change it waits the 30 frames like the others.
            r.stillFrames_ = firstSeen && r.isStatic ? kSettleFrames : 0;
        } else if (r.stillFrames_ < kSettleFrames) {
            ++r.stillFrames_;
        }
        if (r.stillFrames_ < kSettleFrames || !CastsShadow(r, item.material)) continue;
        settled_[i] = 1;
        // Joining or leaving the settled set redraws; any move or new mesh leaves it.
        signature = Mix(signature, static_cast<uint64_t>(r.GetInstanceID()));
    }
    // The kept map can be reused only if the same casters, light, size and radius apply, the frame
    // map still lies inside it, and its depth range covers this frame's. With a slack of 256, a
    // shift of 256 cells is accepted and 257 forces a redraw.
    const bool covered = kept_.valid && kept_.mapSize == size && kept_.radius == radius &&
                         kept_.lightDirection.x == dir.x &&
                         kept_.lightDirection.y == dir.y && kept_.lightDirection.z == dir.z && kept_.signature == signature &&
                         std::llabs(cellX - kept_.cellX) <= slack && std::llabs(cellY - kept_.cellY) <= slack &&
                         zNear >= kept_.zNear && zFar <= kept_.zFar;
    if (!covered) {
        kept_.valid = true;
        kept_.lightDirection = dir;
        kept_.mapSize = size;
        kept_.radius = radius;
        kept_.cellX = cellX;
        kept_.cellY = cellY;
        // The same extra room is given in depth, so small camera moves along the light do not
        // force a redraw either.
        const float margin = keptRadius - radius;
        kept_.zNear = zNear - margin;
        kept_.zFar = zFar + margin;
        kept_.signature = signature;
        plan.redrawKept = true;
    }
    // Both maps share the kept one's depth range so its depths copy over unchanged.
    zNear = kept_.zNear;
    zFar = kept_.zFar;
    plan.kept = true;
    plan.keptSize = keptSize;
    plan.viewProj = Matrix4::Ortho(x - radius, x + radius, y - radius, y + radius, zNear, zFar) * view;
    // The kept map stays centred on the cell stored at its last redraw, not on this frame's.
    const float kx = static_cast<float>(kept_.cellX) * texel, ky = static_cast<float>(kept_.cellY) * texel;
    plan.keptViewProj =
        Matrix4::Ortho(kx - keptRadius, kx + keptRadius, ky - keptRadius, ky + keptRadius, zNear, zFar) * view;
    // Where the frame map starts inside the kept one, in texels. On a 1024 map an unmoved camera
    // gives 256 and the furthest accepted shift gives 512, where 512 + 1024 just reaches the edge
    // at 1536.
    plan.keptOffsetX = static_cast<int>(cellX - kept_.cellX + slack);
    plan.keptOffsetY = static_cast<int>(cellY - kept_.cellY + slack);
    // The same bias in world units as a map of its own depth range would get.
    plan.depthBias = kDepthBias * (2.0f * radius + kReachTowardsLight) / (zFar - zNear);
    const Frustum reach = Frustum::FromMatrix(plan.viewProj);
    const Frustum keptReach = Frustum::FromMatrix(plan.keptViewProj);
    for (size_t i = 0; i < f.items.size(); ++i) {
        const DrawItem& item = f.items[i];
        if (item.isBatch || !CastsShadow(*item.renderer, item.material)) continue;
        // Unsettled casters go into the frame map every frame. Settled ones are listed only for a
        // redraw, and are tested against the wider kept frustum because later frames may look at
        // another part of that map.
        if (!settled_[i]) {
            if (reach.Intersects(item.worldBounds)) plan.casters.push_back(static_cast<uint32_t>(i));
        } else if (plan.redrawKept && keptReach.Intersects(item.worldBounds)) {
            plan.keptCasters.push_back(static_cast<uint32_t>(i));
        }
    }
    GroupCasters(f);
}

// Works the numbers out from the frame data without asking the backend, so they come out the same
// whichever one draws.
void Renderer::CountPasses(const FrameData& f) {
    PassStats main, shadow, ui;
    const bool sky = f.camera && f.camera->clearFlags == CameraClearFlags::Skybox;
    if (f.camera) {
        if (sky) {
            ++main.draws;
            ++main.triangles;
            ++main.stateChanges;
        }
        const Mesh* mesh = nullptr;
        const Texture* texture = nullptr;
        // Neither value matches -1, so the first draw counts a change of mesh, texture, culling
        // and blending: four in all. The !mesh test below makes it count the texture even when
        // there is none.
        int cull = -1, blend = -1;
        for (const DrawKey& k : f.draws) {
            const DrawItem& item = f.items[k.item];
            const Texture* t = item.material ? item.material->texture.get() : nullptr;
            const int c = item.material && item.material->doubleSided ? 0 : 1;
            const int b = item.blended ? 1 : 0;
            main.stateChanges += (item.mesh.get() != mesh) + (t != texture || !mesh) + (c != cull) + (b != blend);
            mesh = item.mesh.get();
            texture = t;
            cull = c;
            blend = b;
            ++main.draws;
            main.triangles += static_cast<int64_t>(item.mesh->triangleCount()) * k.copies();
        }
        for (ParticleSystem* ps : f.particleSystems) {
            ++main.draws;
            ++main.stateChanges;  // its own vertices and texture
            // Each particle is counted as a quad of two triangles.
            main.triangles += 2 * static_cast<int64_t>(ps->particleCount());
        }
    }
    const ShadowPlan& plan = f.shadow;
    auto countCasters = [&](const std::vector<uint32_t>& list) {
        const Mesh* mesh = nullptr;
        if (!list.empty()) ++shadow.stateChanges;  // its target
        // Relies on GroupCasters having put equal meshes together. Casters with meshes A, A, B
        // make two draws when instanced and three otherwise; the triangles are the same in both
        // cases.
        for (uint32_t i : list) {
            const Mesh* m = f.items[i].mesh.get();
            shadow.stateChanges += m != mesh;
            // Instanced: a run of one mesh is one draw.
            if (m != mesh || !plan.instanced) ++shadow.draws;
            mesh = m;
            shadow.triangles += static_cast<int64_t>(f.items[i].mesh->triangleCount());
        }
    };
    if (plan.on) {
        if (plan.redrawKept) countCasters(plan.keptCasters);
        if (plan.kept) {
            ++shadow.draws;  // the copy of the kept map
            ++shadow.stateChanges;
        }
        countCasters(plan.casters);
    }
    const Texture* texture = nullptr;
    bool first = true;
    Rect clip;
    for (const auto& b : DrawList2D::Main().batches()) {
        const bool sameClip = b.clip.x == clip.x && b.clip.y == clip.y && b.clip.width == clip.width &&
                              b.clip.height == clip.height;
        // The first batch counts one change. Each later one counts one for a new texture and one
        // for a new clip rectangle, so it can cost two.
        ui.stateChanges += (first || b.texture.get() != texture) + (!first && !sameClip);
        texture = b.texture.get();
        clip = b.clip;
        first = false;
        ++ui.draws;
        ui.triangles += static_cast<int64_t>(b.count / 3);
    }
    stats_.mainPass = main;
    stats_.shadowPass = shadow;
    stats_.uiPass = ui;
    stats_.staticShadowsDrawn = plan.on && plan.redrawKept;
    stats_.shadows = plan.on;
    // Settled casters count only in frames that redraw the kept map; in the others their list is
    // empty.
    stats_.shadowCasters = plan.on ? static_cast<int>(plan.casters.size() + plan.keptCasters.size()) : 0;
    stats_.uiBatches = ui.draws;
    // Covers meshes, particles and UI. The sky is taken out again, and shadow draws appear only in
    // shadowPass.
    stats_.drawCalls = main.draws - (sky ? 1 : 0) + ui.draws;
}

// Backend factories, each in its own file.
std::unique_ptr<Renderer> MakeHeadlessRenderer();
std::unique_ptr<Renderer> MakeGLRenderer();

// Never returns null: if the GL factory yields nothing, the headless renderer takes its place with
// a warning. Asking for headless skips both the attempt and the warning.
std::unique_ptr<Renderer> Renderer::Create(bool headless) {
    if (!headless) {
        if (auto gl = MakeGLRenderer()) return gl;
        Log::Warning("No window with a GL context is open: drawing nothing (headless renderer)");
    }
    return MakeHeadlessRenderer();
}
