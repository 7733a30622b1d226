#pragma once
// A track piece: a behaviour whose object's world pose is the piece's start. The end pose is stored
// relative to that start and a TrackCurve is shaped between the two. Pieces are chained by previous/next
// links, carry an acceleration and a brake zone for the carts riding them, and draw and collide through
// one generated mesh that is rebuilt (at most once per frame, in Update) whenever the piece is dirty.
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "track/CurveType.h"
#include "track/EndOfLineBehavior.h"
#include "track/HandlerList.h"
#include "track/SimpleTransform.h"
#include "track/SpeedAndForce.h"
#include "track/TrackCurve.h"

class Collider;
class Mesh;
class MeshCollider;
class MeshFilter;

namespace TarWhistle::Track {

class TrackCart;
class TrackMeshGenerator;

class Track : public Behaviour {
public:
    static constexpr float connectTolerance = 0.001f;     // world units
    static constexpr float connectAngleTolerance = 0.1f;  // degrees
    static constexpr float DefaultCurveStrength = 1.4142135f;

    Track();
    ~Track() override;

    // End pose relative to the start, in the object's unscaled local units.
    SimpleTransform endTransform{Vector3(0.0f, 0.0f, 5.0f), Quaternion::identity};
    CurveType curveType = CurveType::HermiteV2;
    float curveStartStrength = DefaultCurveStrength;  // tangent scale at the start, in chord lengths
    float curveEndStrength = DefaultCurveStrength;    // tangent scale at the end, in chord lengths
    EndOfLineBehavior outOfTrack = EndOfLineBehavior::FallOffTrack;
    // Zones acting on carts riding this piece; created on Awake when missing. Shared so that a station
    // can hand over its own record and keep changing it.
    std::shared_ptr<SpeedAndForce> acceleration;
    std::shared_ptr<SpeedAndForce> brakes;
    // Source meshes: a rail profile one unit long along +Z centred on z = 0, and one tie. Either may be
    // absent; with neither the piece draws nothing.
    std::shared_ptr<Mesh> railMesh;
    std::shared_ptr<Mesh> tieMesh;
    float tieInterval = 2.0f;   // world units between ties; 0 or less: no ties
    float resolution = 1.0f;    // rail samples per world unit of curve length
    bool forceEndCaps = false;  // draw end caps even where a neighbour is connected
    HandlerList<TrackCart*> onCartEnter;
    HandlerList<TrackCart*> onCartLeave;
    // What this piece draws and collides with, piece-local. Never shared with another piece's filter.
    std::shared_ptr<Mesh> generatedMesh;
    // Colliders of the carts on this piece, kept clear of this piece and of both neighbours.
    std::vector<Ref<Collider>> ignoredColliders;

    // The curve, built on first use and dropped whenever the piece changes. An end at the start is
    // repaired (logged as an error and a warning) by moving the end to (0, 0, 1).
    TrackCurve& Curve();
    void SetCurve(std::unique_ptr<TrackCurve> curve) { _curve = std::move(curve); }
    float Length() { return Curve().Length(); }
    // Straight-line distance to the end, unscaled local units.
    float Distance() const { return endTransform.position.magnitude(); }
    // Midpoint of the world start and the world end.
    Vector3 Centeroid() const;

    // Piece-local start: always the identity.
    SimpleTransform TrackStart() const { return SimpleTransform(); }
    // endTransform with its position scaled by the object's world scale.
    SimpleTransform TrackEnd() const;
    // Stores the pose in endTransform as given (not divided by the scale) and marks the piece dirty.
    void SetTrackEnd(const SimpleTransform& end);
    SimpleTransform TrackAbsoluteStart() const;
    // Moves the object; the world end stays where it was.
    void SetTrackAbsoluteStart(const SimpleTransform& start);
    SimpleTransform TrackAbsoluteEnd() const;
    // Converts a world pose into endTransform (through the object's scale) and marks the piece dirty.
    void SetTrackAbsoluteEnd(const SimpleTransform& end);

    // Changes whenever any piece gains or loses a neighbour or is destroyed: walks along the links can be
    // kept while it stays the same. Never 0.
    static uint64_t LinkVersion() { return linkVersion_; }
    Track* PrevTrack() const { return _prevTrack.get(); }
    Track* NextTrack() const { return _nextTrack.get(); }
    // Relinks, keeps the ignored colliders in step, and marks the piece dirty only when that side gains
    // or loses a neighbour (its end caps change).
    void SetPrevTrack(Track* track);
    void SetNextTrack(Track* track);

    bool Dirty() const { return _dirty; }
    // Setting true also drops the curve.
    void SetDirty(bool dirty);

    // Joins this piece to target and moves one of the two so that they meet: snapEnd picks this piece's
    // end (else its start), snapMe moves this piece (else target).
    void SnapTogether(Track* target, bool snapMe, bool snapEnd);
    void ConnectTo(Track* next) { SnapTogether(next, true, true); }
    static bool IsAligned(const SimpleTransform& a, const SimpleTransform& b);
    // The neighbour on the other side from prev; none (with a warning) when prev is not a neighbour.
    Track* GetNext(Track* prev);

    // True when the world position is strictly closer to the start than to the end.
    // A world position in the curve's frame: the object's position and rotation, without its scale
    // (the scale is already in TrackEnd).
    Vector3 ToCurveSpace(const Vector3& worldPosition) const;
    bool IsStartNearest(const Vector3& worldPosition) const;
    // Nearest rail pose to a position in the curve's frame.
    SimpleTransform NearestPoint(const Vector3& localPosition);
    SimpleTransform NearestPointAbsolute(const Vector3& worldPosition);

    void GenerateMesh();
    void GenerateCollider();
    void UpdatePath();
    void ResetMeshGenerator();

    void IgnoreCollisionsWith(Collider* collider);
    void ResumeCollisionsWith(Collider* collider);
    // A whole cart's colliders at once: the neighbours refresh their ignores once, not once per collider.
    void IgnoreCollisionsWith(const std::vector<Collider*>& colliders);
    void ResumeCollisionsWith(const std::vector<Collider*>& colliders);
    void RefreshIgnoredColliders();
    void DisableIgnoredColliders();

    virtual void FireCartEnter(TrackCart* cart) { onCartEnter.Invoke(cart); }
    virtual void FireCartLeave(TrackCart* cart) { onCartLeave.Invoke(cart); }

    MeshFilter* meshFilter() const { return meshFilter_.get(); }
    TrackMeshGenerator* meshGenerator() const { return meshGenerator_.get(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetNeighbour(Ref<Track>& side, Track* track);
    // Tells physics to ignore (or stop ignoring) contacts between this piece's collider and another.
    void IgnorePair(MeshCollider* mine, Collider* other, bool ignore);
    void ApplyIgnores(bool ignore);

    Ref<Track> _prevTrack;
    Ref<Track> _nextTrack;
    static inline uint64_t linkVersion_ = 1;
    std::unique_ptr<TrackMeshGenerator> meshGenerator_;
    std::unique_ptr<TrackCurve> _curve;
    bool _dirty = true;
    Ref<MeshFilter> meshFilter_;
};

}  // namespace TarWhistle::Track
