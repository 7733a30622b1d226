/*
 * Keeps a track piece's geometry, curve, mesh and neighbour links consistent. The end pose is
 * stored relative to the object, and changing it through the setters drops the cached curve and
 * marks the piece dirty. Curve then rebuilds on demand, while the mesh and collider follow in the
 * next Update. Links are one-sided: each piece stores its own neighbours, so connecting two pieces
 * takes a call on both.
 */
#include "track/Track.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "track/ArgumentOutOfRangeException.h"
#include "track/TrackMeshGenerator.h"

namespace TarWhistle::Track {

Track::Track() {
    // The only per-frame work is the dirty rebuild.
    SetCallbacks(kUpdate);
}

Track::~Track() {
    ++linkVersion_;  // links to this piece read null from now on
}

void Track::Awake() {
    // Reuse the mesh already on the filter unless another object shows it too (a duplicated piece):
    // a piece must never rebuild a mesh that someone else displays.
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<MeshFilter>();
    meshFilter_ = filter;
    std::shared_ptr<Mesh> current = filter->mesh;
    bool shared = false;
    if (current) {
        for (MeshFilter* other : FindObjectsOfType<MeshFilter>(true)) {
            if (other != filter && other->gameObject() != gameObject() && other->mesh == current) {
                shared = true;
                break;
            }
        }
    }
    if (current && !shared) {
        generatedMesh = current;
    } else {
        generatedMesh = std::make_shared<Mesh>();
        generatedMesh->name = gameObject()->name;
        filter->mesh = generatedMesh;
    }
    // Records handed over before this point are kept; only missing ones are created, with zero
    // force.
    if (!acceleration) acceleration = std::make_shared<SpeedAndForce>();
    if (!brakes) brakes = std::make_shared<SpeedAndForce>();
}

void Track::Start() {
    // The curve and mesh are shaped from this pose, so it is repaired before the first build.
    endTransform.MakeValid();
    UpdatePath();
}

void Track::Update() {
    if (_dirty) UpdatePath();
}

void Track::OnDestroy() {
    // The neighbours lose this side's link and show their end caps.
    if (Track* p = PrevTrack()) p->SetDirty(true);
    if (Track* n = NextTrack()) n->SetDirty(true);
}

TrackCurve& Track::Curve() {
    // Built on first use and kept until SetDirty(true) drops it, so the returned reference must
    // not be held across a change to the piece.
    if (!_curve) {
        try {
            _curve =
                std::make_unique<TrackCurve>(curveType, TrackEnd(), curveStartStrength, curveEndStrength);
        } catch (const ArgumentOutOfRangeException&) {
            Log::Error("This track's end is coincident with the start.", this);
            Log::Warning("Moving start and end apart.", this);
            // Puts the end one unit ahead of the start and keeps its rotation. This also marks the
            // piece dirty.
            SetTrackEnd(SimpleTransform(Vector3(0.0f, 0.0f, 1.0f), endTransform.rotation));
            try {
                _curve =
                    std::make_unique<TrackCurve>(curveType, TrackEnd(), curveStartStrength, curveEndStrength);
            } catch (const ArgumentOutOfRangeException&) {
                // Only a zero world scale gets here: shape the curve on the unscaled end so that
                // readers still get a usable curve.
                _curve = std::make_unique<TrackCurve>(curveType, endTransform, curveStartStrength,
                                                      curveEndStrength);
            }
        }
    }
    return *_curve;
}

Vector3 Track::Centeroid() const {
    return (transform()->position() + TrackAbsoluteEnd().position) * 0.5f;
}

SimpleTransform Track::TrackEnd() const {
    // Scale is applied here, to the position only: an end at (0, 0, 10) under a scale of (1, 1, 2)
    // gives (0, 0, 20).
    return endTransform.Scaled(transform()->lossyScale());
}

void Track::SetTrackEnd(const SimpleTransform& end) {
    endTransform = end;
    SetDirty(true);
}

SimpleTransform Track::TrackAbsoluteStart() const {
    return SimpleTransform(*transform());
}

void Track::SetTrackAbsoluteStart(const SimpleTransform& start) {
    // The stored end is relative to the object, so its world pose is read before the object moves
    // and written back after. Moving the start thus leaves the far end in place.
    SimpleTransform worldEnd = TrackAbsoluteEnd();
    transform()->SetPosition(start.position);
    transform()->SetRotation(start.rotation);
    SetTrackAbsoluteEnd(worldEnd);
    SetDirty(true);
}

SimpleTransform Track::TrackAbsoluteEnd() const {
    // Composing with the transform ignores its scale, and TrackEnd has already applied it, so it
    // counts once.
    return *transform() * TrackEnd();
}

void Track::SetTrackAbsoluteEnd(const SimpleTransform& end) {
    endTransform.position = transform()->InverseTransformPoint(end.position);
    endTransform.rotation = Quaternion::Inverse(transform()->rotation()) * end.rotation;
    SetDirty(true);
}

void Track::SetPrevTrack(Track* track) {
    SetNeighbour(_prevTrack, track);
}

void Track::SetNextTrack(Track* track) {
    SetNeighbour(_nextTrack, track);
}

void Track::SetNeighbour(Ref<Track>& side, Track* track) {
    ++linkVersion_;
    // Runs while the old link still stands, because the ignores to lift include those for the old
    // neighbour's colliders. The refresh after the change takes in the new neighbour's list.
    DisableIgnoredColliders();
    Track* old = side.get();
    side = track;
    RefreshIgnoredColliders();
    if (old) old->RefreshIgnoredColliders();
    // Only gaining or losing a neighbour changes the end caps; swapping one for another does not.
    if ((old != nullptr) != (track != nullptr)) SetDirty(true);
}

void Track::SetDirty(bool dirty) {
    // Dropped at once rather than in Update, so a reader asking for the curve in the same frame
    // gets the new shape.
    if (dirty) _curve.reset();
    _dirty = dirty;
}

void Track::SnapTogether(Track* target, bool snapMe, bool snapEnd) {
    if (!target) return;
    // snapEnd picks the joint: this end to the target's start, or this start to the target's end.
    // snapMe picks which piece gives way; its other end stays where it is in the world.
    if (snapEnd) {
        if (snapMe)
            SetTrackAbsoluteEnd(target->TrackAbsoluteStart());
        else
            target->SetTrackAbsoluteStart(TrackAbsoluteEnd());
        SetNextTrack(target);
        target->SetPrevTrack(this);
    } else {
        if (snapMe)
            SetTrackAbsoluteStart(target->TrackAbsoluteEnd());
        else
            target->SetTrackAbsoluteEnd(TrackAbsoluteStart());
        SetPrevTrack(target);
        target->SetNextTrack(this);
    }
}

bool Track::IsAligned(const SimpleTransform& a, const SimpleTransform& b) {
    return Vector3::Distance(a.position, b.position) <= connectTolerance &&
           Quaternion::Angle(a.rotation, b.rotation) <= connectAngleTolerance;
}

Track* Track::GetNext(Track* prev) {
    // A null prev matches an open side: entering a piece with no previous neighbour by its start
    // returns the next one. If both neighbours are the same piece, this first test decides.
    if (prev == PrevTrack()) return NextTrack();
    if (prev == NextTrack()) return PrevTrack();
    Log::Warning("called Track.getNext with a previous track that's not connected - " + gameObject()->name,
                 this);
    return nullptr;
}

bool Track::IsStartNearest(const Vector3& worldPosition) const {
    float toStart = (worldPosition - transform()->position()).sqrMagnitude();
    float toEnd = (worldPosition - TrackAbsoluteEnd().position).sqrMagnitude();
    // Squared distances are enough for a comparison. A point equally far from both counts as
    // nearer the end.
    return toStart < toEnd;
}

Vector3 Track::ToCurveSpace(const Vector3& worldPosition) const {
    // Scale is left in, because the curve is built on the already scaled end.
    return Quaternion::Inverse(transform()->rotation()) * (worldPosition - transform()->position());
}

SimpleTransform Track::NearestPoint(const Vector3& localPosition) {
    TrackCurve& curve = Curve();
    // Clamping keeps the result on the piece for positions beyond either end.
    return curve.GetPointAt(Mathf::Clamp01(curve.GetFraction(localPosition)));
}

SimpleTransform Track::NearestPointAbsolute(const Vector3& worldPosition) {
    // Turns the pose back with position and rotation alone, mirroring ToCurveSpace.
    return *transform() * NearestPoint(ToCurveSpace(worldPosition));
}

void Track::GenerateMesh() {
    if (!generatedMesh) return;  // not awake yet
    if (railMesh || tieMesh) {
        if (!meshGenerator_) meshGenerator_ = std::make_unique<TrackMeshGenerator>();
        meshGenerator_->SetMeshes(railMesh, tieMesh);
        meshGenerator_->GenerateMesh(*generatedMesh, *this);
    } else {
        // With neither mesh set, the earlier geometry must not stay visible.
        generatedMesh->Clear();
    }
}

void Track::UpdatePath() {
    // The mesh comes first because the collider is given the same mesh. Clearing the flag last
    // also drops a dirty mark set during the rebuild, such as the one from moving a coincident
    // end.
    GenerateMesh();
    GenerateCollider();
    _dirty = false;
}

void Track::ResetMeshGenerator() {
    _curve.reset();
    // The next GenerateMesh creates a new generator and hands it the rail and tie meshes again.
    meshGenerator_.reset();
    SetDirty(true);
}

}  // namespace TarWhistle::Track
