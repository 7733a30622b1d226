#include "level/RideStats.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/prefs/PlayerPrefs.h"
#include "support/RideFixture.h"

namespace {

constexpr float kG = RideStats::kGravity;
constexpr float kStep = 0.02f;  // the engine's fixed step
constexpr float kPi = 3.14159265f;

// Feeds the meter a straight, level run at constant speed (to fill its window before the case starts).
void Straight(RideStats::Meter& m, float seconds, float speed, Vector3& position) {
    for (float t = 0; t < seconds; t += kStep) {
        position += Vector3(0, 0, speed * kStep);
        m.Sample(kStep, position, Quaternion::identity, Vector3(0, 0, speed));
    }
}

TEST(RideStatsMeterTest, ACartAtRestFeelsOneGUp) {
    RideStats::Meter m;
    for (int i = 0; i < 100; ++i) m.Sample(kStep, Vector3(3, 2, 1), Quaternion::Euler(0, 70, 0), Vector3::zero);
    EXPECT_NEAR(m.force().vertical, 1.0f, 1e-5f);
    EXPECT_NEAR(m.force().lateral, 0.0f, 1e-5f);
    EXPECT_NEAR(m.force().longitudinal, 0.0f, 1e-5f);
    EXPECT_EQ(m.statistics().airtime, 0.0f);
}

// A flat circle of radius R at speed v: the seat pushes the rider towards the centre with v²/(gR).
TEST(RideStatsMeterTest, FlatTurnLateralForceIsVSquaredOverGR) {
    const struct {
        float radius, speed;
    } cases[] = {{10, 5}, {10, 15}, {25, 20}, {50, 30}};
    for (const auto& c : cases) {
        RideStats::Meter m;
        Vector3 p;
        Straight(m, 1.0f, c.speed, p);
        const float omega = c.speed / c.radius;  // rad/s, turning right (clockwise seen from above)
        float lateral = 0, vertical = 0;
        for (float t = kStep; t < 2.0f * kPi / omega; t += kStep) {
            const float a = omega * t;
            // Centre on the right of the entry heading (+x), the cart going round it clockwise.
            const Vector3 pos = p + Vector3(c.radius * (1 - std::cos(a)), 0, c.radius * std::sin(a));
            const Vector3 vel(c.speed * std::sin(a), 0, c.speed * std::cos(a));
            const Quaternion rot = Quaternion::AngleAxis(a * 180.0f / kPi, Vector3::up);
            m.Sample(kStep, pos, rot, vel);
            if (t > 0.5f) {
                lateral = m.force().lateral;
                vertical = m.force().vertical;
            }
        }
        const float expected = c.speed * c.speed / (kG * c.radius);
        EXPECT_NEAR(lateral, expected, 0.01f * expected) << "R " << c.radius << " v " << c.speed;
        EXPECT_GT(lateral, 0.0f) << "towards the centre, on the cart's right";
        EXPECT_NEAR(vertical, 1.0f, 0.01f);
        EXPECT_NEAR(m.statistics().maxLateralG, expected, 0.02f * expected);
    }
}

// A frictionless vertical loop entered at v0: energy gives v² = v0² − 2gR(1 − cos θ), so the rider feels
// v0²/(gR) + 1 at the bottom and v_top²/(gR) − 1 at the top.
TEST(RideStatsMeterTest, VerticalLoopTopAndBottomMatchEnergy) {
    const struct {
        float radius, entrySquaredOverGR;  // v0² / (gR): 5 is the least that keeps the seat pressed at the top
    } cases[] = {{5, 6}, {10, 6}, {20, 6}, {10, 7.5f}};
    for (const auto& c : cases) {
        const float R = c.radius;
        const float v0 = std::sqrt(c.entrySquaredOverGR * kG * R);
        RideStats::Meter m;
        Vector3 start;
        Straight(m, 1.0f, v0, start);
        // θ from the bottom, integrated finely between the meter's samples.
        double theta = 0;
        float minV = 10, maxV = -10;
        while (theta < 2.0 * kPi) {
            for (int k = 0; k < 200; ++k) {
                const double v2 = v0 * v0 - 2.0 * kG * R * (1.0 - std::cos(theta));
                theta += std::sqrt(std::max(0.0, v2)) / R * (kStep / 200.0);
            }
            const float th = static_cast<float>(theta);
            const float v = std::sqrt(std::max(0.0f, v0 * v0 - 2.0f * kG * R * (1.0f - std::cos(th))));
            const Vector3 pos = start + Vector3(0, R * (1 - std::cos(th)), R * std::sin(th));
            const Vector3 vel(0, v * std::sin(th), v * std::cos(th));
            const Quaternion rot = Quaternion::AngleAxis(-th * 180.0f / kPi, Vector3::right);
            m.Sample(kStep, pos, rot, vel);
            minV = std::min(minV, m.force().vertical);
            maxV = std::max(maxV, m.force().vertical);
        }
        const float bottom = c.entrySquaredOverGR + 1.0f;
        const float top = (c.entrySquaredOverGR - 4.0f) - 1.0f;
        EXPECT_NEAR(maxV, bottom, 0.02f * bottom) << "R " << R;
        EXPECT_NEAR(minV, top, 0.05f) << "R " << R;
        EXPECT_NEAR(m.statistics().maxHeight, 2.0f * R, 0.01f * R);
        EXPECT_NEAR(m.statistics().drop, 2.0f * R, 0.01f * R);
        EXPECT_EQ(m.statistics().airtime, 0.0f) << "the seat presses all the way round";
    }
}

TEST(RideStatsMeterTest, ACrestTakenFastGivesAirtime) {
    // A parabolic hop: the cart falls freely for 1 s, so the rider floats (0 g) the whole time.
    RideStats::Meter m;
    Vector3 p;
    Straight(m, 1.0f, 20, p);
    const float vy0 = kG * 0.5f;
    for (float t = kStep; t <= 1.0f + 1e-4f; t += kStep) {
        const Vector3 pos = p + Vector3(0, vy0 * t - 0.5f * kG * t * t, 20 * t);
        const Vector3 vel(0, vy0 - kG * t, 20);
        m.Sample(kStep, pos, Quaternion::identity, vel);
    }
    EXPECT_NEAR(m.force().vertical, 0.0f, 0.02f);
    // Weightless is not negative; a push out of the seat (−0.5 g) counts as airtime.
    for (float t = kStep; t < 0.5f; t += kStep) m.Sample(kStep, p, Quaternion::identity, Vector3(0, -1.5f * kG * t, 20));
    EXPECT_NEAR(m.force().vertical, -0.5f, 0.02f);
    EXPECT_GT(m.statistics().airtime, 0.3f);
    EXPECT_NEAR(m.statistics().minVerticalG, -0.5f, 0.02f);
}

// The same meter on the engine's real physics: a cart held on a level rail under gravity.
class RideStatsEngineTest : public RideFixture {};

TEST_F(RideStatsEngineTest, CartRestingOnARailReadsOneG) {
    tt::Track* piece = Piece("Flat", tt::SimpleTransform(Vector3::zero, Quaternion::identity),
                             tt::SimpleTransform(Vector3(0, 0, 30), Quaternion::identity));
    tt::TrackCart* cart = Cart("Cart", piece, 0.5f, 0.0f, true);
    RideStats::Meter m;
    auto* rb = cart->GetComponent<Rigidbody>();
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        m.Sample(Time::fixedDeltaTime, rb->position(), rb->rotation(), rb->velocity());
    }
    EXPECT_NEAR(m.force().vertical, 1.0f, 0.02f);
    EXPECT_NEAR(m.force().lateral, 0.0f, 0.02f);
}

class RideStatsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::UseMemoryOnly(); }
    void TearDown() override { PlayerPrefs::DeleteAll(); }
    static RideStats::Statistics Ride(float time, bool completed) {
        RideStats::Statistics s;
        s.time = time;
        s.completed = completed;
        s.maxSpeed = 20;
        return s;
    }
};

TEST_F(RideStatsStoreTest, BestTimeIsTheFastestCompletion) {
    const struct {
        float time;
        bool completed;
        bool newBest;
        float bestAfter;  // 0: none yet
    } rides[] = {
        {70.0f, false, false, 0},  // a failed ride is kept as the last one, never as a best
        {65.0f, true, true, 65},   // the first finish
        {66.0f, true, false, 65},  // slower
        {65.0f, true, false, 65},  // the same time is no new best
        {61.5f, true, true, 61.5f},
        {40.0f, false, false, 61.5f},
    };
    for (const auto& r : rides) {
        EXPECT_EQ(RideStats::Keep(2, 7, Ride(r.time, r.completed)), r.newBest) << r.time;
        const auto best = RideStats::Best(2, 7);
        if (r.bestAfter == 0) {
            EXPECT_FALSE(best);
        } else {
            ASSERT_TRUE(best);
            EXPECT_FLOAT_EQ(best->time, r.bestAfter);
        }
        ASSERT_TRUE(RideStats::Last(2, 7));
        EXPECT_FLOAT_EQ(RideStats::Last(2, 7)->time, r.time);
    }
    EXPECT_FALSE(RideStats::Best(2, 6)) << "levels keep their own";
    EXPECT_EQ(RideStats::BestKey(2, 7).rfind("cd.", 0), 0u) << "the game's own keys";
}

TEST_F(RideStatsStoreTest, DamagedStoredRecordsReadAsNone) {
    for (const char* text : {"", "not json", "[]", "{\"time_s\":\"fast\"}", "{\"time_s\":1e999}",
                             "{\"max_speed_kmh\":1,\"time_s\":5}"}) {
        PlayerPrefs::SetString(RideStats::BestKey(1, 1), text);
        EXPECT_FALSE(RideStats::Best(1, 1)) << text;
        EXPECT_TRUE(RideStats::Keep(1, 1, Ride(80.0f, true))) << "a damaged best is replaced: " << text;
    }
}

TEST(RideStatsFormatTest, Times) {
    EXPECT_EQ(RideStats::FormatTime(0), "0:00.00");
    EXPECT_EQ(RideStats::FormatTime(62.345f), "1:02.35");
    EXPECT_EQ(RideStats::FormatTime(599.999f), "10:00.00");
    EXPECT_EQ(RideStats::FormatTime(-1), "--:--");
    EXPECT_EQ(RideStats::FormatTime(NAN), "--:--");
}

TEST(RideStatsJsonTest, RoundTripsAsRounded) {
    RideStats::Statistics s;
    s.maxSpeed = 25.0f;
    s.maxVerticalG = 3.456f;
    s.minVerticalG = -0.25f;
    s.maxLateralG = 1.5f;
    s.airtime = 1.234f;
    s.maxHeight = 30.04f;
    s.drop = 28.0f;
    s.length = 1353.4f;
    s.time = 57.333f;
    s.completed = true;
    EXPECT_EQ(s.ToJson(),
              R"({"max_speed_kmh":90.0,"max_vertical_g":3.46,"min_vertical_g":-0.25,"max_lateral_g":1.5,)"
              R"("airtime_s":1.23,"max_height_m":30.0,"drop_m":28.0,"length_m":1353.0,"time_s":57.33,"completed":true})");
    const auto back = RideStats::Statistics::FromJson(s.ToJson());
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->maxSpeed, 25.0f, 1e-4f);
    EXPECT_FLOAT_EQ(back->time, 57.33f);
    EXPECT_TRUE(back->completed);
}

}  // namespace
