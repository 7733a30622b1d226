#pragma once
// The same switch as LevelComparison, under the name some level scenes use.
#include "menus/LevelComparison.h"

class MArlowindLevelComparison : public LevelComparison {};
