/*
 * Merges renderers that stay put into shared world-space meshes, one batch per look and ground
 * cell. During a frame each offered renderer is taken, confirmed or refused; that only edits the
 * member lists and marks batches dirty. EndFrame then drops members not offered with that frame's
 * number and rebuilds the dirty batches, so it has to follow the frame's offers. Members refer to
 * their batch by index, so emptied slots are kept and reused rather than erased.
 */
#include "platform/render/StaticBatches.h"

#include <algorithm>
#include <cmath>

#include "platform/render/MeshRenderer.h"

bool StaticBatches::Look::operator==(const Look& o) const {
    // Exact: a texture scrolled by a hair must still tell the two apart.
    return texture == o.texture && textureScale.x == o.textureScale.x && textureScale.y == o.textureScale.y &&
           textureOffset.x == o.textureOffset.x && textureOffset.y == o.textureOffset.y &&
           smoothness == o.smoothness && unlit == o.unlit && doubleSided == o.doubleSided &&
           castShadows == o.castShadows && receiveShadows == o.receiveShadows;
}

// Gathers what must match for two renderers to share one draw. Colour is absent on purpose: it is
// baked into the vertices, so differently tinted renderers can still merge.
StaticBatches::Look StaticBatches::LookOf(const Offer& o) {
    static const Material kDefault;
    const Material& m = o.material ? *o.material : kDefault;
    Look l;
    l.texture = m.texture.get();
    l.textureScale = m.textureScale;
    l.textureOffset = o.uvOffset;
    l.smoothness = m.smoothness;
    l.unlit = m.unlit;
    l.doubleSided = m.doubleSided;
    l.castShadows = o.castShadows;
    l.receiveShadows = o.receiveShadows;
    return l;
}

// Returns true when the renderer is part of a batch. A known member whose pose stamp, mesh, mesh
// version, colour or look differs is taken out and refused from then on, so something that keeps
// changing does not force a rebuild every frame.
bool StaticBatches::Take(const Offer& o, uint64_t frame) {
    if (!o.mesh || o.mesh->vertexCount() > kMaxMemberVertices) return false;
    // Meshes without their own normals get them made by the backend; a merged copy would need the same.
    if (o.mesh->normals().size() != o.mesh->vertices().size()) return false;
    // Keyed by instance ID rather than pointer, so the entry does not depend on the renderer's
    // address.
    if (moved_.count(o.renderer->GetInstanceID())) return false;
    const Look look = LookOf(o);
    const bool vertexColors = o.material && o.material->vertexColors;
    auto it = members_.find(o.renderer);
    if (it != members_.end()) {
        Member& m = it->second;
        if (m.stamp == o.stamp && m.mesh == o.mesh && m.meshVersion == o.mesh->version() &&
            m.color == o.color && m.look == look && m.vertexColors == vertexColors) {
            m.seenFrame = frame;
            return true;
        }
        Leave(o.renderer, m);
        members_.erase(it);
        moved_.insert(o.renderer->GetInstanceID());
        return false;
    }
    Member m;
    m.stamp = o.stamp;
    m.mesh = o.mesh;
    m.meshVersion = o.mesh->version();
    m.seenFrame = frame;
    m.color = o.color;
    m.look = look;
    m.vertexColors = vertexColors;
    // Copied by value, because the merge runs later in EndFrame and again whenever another member
    // joins or leaves.
    m.model = *o.model;
    std::copy(o.normalMatrix, o.normalMatrix + 9, m.normal);
    m.batch = BatchFor(look, o.worldBounds);
    Batch& b = batches_[m.batch];
    b.members.push_back(o.renderer);
    b.dirty = true;
    // The first member supplies the material. Its colour becomes white and vertex colours are
    // switched on, since each member's own colour is already in the merged vertices and would
    // otherwise be applied twice.
    if (!b.material) {
        b.material = std::make_shared<Material>(o.material ? *o.material : Material{});
        b.material->name = "StaticBatch";
        b.material->color = Color::white;
        b.material->vertexColors = true;
        b.material->transparent = false;
    }
    members_.emplace(o.renderer, std::move(m));
    return true;
}

// Takes a member out at once and bars it from being taken again until Clear. Renderers that are
// not members are ignored and not barred.
void StaticBatches::Forget(const MeshRenderer* r) {
    auto it = members_.find(r);
    if (it == members_.end()) return;
    moved_.insert(r->GetInstanceID());
    Leave(r, it->second);
    members_.erase(it);
}

// Detaches the renderer from its batch only; the caller still erases its entry in members_. The
// dirty mark makes EndFrame merge the batch again without it.
void StaticBatches::Leave(const MeshRenderer* r, Member& m) {
    if (m.batch < 0) return;
    Batch& b = batches_[m.batch];
    auto pos = std::find(b.members.begin(), b.members.end(), r);
    if (pos != b.members.end()) b.members.erase(pos);
    b.dirty = true;
    m.batch = -1;
}

int StaticBatches::BatchFor(const Look& look, const Bounds& wb) {
    // Extents are half sizes: 0.6 of a cell means 1.2 cells across, which counts as big. Big
    // renderers of one look share a single batch wherever they stand.
    const bool big = std::max(wb.extents.x, wb.extents.z) * 2.0f > kCellSize;
    // Floor keeps cells equally wide across zero: a centre at -0.5 cells lands in cell -1, where a
    // plain cast would give 0.
    const int64_t cx = big ? 0 : static_cast<int64_t>(std::floor(wb.center.x / kCellSize));
    const int64_t cz = big ? 0 : static_cast<int64_t>(std::floor(wb.center.z / kCellSize));
    int spare = -1;
    for (size_t i = 0; i < batches_.size(); ++i) {
        Batch& b = batches_[i];
        // An empty batch that is still dirty is not spare yet; it keeps its look and cell and can
        // be joined again this frame.
        if (b.members.empty() && !b.dirty) {
            if (spare < 0) spare = static_cast<int>(i);
            continue;
        }
        if (b.big == big && b.cellX == cx && b.cellZ == cz && b.look == look) return static_cast<int>(i);
    }
    if (spare < 0) {
        spare = static_cast<int>(batches_.size());
        batches_.emplace_back();
    }
    // Looked up only now, since emplace_back may have moved the batches.
    Batch& b = batches_[spare];
    b = Batch{};
    b.look = look;
    b.cellX = cx;
    b.cellZ = cz;
    b.big = big;
    return spare;
}

void StaticBatches::EndFrame(uint64_t frame) {
    for (auto it = members_.begin(); it != members_.end();) {
        // Not offered this frame. Unlike a changed member it is not added to moved_, so it can
        // join again when it is next offered.
        if (it->second.seenFrame != frame) {
            Leave(it->first, it->second);
            it = members_.erase(it);
        } else {
            ++it;
        }
    }
    for (Batch& b : batches_)
        if (b.dirty) Rebuild(b);
}

void StaticBatches::Rebuild(Batch& b) {
    b.dirty = false;
    ++rebuilds_;
    // Dropping the meshes and material here, with dirty already cleared, turns the slot into a
    // spare for BatchFor.
    if (b.members.empty()) {
        b.mesh.reset();
        b.farMesh.reset();
        b.material.reset();
        return;
    }
    // Creation order, so the merged triangles come in the order the separate draws had.
    std::sort(b.members.begin(), b.members.end(), [](const MeshRenderer* x, const MeshRenderer* y) {
        return x->GetInstanceID() < y->GetInstanceID();
    });
    b.mesh = Merge(b, false, std::move(b.mesh));
    b.farError = 0.0f;
    for (const MeshRenderer* r : b.members) {
        const Member& m = members_.at(r);
        if (!FarCopy(*m.mesh)) continue;
        // Scaled as the member is: the longest of its matrix's axes.
        float scale = 0.0f;
        for (int c = 0; c < 3; ++c)
            scale = std::max(scale, Vector3(m.model(0, c), m.model(1, c), m.model(2, c)).magnitude());
        // The batch takes its worst member's error: 0.2 on a mesh scaled by 3 counts as 0.6 world
        // units.
        b.farError = std::max(b.farError, m.mesh->farError * scale);
    }
    // One member with a usable far copy is enough for a far mesh; the others go into it at full
    // detail.
    b.farMesh = b.farError > 0.0f ? Merge(b, true, std::move(b.farMesh)) : nullptr;
}

const Mesh* StaticBatches::FarCopy(const Mesh& mesh) {
    const Mesh* far = mesh.far.get();
    // Merged copies carry their own normals, as the members do.
    return far && !far->empty() && mesh.farError > 0.0f && far->normals().size() == far->vertices().size() ? far
                                                                                                         : nullptr;
}

std::shared_ptr<Mesh> StaticBatches::Merge(const Batch& b, bool far, std::shared_ptr<Mesh> into) const {
    auto source = [&](const Member& m) -> const Mesh& {
        const Mesh* f = far ? FarCopy(*m.mesh) : nullptr;
        return f ? *f : *m.mesh;
    };
    size_t vertexCount = 0, indexCount = 0;
    for (const MeshRenderer* r : b.members) {
        const Mesh& mesh = source(members_.at(r));
        vertexCount += mesh.vertices().size();
        indexCount += mesh.triangles().size();
    }
    std::vector<Vector3> pos, nrm;
    std::vector<Vector2> uv;
    std::vector<Color> col;
    std::vector<uint32_t> tris;
    pos.reserve(vertexCount);
    nrm.reserve(vertexCount);
    uv.reserve(vertexCount);
    col.reserve(vertexCount);
    tris.reserve(indexCount);
    for (const MeshRenderer* r : b.members) {
        const Member& m = members_.at(r);
        const Mesh& mesh = source(m);
        const auto base = static_cast<uint32_t>(pos.size());
        const auto& mc = mesh.colors();
        const auto& mu = mesh.uv();
        // Column major, so n[0], n[3] and n[6] form the matrix's first row.
        const float* n = m.normal;
        for (size_t i = 0; i < mesh.vertices().size(); ++i) {
            pos.push_back(m.model.MultiplyPoint3x4(mesh.vertices()[i]));
            const Vector3& v = mesh.normals()[i];
            // The shader normalises; only the direction matters.
            nrm.emplace_back(n[0] * v.x + n[3] * v.y + n[6] * v.z, n[1] * v.x + n[4] * v.y + n[7] * v.z,
                             n[2] * v.x + n[5] * v.y + n[8] * v.z);
            uv.push_back(i < mu.size() ? mu[i] : Vector2(0, 0));
            Color c = m.color;
            if (m.vertexColors && i < mc.size())
                c = Color(c.r * mc[i].r, c.g * mc[i].g, c.b * mc[i].b, c.a * mc[i].a);
            col.push_back(c);
        }
        // Indices shift past the vertices already merged: after a 4-vertex member, index 2 of the
        // next becomes 6.
        for (uint32_t t : mesh.triangles()) tris.push_back(base + t);
    }
    // An existing mesh object is refilled in place, so a rebuild keeps the same Mesh.
    if (!into) into = std::make_shared<Mesh>();
    into->name = far ? "StaticBatchFar" : "StaticBatch";
    into->gpuOnly = true;  // rebuilt from its members, never read back
    into->SetVertices(std::move(pos));
    into->SetNormals(std::move(nrm));
    into->SetUVs(std::move(uv));
    into->SetColors(std::move(col));
    into->SetTriangles(std::move(tris));
    into->RecalculateBounds();
    return into;
}

// Also empties moved_, so renderers refused earlier may be taken again.
void StaticBatches::Clear() {
    batches_.clear();
    members_.clear();
    moved_.clear();
}
