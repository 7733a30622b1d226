#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

enum class Space { World, Self };

// Position, rotation and scale relative to the parent. Local fields are public, so world values are
// computed on demand from the parent chain; the world matrix is remembered together with the local values
// and the parent's matrix it was made from, and made again only when one of them differs.
class Transform final : public Component {
public:
    Vector3 localPosition = Vector3::zero;
    Quaternion localRotation = Quaternion::identity;
    Vector3 localScale = Vector3::one;

    Transform* parent() const { return parent_; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Child by name, or a path of names separated by '/'.
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* other) const;

    Vector3 position() const;
    void SetPosition(const Vector3& world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& r);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 localEulerAngles() const { return localRotation.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { localRotation = Quaternion::Euler(e); }
    // Product of the scales up the chain (exact without rotated non-uniform parents).
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }

    Matrix4 localToWorldMatrix() const;
    // While one is open, a world matrix once checked is taken as current: for passes that only read
    // many transforms sharing parents (the physics step's pose scan). Nothing may move a transform then.
    class ReadOnlyPass {
    public:
        ReadOnlyPass() : outer_(pass_) { pass_ = ++passCounter_; }
        ~ReadOnlyPass() { pass_ = outer_; }
        ReadOnlyPass(const ReadOnlyPass&) = delete;
        ReadOnlyPass& operator=(const ReadOnlyPass&) = delete;

    private:
        uint64_t outer_;
    };

    // A number that stays the same exactly while nothing in the chain up to the root changed (local
    // values or parents), so a caller can tell that the world pose it read last is still the one.
    uint64_t ChainStamp() const {
        World();
        return cache_.stamp;
    }
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulers, Space space = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::up);

    ~Transform() override;

private:
    friend class GameObject;
    friend class Engine;
    // The world matrix, valid while the local values, the parent and the parent's stamp are the ones it
    // was made from. Stamps are never reused, so a matrix remade anywhere up the chain shows below it.
    struct WorldCache {
        Vector3 position, scale;  // the local values it was made from
        Quaternion rotation;
        const Transform* parent = nullptr;
        uint64_t parentStamp = 0;
        uint64_t stamp = 0;  // 0: never made
        Matrix4 world;
        uint64_t inverseStamp = 0;  // the stamp `inverse` was made for
        Matrix4 inverse;
    };
    const Matrix4& World() const;
    // Kept out of line so the check in World(), which is nearly always all that runs, stays small.
    [[gnu::noinline]] void RebuildWorld(uint64_t parentStamp) const;
    const Matrix4& WorldInverse() const;

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable WorldCache cache_;
    mutable uint64_t checkedInPass_ = 0;
    static inline uint64_t nextStamp_ = 1;
    static inline uint64_t pass_ = 0;  // the open read-only pass, 0 for none
    static inline uint64_t passCounter_ = 0;
};
