/*
 * Keeps the transform tree and converts between local and world space. The local fields hold the
 * pose: world setters turn their argument into local values through the parent, and points and
 * matrices go through World(), which refreshes the chain above before its own cached matrix. Each
 * rebuild takes a new stamp that children compare with the one they last saw, so no change has to
 * be pushed down the tree. World rotation and scale skip the cache and are multiplied up the
 * chain.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

Transform::~Transform() = default;

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // A loop in the tree would leave the walks up parent_, as in root() and rotation(), without an
    // end.
    if (newParent && (newParent == this || newParent->IsChildOf(this))) {
        Log::Error("Cannot make a transform a child of itself or of its own descendant.", gameObject());
        return;
    }
    Vector3 wp, ws;
    Quaternion wr;
    // Read before the link changes, since these getters go through the old parent.
    if (worldPositionStays) {
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        if (parent_) {
            localPosition = parent_->InverseTransformPoint(wp);
            localRotation = Quaternion::Inverse(parent_->rotation()) * wr;
            Vector3 ps = parent_->lossyScale();
            // A zero parent scale cannot be divided out, so that axis becomes 0; otherwise world
            // scale 6 under a parent of 2 gives local 3.
            auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
            localScale = Vector3(safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z));
        } else {
            localPosition = wp;
            localRotation = wr;
            localScale = ws;
        }
    }
    if (gameObject()) gameObject()->PropagateActivation();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("Transform child out of bounds", gameObject());
        return nullptr;
    }
    return children_[index];
}

// Walks down one level per name and takes the first child that matches, without backing up to try
// a namesake. Empty parts are skipped, so "a//b" equals "a/b", and an empty path gives null rather
// than this transform.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    std::stringstream ss(path);
    std::string part;
    while (std::getline(ss, part, '/')) {
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The index counts the list without this transform: moving A to 1 in A, B, C gives B, A, C.
    // The clamp is what lets SetAsLastSibling pass a huge index.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Vector3 Transform::position() const {
    return parent_ ? parent_->World().MultiplyPoint3x4(localPosition) : localPosition;
}

void Transform::SetPosition(const Vector3& world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    Quaternion r = localRotation;
    // Each parent goes on the left, so the local rotation applies first and the root's last.
    for (Transform* p = parent_; p; p = p->parent_) r = p->localRotation * r;
    return r;
}

void Transform::SetRotation(const Quaternion& world) {
    localRotation = parent_ ? Quaternion::Inverse(parent_->rotation()) * world : world;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    SetPosition(p);
    SetRotation(r);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale;
    for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale);
    return s;
}

namespace {
// Compares bytes, so an unchanged NaN matches itself and does not force a rebuild on every call; 0
// and -0 differ, which costs only a spare rebuild.
template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

const Matrix4& Transform::World() const {
    if (pass_ != 0 && checkedInPass_ == pass_) return cache_.world;
    checkedInPass_ = pass_;
    // The parent is refreshed before its stamp is read. If a grandparent's move takes the parent
    // from stamp 5 to 9, the 5 remembered here no longer matches and this matrix is remade too.
    const uint64_t parentStamp = parent_ ? (parent_->World(), parent_->cache_.stamp) : 0;
    const WorldCache& c = cache_;
    if (c.stamp == 0 || c.parent != parent_ || c.parentStamp != parentStamp || !SameBits(c.position, localPosition) ||
        !SameBits(c.rotation, localRotation) || !SameBits(c.scale, localScale))
        RebuildWorld(parentStamp);
    return c.world;
}

void Transform::RebuildWorld(uint64_t parentStamp) const {
    WorldCache& c = cache_;
    Matrix4 m = Matrix4::TRS(localPosition, localRotation, localScale);
    // Reads the parent's cache directly, so World() must have refreshed it just before.
    c.world = parent_ ? parent_->cache_.world * m : m;
    c.position = localPosition;
    c.rotation = localRotation;
    c.scale = localScale;
    c.parent = parent_;
    c.parentStamp = parentStamp;
    c.stamp = nextStamp_++;
}

Matrix4 Transform::localToWorldMatrix() const { return World(); }

const Matrix4& Transform::WorldInverse() const {
    const Matrix4& w = World();
    WorldCache& c = cache_;
    if (c.inverseStamp != c.stamp) {
        c.inverse = w.inverse();
        c.inverseStamp = c.stamp;
    }
    return c.inverse;
}

Matrix4 Transform::worldToLocalMatrix() const { return WorldInverse(); }

Vector3 Transform::TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return WorldInverse().MultiplyPoint3x4(p);
}

Vector3 Transform::TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return WorldInverse().MultiplyVector(v);
}

// A Self delta is turned by the rotation but not scaled, so its length is in world units.
void Transform::Translate(const Vector3& delta, Space space) {
    if (space == Space::World)
        SetPosition(position() + delta);
    else
        SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(const Vector3& eulers, Space space) {
    Quaternion q = Quaternion::Euler(eulers);
    // Multiplied on the right, the turn is about the object's own axes; on the left, about the
    // world's.
    if (space == Space::Self)
        localRotation = localRotation * q;
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
    if (space == Space::Self)
        localRotation = localRotation * Quaternion::AngleAxis(angle, axis);
    else
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    Vector3 dir = worldTarget - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it was.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}
