/*
 * Reads and updates the stored coin total, widening sums to 64 bits so they can be clamped before
 * narrowing.
 */
#include "level/CoinBalance.h"

#include <algorithm>
#include <cstdint>

#include "level/PrefKeys.h"
#include "platform/prefs/PlayerPrefs.h"

namespace CoinBalance {

int SaturatingAdd(int a, int b) {
    const int64_t sum = int64_t{std::max(a, 0)} + int64_t{b};
    return static_cast<int>(std::clamp<int64_t>(sum, 0, kMax));
}

int Get() {
    return std::max(PlayerPrefs::GetInt(PrefKeys::totalMoney), 0);
}

int Pay(int amount) {
    // A negative amount spends, stopping at 0: a stored 30 with -50 leaves 0.
    const int total = SaturatingAdd(PlayerPrefs::GetInt(PrefKeys::totalMoney), amount);
    PlayerPrefs::SetInt(PrefKeys::totalMoney, total);
    return total;
}

}  // namespace CoinBalance
