/*
 * Exercises a track piece from outside: defaults, pose conversion under rotation and scale,
 * joining, the dirty flag, mesh rebuilding, nearest-point queries and cart notifications. The
 * tests revolve around state that feeds itself: edits raise the dirty flag, a frame rebuilds the
 * mesh and lowers it, and the curve is cached until the flag is raised. Tests that check the flag
 * or count rebuilds therefore run a frame first, so that a new piece's initial dirtiness cannot
 * hide the effect under test. Expected positions follow from a 90 degree turn about up sending
 * local +Z to world +X.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "support/EngineFixture.h"
#include "support/MathAsserts.h"
#include "track/Track.h"
#include "track/TrackSourceMeshes.h"

using namespace TarWhistle::Track;

namespace {

class TrackPiece : public EngineFixture {
protected:
    // Pose is applied before the Track is added, so the component never sees the object at a
    // temporary place. No parent is set, so the local pose given here is also the world pose the
    // tests compare against. Repeated calls with default arguments stack pieces on the same spot,
    // which is fine for tests that look only at links and flags.
    Track* MakePiece(const std::string& name, const Vector3& at = Vector3::zero,
                     const Quaternion& rot = Quaternion::identity) {
        auto* go = GameObject::Create(name);
        go->transform()->localPosition = at;
        go->transform()->localRotation = rot;
        return go->AddComponent<Track>();
    }
    // Lets Start run and clears the initial dirty flag.
    void Settle() { Frames(1); }
};

}  // namespace

TEST_F(TrackPiece, NewPieceDefaults) {
    Track* t = MakePiece("A");
    EXPECT_VEC3_NEAR(t->endTransform.position, Vector3(0, 0, 5), 0.0f);
    EXPECT_QUAT_NEAR(t->endTransform.rotation, Quaternion::identity, 0.0f);
    EXPECT_EQ(t->curveType, CurveType::HermiteV2);
    EXPECT_EQ(t->curveStartStrength, 1.4142135f);
    EXPECT_EQ(t->curveEndStrength, 1.4142135f);
    EXPECT_EQ(t->tieInterval, 2.0f);
    EXPECT_EQ(t->resolution, 1.0f);
    EXPECT_FALSE(t->forceEndCaps);
    EXPECT_EQ(t->outOfTrack, EndOfLineBehavior::FallOffTrack);
    ASSERT_TRUE(t->acceleration);
    ASSERT_TRUE(t->brakes);
    EXPECT_EQ(t->acceleration->IsActive(1.0f), 0);
    EXPECT_EQ(t->brakes->IsActive(1.0f), 0);
    // Both start inactive, yet they must be separate objects, or setting up one would change the
    // other.
    EXPECT_NE(t->acceleration, t->brakes);
    EXPECT_TRUE(t->Dirty());
    EXPECT_NEAR(t->Length(), 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(t->Distance(), 5.0f);
    ASSERT_TRUE(t->meshFilter());
    // The filter must show the very mesh the piece generates into, otherwise rebuilds would not
    // appear.
    EXPECT_EQ(t->meshFilter()->mesh, t->generatedMesh);
}

TEST_F(TrackPiece, CoincidentEndIsRepairedWithTwoLogLines) {
    Track* t = MakePiece("Broken");
    Quaternion rot = Quaternion::AngleAxis(30, Vector3::forward);
    t->SetTrackEnd(SimpleTransform(Vector3::zero, rot));
    // Capture starts after the bad end is stored, so the two lines counted below come from
    // Curve(), which does the repair when the curve is read.
    LogCapture log;
    TrackCurve& c = t->Curve();
    EXPECT_EQ(log.Count(LogLevel::Error, "This track's end is coincident with the start."), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Moving start and end apart."), 1);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.lines()[0].context, "Broken");
    // The end is pushed one unit along local forward, giving length 1, while the 30 degree roll
    // stored with it survives.
    EXPECT_VEC3_NEAR(t->endTransform.position, Vector3(0, 0, 1), 0.0f);
    EXPECT_QUAT_NEAR(t->endTransform.rotation, rot, 0.0f);
    EXPECT_NEAR(c.Length(), 1.0f, 1e-4f);
    // Repaired once: reading again logs nothing.
    t->Curve();
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(TrackPiece, ScaledPieceStretchesItsEnd) {
    Track* t = MakePiece("Big", Vector3(1, 2, 3), Quaternion::AngleAxis(90, Vector3::up));
    t->transform()->localScale = Vector3(2, 2, 2);
    EXPECT_VEC3_NEAR(t->TrackEnd().position, Vector3(0, 0, 10), 0.0f);
    // Scale 2 turns the default end (0,0,5) into (0,0,10); the 90 degree turn makes that (10,0,0),
    // and adding the origin (1,2,3) gives (11,2,3).
    EXPECT_VEC3_NEAR(t->TrackAbsoluteEnd().position, Vector3(11, 2, 3), 1e-4f);
    EXPECT_NEAR(t->Length(), 10.0f, 1e-3f);
    // Writing the world end converts through the scale back into unscaled units.
    t->SetTrackAbsoluteEnd(SimpleTransform(Vector3(7, 2, 3), Quaternion::AngleAxis(90, Vector3::up)));
    // World x 7 lies 6 units from the origin at x 1; dividing by scale 2 stores 3.
    EXPECT_VEC3_NEAR(t->endTransform.position, Vector3(0, 0, 3), 1e-5f);
    EXPECT_VEC3_NEAR(t->TrackAbsoluteEnd().position, Vector3(7, 2, 3), 1e-4f);
    // The curve's frame has no scale: a world point beside the middle maps to the middle.
    EXPECT_VEC3_NEAR(t->NearestPointAbsolute(Vector3(4, 3, 3)).position, Vector3(4, 2, 3), 0.05f);
}

// The setter takes unscaled units while TrackEnd() returns scaled ones, so the pair does not
// round-trip on a scaled piece: 4 goes in and, at scale 3, 12 comes out.
TEST_F(TrackPiece, SetTrackEndStoresThePoseUnscaled) {
    Track* t = MakePiece("A");
    t->transform()->localScale = Vector3(3, 3, 3);
    t->SetTrackEnd(SimpleTransform(Vector3(0, 0, 4)));
    EXPECT_VEC3_NEAR(t->endTransform.position, Vector3(0, 0, 4), 0.0f);
    EXPECT_VEC3_NEAR(t->TrackEnd().position, Vector3(0, 0, 12), 0.0f);
}

TEST_F(TrackPiece, MovingTheStartLeavesTheWorldEndInPlace) {
    Track* t = MakePiece("A", Vector3(0, 0, 0));
    t->SetTrackEnd(SimpleTransform(Vector3(2, 1, 6), Quaternion::AngleAxis(40, Vector3::up)));
    // Taken before the move, because the end is held relative to the piece: keeping it still in
    // the world means its local pose has to be recomputed.
    SimpleTransform before = t->TrackAbsoluteEnd();
    t->SetTrackAbsoluteStart(SimpleTransform(Vector3(-3, 4, 1), Quaternion::Euler(0, -70, 10)));
    SimpleTransform after = t->TrackAbsoluteEnd();
    EXPECT_VEC3_NEAR(after.position, before.position, 1e-4f);
    EXPECT_QUAT_SAME_ROTATION(after.rotation, before.rotation, 0.01f);
    EXPECT_VEC3_NEAR(t->transform()->position(), Vector3(-3, 4, 1), 1e-5f);
    EXPECT_VEC3_NEAR(t->TrackAbsoluteStart().position, Vector3(-3, 4, 1), 1e-5f);
    EXPECT_VEC3_NEAR(t->TrackStart().position, Vector3::zero, 0.0f);
}

// ConnectTo both links the pieces in each direction and reshapes the caller: a's end leaves
// (0,0,5) for b's start at (3,1,9), turned 25 degrees.
TEST_F(TrackPiece, ConnectToMovesThisEndOntoTheNextStart) {
    Track* a = MakePiece("A");
    Track* b = MakePiece("B", Vector3(3, 1, 9), Quaternion::AngleAxis(25, Vector3::up));
    a->ConnectTo(b);
    EXPECT_EQ(a->NextTrack(), b);
    EXPECT_EQ(b->PrevTrack(), a);
    EXPECT_TRUE(Track::IsAligned(a->TrackAbsoluteEnd(), b->TrackAbsoluteStart()));
    EXPECT_VEC3_NEAR(b->transform()->position(), Vector3(3, 1, 9), 0.0f);  // b did not move
}

// snapEnd picks which of my ends joins, my end to the target's start or my start to the target's
// end. snapMe picks which piece gives way.
struct SnapCase {
    bool snapMe, snapEnd;
};

class SnapTogether : public TrackPiece, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(SnapTogether, JoinsAndMovesTheRightPiece) {
    const SnapCase c = GetParam();
    Track* me = MakePiece("Me", Vector3(0, 0, 0));
    Track* target = MakePiece("Target", Vector3(10, 2, 3), Quaternion::AngleAxis(60, Vector3::up));
    me->SetTrackEnd(SimpleTransform(Vector3(1, 0, 4), Quaternion::AngleAxis(20, Vector3::up)));
    // Copies of all four world poses from before the snap; they are the only record of where the
    // ends were once a piece has been reshaped.
    const SimpleTransform myStart = me->TrackAbsoluteStart(), myEnd = me->TrackAbsoluteEnd();
    const SimpleTransform targetStart = target->TrackAbsoluteStart(), targetEnd = target->TrackAbsoluteEnd();

    me->SnapTogether(target, c.snapMe, c.snapEnd);

    if (c.snapEnd) {
        EXPECT_EQ(me->NextTrack(), target);
        EXPECT_EQ(target->PrevTrack(), me);
        EXPECT_TRUE(Track::IsAligned(me->TrackAbsoluteEnd(), target->TrackAbsoluteStart()));
    } else {
        EXPECT_EQ(me->PrevTrack(), target);
        EXPECT_EQ(target->NextTrack(), me);
        EXPECT_TRUE(Track::IsAligned(target->TrackAbsoluteEnd(), me->TrackAbsoluteStart()));
    }
    // The piece that is not snapped keeps both ends; the snapped one keeps its far end.
    if (c.snapMe) {
        EXPECT_TRUE(Track::IsAligned(target->TrackAbsoluteStart(), targetStart));
        EXPECT_TRUE(Track::IsAligned(target->TrackAbsoluteEnd(), targetEnd));
        // The far end is the one not joined. With snapEnd my end moved, so my start must match its
        // old pose; without it, the roles swap.
        EXPECT_TRUE(Track::IsAligned(c.snapEnd ? me->TrackAbsoluteStart() : me->TrackAbsoluteEnd(),
                                     c.snapEnd ? myStart : myEnd));
    } else {
        EXPECT_TRUE(Track::IsAligned(me->TrackAbsoluteStart(), myStart));
        EXPECT_TRUE(Track::IsAligned(me->TrackAbsoluteEnd(), myEnd));
        // Mirror image for the target: with snapEnd its start was pulled to my end, so its end is
        // the one that must stay.
        EXPECT_TRUE(Track::IsAligned(c.snapEnd ? target->TrackAbsoluteEnd() : target->TrackAbsoluteStart(),
                                     c.snapEnd ? targetEnd : targetStart));
    }
}

// All four combinations of the two flags, so each branch above runs with each choice of joined
// end.
INSTANTIATE_TEST_SUITE_P(Variants, SnapTogether,
                         ::testing::Values(SnapCase{true, true}, SnapCase{false, true}, SnapCase{true, false},
                                           SnapCase{false, false}));

// Rows sit on either side of each limit: 0.0009 passes and 0.0011 fails for distance, 0.09 passes
// and 0.2 fails for degrees. A full 360 degree turn yields the negated quaternion, which has to
// count as equal.
struct AlignCase {
    Vector3 offset;
    float angle;  // degrees about up
    bool aligned;
};

// Needs no engine fixture, since the check is static and works on plain pose values.
class IsAligned : public ::testing::TestWithParam<AlignCase> {};

TEST_P(IsAligned, WithinTolerances) {
    SimpleTransform a(Vector3(5, 5, 5), Quaternion::AngleAxis(10, Vector3::right));
    // Multiplying on the left turns about world up, whatever the pitch of the base pose, so the
    // two rotations differ by exactly the given angle.
    SimpleTransform b(a.position + GetParam().offset,
                      Quaternion::AngleAxis(GetParam().angle, Vector3::up) * a.rotation);
    EXPECT_EQ(Track::IsAligned(a, b), GetParam().aligned);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, IsAligned,
                         ::testing::Values(
                             //        offset                    angle  aligned
                             AlignCase{Vector3(0, 0, 0), 0.0f, true},
                             AlignCase{Vector3(0.0009f, 0, 0), 0.0f, true},
                             AlignCase{Vector3(0, 0.0011f, 0), 0.0f, false},
                             AlignCase{Vector3(0, 0, 0), 0.09f, true},
                             AlignCase{Vector3(0, 0, 0), 0.2f, false},
                             AlignCase{Vector3(0, 0, 0), 360.0f, true}));
// clang-format on  // -q is the same orientation

TEST_F(TrackPiece, DirtyOnlyWhenASideGainsOrLosesANeighbour) {
    Track* a = MakePiece("A");
    Track* b = MakePiece("B");
    Track* c = MakePiece("C");
    // New pieces are dirty from birth; without this frame the first expectation after linking
    // would pass even if linking did nothing.
    Settle();
    ASSERT_FALSE(a->Dirty());

    a->SetNextTrack(b);
    EXPECT_TRUE(a->Dirty());  // gained a next
    // Lowered by hand after each positive check so the next one sees only the effect of its own
    // call.
    a->SetDirty(false);

    // The next side goes from one neighbour to another and stays occupied, so what counts for the
    // flag is having a neighbour, not which one.
    a->SetNextTrack(c);
    EXPECT_FALSE(a->Dirty());  // one neighbour swapped for another
    a->SetNextTrack(c);
    EXPECT_FALSE(a->Dirty());

    a->SetPrevTrack(b);
    EXPECT_TRUE(a->Dirty());  // the other side gained one
    a->SetDirty(false);

    a->SetNextTrack(nullptr);
    EXPECT_TRUE(a->Dirty());  // lost its next
    a->SetDirty(false);
    a->SetNextTrack(nullptr);
    EXPECT_FALSE(a->Dirty());
}

TEST_F(TrackPiece, DirtyDropsTheCurve) {
    Track* t = MakePiece("A");
    EXPECT_NEAR(t->Curve().end().position.z, 5.0f, 0.0f);
    t->endTransform.position = Vector3(0, 0, 8);  // a raw field write: the curve is not told
    // Still 5, because the cached curve is returned; code that writes endTransform directly must
    // call SetDirty(true) before reading the curve or its length.
    EXPECT_NEAR(t->Curve().end().position.z, 5.0f, 0.0f);
    t->SetDirty(true);
    EXPECT_NEAR(t->Curve().end().position.z, 8.0f, 0.0f);
    EXPECT_NEAR(t->Length(), 8.0f, 1e-3f);
}

TEST_F(TrackPiece, GetNextWalksThroughAndWarnsOnAStranger) {
    Track* a = MakePiece("A");
    Track* b = MakePiece("B");
    Track* c = MakePiece("C");
    Track* d = MakePiece("D");
    a->ConnectTo(b);
    b->ConnectTo(c);
    // The argument is the neighbour one arrives from and the result is the opposite one, so the
    // same call walks a to b to c or back again.
    EXPECT_EQ(b->GetNext(a), c);
    EXPECT_EQ(b->GetNext(c), a);
    LogCapture log;
    EXPECT_EQ(b->GetNext(d), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "called Track.getNext with a previous track that's not connected - B"), 1);
    // The first piece has no previous: "none" is its previous neighbour.
    EXPECT_EQ(a->GetNext(nullptr), b);
}

TEST_F(TrackPiece, StartIsValidatedAndMeshBuiltOnFirstFrame) {
    RegisterTrackMeshes();
    Track* t = MakePiece("A");
    // Source meshes are assigned before the first frame because that frame does the build.
    t->railMesh = Resources::Load<Mesh>(TrackSourceMeshes::railProfileName);
    t->tieMesh = Resources::Load<Mesh>(TrackSourceMeshes::tieName);
    // One bad component and one unnormalised rotation: the first frame turns the NaN x into 0
    // while keeping z at 6, and scales (0,0,0,3) down to identity.
    t->endTransform = SimpleTransform(Vector3(std::numeric_limits<float>::quiet_NaN(), 0, 6), Quaternion(0, 0, 0, 3));
    EXPECT_TRUE(t->generatedMesh->empty());
    Settle();
    EXPECT_VEC3_NEAR(t->endTransform.position, Vector3(0, 0, 6), 0.0f);
    EXPECT_QUAT_NEAR(t->endTransform.rotation, Quaternion::identity, 1e-7f);
    EXPECT_FALSE(t->Dirty());
    EXPECT_FALSE(t->generatedMesh->empty());
    Resources::Clear();
}

TEST_F(TrackPiece, RebuildsAtMostOncePerFrameAndOnlyWhenDirty) {
    RegisterTrackMeshes();
    Track* t = MakePiece("A");
    t->railMesh = Resources::Load<Mesh>(TrackSourceMeshes::railProfileName);
    Settle();
    const uint64_t v0 = t->generatedMesh->version();
    t->SetDirty(true);
    Frames(1);
    // One build may raise the version by more than one, so the step is measured rather than
    // assumed. If it were 2 from a start of 4, the counts would run 6 after this build, 6 after
    // three idle frames and 8 after the last.
    const uint64_t perBuild = t->generatedMesh->version() - v0;
    ASSERT_GT(perBuild, 0u);
    Frames(3);
    EXPECT_EQ(t->generatedMesh->version(), v0 + perBuild);
    // Several changes within one frame: one rebuild.
    t->SetTrackEnd(SimpleTransform(Vector3(0, 0, 7)));
    t->SetTrackEnd(SimpleTransform(Vector3(0, 1, 7)));
    t->SetDirty(true);
    Frames(1);
    EXPECT_EQ(t->generatedMesh->version(), v0 + 2 * perBuild);
    EXPECT_FALSE(t->Dirty());
    Resources::Clear();
}

TEST_F(TrackPiece, DestroyingAPieceMarksBothNeighboursDirty) {
    Track* a = MakePiece("A");
    Track* b = MakePiece("B");
    Track* c = MakePiece("C");
    a->ConnectTo(b);
    b->ConnectTo(c);
    Settle();
    ASSERT_FALSE(a->Dirty());
    ASSERT_FALSE(c->Dirty());
    Object::Destroy(b->gameObject());
    Frames(1);
    // The flag is still up after the frame that removes b, so the neighbours rebuild in the
    // following frame, as the last check shows for a.
    EXPECT_TRUE(a->Dirty());
    EXPECT_TRUE(c->Dirty());
    EXPECT_EQ(a->NextTrack(), nullptr);
    EXPECT_EQ(c->PrevTrack(), nullptr);
    Frames(1);
    EXPECT_FALSE(a->Dirty());
}

TEST_F(TrackPiece, ReusesItsOwnMeshButNeverAShownOne) {
    auto own = std::make_shared<Mesh>();
    auto* solo = GameObject::Create("Solo");
    // The filter gets its mesh before the Track is added, because the piece chooses between
    // adopting and replacing it while being added.
    solo->AddComponent<MeshFilter>()->mesh = own;
    Track* t1 = solo->AddComponent<Track>();
    EXPECT_EQ(t1->generatedMesh, own);

    // A duplicate showing the same mesh gets a fresh one of its own.
    auto* copy = GameObject::Create("Copy");
    copy->AddComponent<MeshFilter>()->mesh = own;
    Track* t2 = copy->AddComponent<Track>();
    EXPECT_NE(t2->generatedMesh, own);
    // The copy's filter is redirected to the new mesh; had both kept the shared one, each rebuild
    // would overwrite the other piece's shape.
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->mesh, t2->generatedMesh);
    EXPECT_EQ(solo->GetComponent<MeshFilter>()->mesh, own);
}

TEST_F(TrackPiece, NearestPointQueries) {
    Track* t = MakePiece("A", Vector3(10, 0, 0), Quaternion::AngleAxis(90, Vector3::up));
    // The piece runs from x 10 to x 15, so x 11 is 1 from the start and 4 from the end, x 14 is
    // the reverse, and 12.5 is 2.5 from both.
    EXPECT_TRUE(t->IsStartNearest(Vector3(11, 0, 0)));
    EXPECT_FALSE(t->IsStartNearest(Vector3(14, 0, 0)));
    EXPECT_FALSE(t->IsStartNearest(Vector3(12.5f, 0, 0)));  // a tie is not nearer the start
    // This query takes and returns local coordinates, whereas the Absolute variant below works in
    // world space; the sideways 0.5 drops out because the result lies on the curve.
    SimpleTransform local = t->NearestPoint(Vector3(0.5f, 0, 2.5f));
    EXPECT_VEC3_NEAR(local.position, Vector3(0, 0, 2.5f), 0.05f);
    SimpleTransform world = t->NearestPointAbsolute(Vector3(12.5f, 1, 0.5f));
    EXPECT_VEC3_NEAR(world.position, Vector3(12.5f, 0, 0), 0.05f);
    EXPECT_VEC3_NEAR(world.forward(), Vector3::right, 1e-3f);
    // Beyond the ends the pose is clamped to the ends.
    EXPECT_VEC3_NEAR(t->NearestPointAbsolute(Vector3(30, 0, 0)).position, Vector3(15, 0, 0), 1e-4f);
    EXPECT_VEC3_NEAR(t->NearestPointAbsolute(Vector3(0, 0, 0)).position, Vector3(10, 0, 0), 1e-4f);
    EXPECT_VEC3_NEAR(t->Centeroid(), Vector3(12.5f, 0, 0), 1e-4f);
}

TEST_F(TrackPiece, CartNotificationsReachEveryHandler) {
    Track* t = MakePiece("A");
    int enters = 0, leaves = 0;
    TrackCart* fake = reinterpret_cast<TrackCart*>(t);  // never dereferenced: only identity is checked
    TrackCart* got = nullptr;
    auto c1 = t->onCartEnter.Add([&](TrackCart* c) {
        ++enters;
        got = c;
    });
    auto c2 = t->onCartEnter.Add([&](TrackCart*) { ++enters; });
    auto c3 = t->onCartLeave.Add([&](TrackCart*) { ++leaves; });
    t->FireCartEnter(fake);
    t->FireCartLeave(fake);
    EXPECT_EQ(enters, 2);
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(got, fake);
    c1.Disconnect();
    // A null cart is still passed on to handlers. With the first one disconnected only the second
    // runs, taking the count from 2 to 3.
    t->FireCartEnter(nullptr);
    EXPECT_EQ(enters, 3);
}
