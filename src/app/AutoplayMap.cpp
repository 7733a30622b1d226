#include "app/AutoplayMap.h"

#include <algorithm>

AutoplayMap AutoplayMap::Load(int, int) {
    // Filled from the level content once its loader is in.
    return {};
}
