/*
 * Checks that a cart's collider passes through the piece it rides and that piece's direct
 * neighbours, yet still hits the rest of the ride. The fixture links five pieces in a row, adds a
 * box for the cart and runs one frame, so meshes and colliders exist before physics is asked about
 * a pair. Tests then call IgnoreCollisionsWith and ResumeCollisionsWith on a piece and read the
 * result back as one flag per piece, in ride order. Others relink pieces, rebuild a mesh, pass
 * unusable colliders, or let two boxes fall to see the effect in the simulation.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "support/EngineFixture.h"
#include "track/Track.h"
#include "track/TrackSourceMeshes.h"

using namespace TarWhistle::Track;

namespace {

// A straight ride of five 10-unit pieces A..E along +Z, and a cart-sized box beside it.
class TrackCollisions : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto rail = TrackSourceMeshes::MakeRailProfile();
        auto tie = TrackSourceMeshes::MakeTie();
        for (int i = 0; i < 5; ++i) {
            auto* go = GameObject::Create(std::string(1, static_cast<char>('A' + i)));
            go->transform()->localPosition = Vector3(0, 0, 10.0f * i);
            Track* t = go->AddComponent<Track>();
            t->SetTrackEnd(SimpleTransform(Vector3(0, 0, 10)));
            t->railMesh = rail;
            t->tieMesh = tie;
            // The first pass has no earlier piece to link from, so A ends up without a previous
            // piece and E without a next one.
            if (!pieces.empty()) pieces.back()->ConnectTo(t);
            pieces.push_back(t);
        }
        cartObject = GameObject::Create("Cart");
        // B spans z 10 to 20, so z 15 puts the cart over its middle.
        cartObject->transform()->localPosition = Vector3(0, 0.3f, 15);
        cart = cartObject->AddComponent<BoxCollider>();
        cart->SetSize(Vector3(1.4f, 0.2f, 1.0f));
        Frames(1);  // pieces start: meshes and colliders built
    }

    bool Ignores(int piece) const {
        return Physics::GetIgnoreCollision(pieces[piece]->GetComponent<MeshCollider>(), cart);
    }
    std::vector<bool> IgnoreRow() const {
        std::vector<bool> row;
        for (int i = 0; i < static_cast<int>(pieces.size()); ++i) row.push_back(Ignores(i));
        return row;
    }

    std::vector<Track*> pieces;
    GameObject* cartObject = nullptr;
    BoxCollider* cart = nullptr;
};

}  // namespace

TEST_F(TrackCollisions, PiecesCollideThroughTheirGeneratedMesh) {
    for (Track* t : pieces) {
        auto* mc = t->GetComponent<MeshCollider>();
        ASSERT_NE(mc, nullptr);
        EXPECT_EQ(mc->sharedMesh(), t->generatedMesh);
        EXPECT_FALSE(t->generatedMesh->empty());
    }
}

TEST_F(TrackCollisions, CartIsClearOfItsPieceAndBothNeighboursOnly) {
    pieces[1]->IgnoreCollisionsWith(cart);  // the cart rides B
    EXPECT_EQ(IgnoreRow(), (std::vector<bool>{true, true, true, false, false}));
}

TEST_F(TrackCollisions, MovingOnShiftsTheClearPiecesWithTheCart) {
    pieces[1]->IgnoreCollisionsWith(cart);
    // What a cart does when it rolls from B onto C.
    pieces[1]->ResumeCollisionsWith(cart);
    pieces[2]->IgnoreCollisionsWith(cart);
    // Resuming on B frees A, B and C; ignoring on C then covers B, C and D, which leaves only A
    // and E solid.
    EXPECT_EQ(IgnoreRow(), (std::vector<bool>{false, true, true, true, false}));
    EXPECT_TRUE(pieces[1]->ignoredColliders.empty());
    ASSERT_EQ(pieces[2]->ignoredColliders.size(), 1u);

    pieces[2]->ResumeCollisionsWith(cart);
    EXPECT_EQ(IgnoreRow(), (std::vector<bool>{false, false, false, false, false}));
}

TEST_F(TrackCollisions, EnteringTwiceNeedsOnlyOneLeave) {
    pieces[1]->IgnoreCollisionsWith(cart);
    pieces[1]->IgnoreCollisionsWith(cart);
    pieces[1]->ResumeCollisionsWith(cart);
    // Repeated calls do not add up: after two enters, a single leave must free the piece and its
    // neighbours.
    EXPECT_EQ(IgnoreRow(), (std::vector<bool>(5, false)));
}

TEST_F(TrackCollisions, RelinkingKeepsTheIgnoresInStep) {
    pieces[3]->IgnoreCollisionsWith(cart);  // the cart rides D
    ASSERT_TRUE(Ignores(4));
    // E is unlinked from D: it must stop ignoring D's cart.
    pieces[4]->SetPrevTrack(nullptr);
    // The link is taken down from both sides, E's previous and D's next, before the pair is
    // checked.
    pieces[3]->SetNextTrack(nullptr);
    EXPECT_FALSE(Ignores(4));
    // Linked back: ignored again.
    pieces[3]->ConnectTo(pieces[4]);
    EXPECT_TRUE(Ignores(4));
}

TEST_F(TrackCollisions, IgnoresSurviveAMeshRebuild) {
    pieces[1]->IgnoreCollisionsWith(cart);
    pieces[1]->SetTrackEnd(SimpleTransform(Vector3(0, 0, 9)));
    Frames(1);
    // A clean piece shows that the frame has already rebuilt the mesh for the shorter end, so the
    // ignore is checked after the rebuild, not before it.
    EXPECT_FALSE(pieces[1]->Dirty());
    EXPECT_TRUE(Ignores(1));
}

TEST_F(TrackCollisions, UnusableCollidersAreSkippedQuietly) {
    auto* other = GameObject::Create("Other");
    auto* emptyMesh = other->AddComponent<MeshCollider>();
    emptyMesh->SetMesh(std::make_shared<Mesh>());
    auto* off = GameObject::Create("Off")->AddComponent<BoxCollider>();
    off->SetEnabled(false);
    LogCapture log;
    pieces[2]->IgnoreCollisionsWith(emptyMesh);
    pieces[2]->IgnoreCollisionsWith(off);
    pieces[2]->IgnoreCollisionsWith(nullptr);
    pieces[2]->ResumeCollisionsWith(off);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_FALSE(Physics::GetIgnoreCollision(pieces[2]->GetComponent<MeshCollider>(), emptyMesh));
}

TEST_F(TrackCollisions, DisabledPieceColliderIsLeftAlone) {
    auto* mc = pieces[0]->GetComponent<MeshCollider>();
    mc->SetEnabled(false);
    // Kept so that the disabled collider can be compared after the piece has rebuilt to an empty
    // mesh.
    auto before = mc->sharedMesh();
    pieces[0]->ResetMeshGenerator();
    pieces[0]->railMesh = nullptr;
    pieces[0]->tieMesh = nullptr;
    Frames(1);
    EXPECT_TRUE(pieces[0]->generatedMesh->empty());
    EXPECT_EQ(mc->sharedMesh(), before);
    EXPECT_FALSE(mc->enabled());
}

TEST_F(TrackCollisions, ABoxFallsThroughTheIgnoringPieceAndRestsOnTheNext) {
    // Two crates above B and D; only B was told to let the cart through.
    cartObject->transform()->SetPosition(Vector3(0, 1, 15));
    cartObject->AddComponent<Rigidbody>();
    auto* other = GameObject::Create("Crate");
    other->transform()->SetPosition(Vector3(0, 1, 35));
    other->AddComponent<BoxCollider>()->SetSize(Vector3(1.4f, 0.2f, 1.0f));
    other->AddComponent<Rigidbody>();
    pieces[1]->IgnoreCollisionsWith(cart);
    Frames(60, Time::fixedDeltaTime);
    // The cart starts at y 1 and must drop below the rails, while the crate at z 35, over the
    // middle of D, must stay above y 0.
    EXPECT_LT(cartObject->transform()->position().y, -1.0f);
    EXPECT_GT(other->transform()->position().y, 0.0f);
}
