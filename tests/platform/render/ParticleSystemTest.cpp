/*
 * Runs particle emitters through simulated game time and checks how many particles live, where
 * they are and how they look. Most tests take an emitter from the fixture, adjust its fields, then
 * advance the engine by seconds or frames before reading the particles back. Particles from that
 * emitter live 100 seconds unless a test shortens this, so the count equals what was emitted.
 * Tests about a single particle set the rate to 0 and call Emit themselves, which makes the front
 * particle the one they mean.
 */
#include <gtest/gtest.h>

#include "platform/render/ParticlePresets.h"
#include "platform/render/ParticleSystem.h"
#include "support/EngineFixture.h"

namespace {

class ParticleSystemTest : public EngineFixture {
protected:
    // The time scale is global, so a test that ends while it is 0 would otherwise freeze the ones
    // after it.
    void TearDown() override {
        Time::timeScale = 1.0f;
        EngineFixture::TearDown();
    }
    // A long-lived emitter so the count is just what was emitted.
    ParticleSystem* Emitter(float rate, int maxParticles = 10000) {
        // Awake waits for this scope to close, which happens on return, so it sees the fields set
        // below.
        BuildScope scope;
        auto* ps = GameObject::Create("Emitter")->AddComponent<ParticleSystem>();
        ps->emissionRate = rate;
        ps->maxParticles = maxParticles;
        ps->startLifetime = MinMax(100.0f);
        ps->duration = 1.0f;
        return ps;
    }
};

struct EmissionCase {
    float rate;     // particles per second
    float seconds;  // simulated game time
    int expected;
};

class EmissionRateTest : public ParticleSystemTest, public ::testing::WithParamInterface<EmissionCase> {};

TEST_P(EmissionRateTest, EmitsRateTimesElapsedTime) {
    auto c = GetParam();
    ParticleSystem* ps = Emitter(c.rate);
    Seconds(c.seconds);
    // No particle dies within the run, so the count is rate times time, as 10 * 3.5 = 35. The
    // tolerance of 1 allows for a particle falling due just before or after the last frame.
    EXPECT_NEAR(ps->particleCount(), c.expected, 1);
}

INSTANTIATE_TEST_SUITE_P(Rates, EmissionRateTest,
                         ::testing::Values(
                             //           rate   s     count
                             EmissionCase{10.0f, 1.0f, 10}, EmissionCase{10.0f, 3.5f, 35},
                             EmissionCase{0.5f, 4.0f, 2},  // fractions carry over between frames
                             EmissionCase{240.0f, 0.5f, 120}, EmissionCase{0.0f, 2.0f, 0}));

// Three seconds emit about 60 particles, but only those born in the last 0.5 s remain: 20 * 0.5 =
// 10.
TEST_F(ParticleSystemTest, OldParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem* ps = Emitter(20);
    ps->startLifetime = MinMax(0.5f);
    Seconds(3.0f);
    // Only the last half second's worth are alive.
    EXPECT_NEAR(ps->particleCount(), 10, 2);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndLetsParticlesLiveOut) {
    ParticleSystem* ps = Emitter(30);
    ps->startLifetime = MinMax(1.0f);
    Seconds(1.0f);
    int before = ps->particleCount();
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    Frames(1);
    EXPECT_LE(ps->particleCount(), before);
    EXPECT_GT(ps->particleCount(), 0);
    // Even the youngest particle was born before Stop and lives 1 s, so 1.1 s outlasts them all.
    // IsAlive turns false only once emission has ended and the last particle is gone.
    Seconds(1.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, StopWithClearRemovesEverythingAtOnce) {
    ParticleSystem* ps = Emitter(30);
    Seconds(1.0f);
    // With lifetimes of 100 s, nothing but the clear can bring the count to zero here.
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, FrozenWhileTimeScaleIsZero) {
    ParticleSystem* ps = Emitter(30);
    // The particles need a speed, or an unchanged position would prove nothing about the freeze.
    ps->startSpeed = MinMax(2.0f);
    Seconds(0.5f);
    int count = ps->particleCount();
    Vector3 first = ps->particles().front().position;
    Time::timeScale = 0.0f;
    Frames(60);
    EXPECT_EQ(ps->particleCount(), count);
    EXPECT_EQ(ps->particles().front().position, first);
    Time::timeScale = 1.0f;
    Seconds(0.5f);
    EXPECT_GT(ps->particleCount(), count);
}

TEST_F(ParticleSystemTest, NeverHoldsMoreThanMaxParticles) {
    ParticleSystem* ps = Emitter(1000, 50);
    // The burst, the rate and the direct Emit below each try to pass the cap of 50, so all three
    // ways of emitting are held to it.
    ps->bursts = {{0.0f, 500}};
    Seconds(2.0f);
    EXPECT_EQ(ps->particleCount(), 50);
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 50);
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycle) {
    ParticleSystem* ps = Emitter(0);
    // Listed out of time order on purpose. The checks fall at 0.25 s (3), 0.75 s (3 + 7 = 10) and
    // 1.75 s, when the second cycle has fired both bursts again, at 1.0 and 1.5 s, for 20.
    ps->bursts = {{0.5f, 7}, {0.0f, 3}};
    ps->duration = 1.0f;
    ps->Stop();
    ps->Play();  // sorts the bursts
    Seconds(0.25f);
    EXPECT_EQ(ps->particleCount(), 3);
    Seconds(0.5f);
    EXPECT_EQ(ps->particleCount(), 10);
    Seconds(1.0f);  // the next cycle
    EXPECT_EQ(ps->particleCount(), 20);
}

TEST_F(ParticleSystemTest, NonLoopingSystemStopsAfterItsDuration) {
    ParticleSystem* ps = Emitter(10);
    ps->looping = false;
    ps->duration = 1.0f;
    // Emission covers only the first second, 10 particles, and the other 1.5 s add none. Play then
    // adds 5 in half a second to the 10 still alive.
    Seconds(2.5f);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    ps->Play();  // plays a new cycle
    Seconds(0.5f);
    EXPECT_NEAR(ps->particleCount(), 15, 1);
}

TEST_F(ParticleSystemTest, PlayOnAwakeOffWaitsForPlay) {
    // Built by hand because Emitter() closes its scope before returning, and playOnAwake would
    // then be set after Awake.
    ParticleSystem* ps = nullptr;
    {
        BuildScope scope;  // fields are set before Awake
        ps = GameObject::Create("Idle")->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
    }
    Seconds(1.0f);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    Seconds(1.0f);
    EXPECT_GT(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDown) {
    ParticleSystem* ps = Emitter(0);
    ps->startSpeed = MinMax(0.0f);
    ps->gravityModifier = 1.0f;
    // No radius and no speed: the particle starts at rest at the origin, so its height is due to
    // gravity alone. The check's tolerance leaves room for the error of stepping frame by frame.
    ps->shapeRadius = 0.0f;
    ps->Emit(1);
    Seconds(1.0f);
    // About half of g t² after one second.
    EXPECT_NEAR(ps->particles().front().position.y, -4.9f, 0.3f);
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheEmitterWorldOnesStayBehind) {
    ParticleSystem* local = Emitter(0);
    ParticleSystem* world = Emitter(0);
    world->simulationSpace = ParticleSpace::World;
    for (auto* ps : {local, world}) {
        ps->startSpeed = MinMax(0.0f);
        ps->shapeRadius = 0.0f;
        ps->Emit(1);
    }
    // The emitters move only after both particles are born at the origin. The local one is carried
    // along to x = 10, the world one keeps x = 0.
    for (auto* ps : {local, world}) ps->transform()->SetPosition(Vector3(10, 0, 0));
    Frames(1);
    EXPECT_NEAR(local->WorldPosition(local->particles().front()).x, 10.0f, 1e-4f);
    EXPECT_NEAR(world->WorldPosition(world->particles().front()).x, 0.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, ColourFadesOverLifetime) {
    ParticleSystem* ps = Emitter(0);
    // One second is half of this lifetime, so alpha is halfway from 1 to 0.
    ps->startLifetime = MinMax(2.0f);
    ps->colorOverLifetimeEnd = Color(1, 1, 1, 0);
    ps->Emit(1);
    EXPECT_NEAR(ps->ColorOf(ps->particles().front()).a, 1.0f, 1e-4f);
    Seconds(1.0f);
    EXPECT_NEAR(ps->ColorOf(ps->particles().front()).a, 0.5f, 0.02f);
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    auto make = [&] {
        BuildScope scope;
        auto* ps = GameObject::Create("Seeded")->AddComponent<ParticleSystem>();
        ps->randomSeed = 42;
        ps->shape = ParticleShape::Sphere;
        return ps;
    };
    ParticleSystem* a = make();
    ParticleSystem* b = make();
    // All five are drawn for one system before the other starts, so a random sequence shared
    // between the two would give different velocities. Equality is exact, without a tolerance.
    a->Emit(5);
    b->Emit(5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a->particles()[i].velocity, b->particles()[i].velocity);
}

struct ShapeCase {
    ParticleShape shape;
    // For the box this is the distance to a corner: edges of 2 reach 1 along each axis, and the
    // square root of 3 is 1.7321.
    float maxDistance;  // from the emitter, at birth
};

class ParticleShapeTest : public ParticleSystemTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ParticleShapeTest, ParticlesAreBornInsideTheShape) {
    ParticleSystem* ps = Emitter(0);
    ps->shape = GetParam().shape;
    ps->shapeRadius = 2.0f;
    ps->boxSize = Vector3(2, 2, 2);
    ps->Emit(200);
    // No frame runs after Emit, so these are still the positions at birth.
    for (const auto& p : ps->particles()) EXPECT_LE(p.position.magnitude(), GetParam().maxDistance + 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ParticleShapeTest,
                         ::testing::Values(ShapeCase{ParticleShape::Cone, 2.0f}, ShapeCase{ParticleShape::Sphere, 2.0f},
                                           ShapeCase{ParticleShape::Box, 1.7321f}));

// The parameter pairs a preset's name with the function that sets up its particle system.
class ParticlePresetTest : public ParticleSystemTest,
                           public ::testing::WithParamInterface<std::pair<const char*, void (*)(ParticleSystem&)>> {};

TEST_P(ParticlePresetTest, PresetShowsParticlesWithinItsCap) {
    ParticleSystem* ps = ParticlePresets::Create(GetParam().first, GetParam().second);
    Seconds(0.5f);
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LE(ps->particleCount(), ps->maxParticles);
    for (const auto& p : ps->particles()) EXPECT_GT(ps->SizeOf(p), 0.0f);
}

// The name in each pair also becomes the test's suffix, where gtest accepts only letters, digits
// and underscores and needs each to be unique.
INSTANTIATE_TEST_SUITE_P(Presets, ParticlePresetTest,
                         ::testing::Values(std::make_pair("Rain", &ParticlePresets::Rain),
                                           std::make_pair("Snow", &ParticlePresets::Snow),
                                           std::make_pair("Dust", &ParticlePresets::Dust),
                                           std::make_pair("Confetti", &ParticlePresets::Confetti),
                                           std::make_pair("CrashSparks", &ParticlePresets::CrashSparks),
                                           std::make_pair("Celebration", &ParticlePresets::Celebration),
                                           std::make_pair("Marker", &ParticlePresets::Marker)),
                         [](const auto& info) { return std::string(info.param.first); });

}  // namespace
