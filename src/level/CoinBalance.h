#pragma once
// The coin balance ("totalMoney") as every screen pays into, spends from and shows it. Sums saturate at
// the largest value the store holds instead of wrapping, and a negative stored total (a damaged or
// hand-edited save) counts as 0 for spending and for display.
#include <climits>

namespace CoinBalance {

inline constexpr int kMax = INT_MAX;  // coins; the largest total the store keeps

// a + b, clamped to [0, kMax]; a negative `a` counts as 0.
[[nodiscard]] int SaturatingAdd(int a, int b);
// The balance to spend from and to show: the stored total, 0 when it is negative.
[[nodiscard]] int Get();
// Pays `amount` coins into the stored total (saturating); returns the new total.
int Pay(int amount);

}  // namespace CoinBalance
