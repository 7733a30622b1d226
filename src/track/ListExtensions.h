#pragma once
#include <cstddef>
#include <vector>

namespace TarWhistle::Track {

struct ListExtensions {
    // Reserves room before a bulk append: when fewer than neededCount free slots remain, the capacity
    // grows by neededCount.
    template <class T>
    static void EnsureSpace(std::vector<T>& list, size_t neededCount) {
        if (list.capacity() - list.size() < neededCount) list.reserve(list.capacity() + neededCount);
    }
};

}  // namespace TarWhistle::Track
