// Coin sums saturate at the largest stored value; a negative stored total counts as 0.
#include <gtest/gtest.h>

#include <climits>

#include "level/CoinBalance.h"
#include "level/PrefKeys.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

struct SumCase {
    int total, amount, expected;
};

class CoinSumTest : public ::testing::TestWithParam<SumCase> {};

TEST_P(CoinSumTest, SaturatesInsteadOfWrapping) {
    const SumCase c = GetParam();
    EXPECT_EQ(CoinBalance::SaturatingAdd(c.total, c.amount), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, CoinSumTest, ::testing::Values(
    SumCase{1000, 1400, 2400},
    SumCase{2147483000, 1400, INT_MAX},      // the level reward that wrapped to -2147483296
    SumCase{INT_MAX, INT_MAX, INT_MAX},
    SumCase{INT_MAX - 5, 5, INT_MAX},
    SumCase{-2147483296, 1000, 1000},        // a wrapped save pays onto 0
    SumCase{INT_MIN, 0, 0},
    SumCase{300, -500, 0}));
// clang-format on

TEST(CoinBalanceTest, ANegativeStoredTotalReadsAsZeroAndPaymentsStartFromZero) {
    PlayerPrefs::UseMemoryOnly();
    PlayerPrefs::SetInt(PrefKeys::totalMoney, -2147483296);
    EXPECT_EQ(CoinBalance::Get(), 0);
    EXPECT_EQ(CoinBalance::Pay(1500), 1500);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), 1500);
    PlayerPrefs::SetInt(PrefKeys::totalMoney, INT_MAX - 10);
    EXPECT_EQ(CoinBalance::Pay(1000), INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::totalMoney), INT_MAX);
    PlayerPrefs::UseMemoryOnly();
}

}  // namespace
