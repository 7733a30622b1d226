#pragma once
#include <string>
#include <vector>

class GameObject;

// One of the eight park attractions by prefab name; none for an unknown name.
GameObject* BuildAttraction(const std::string& name);
const std::vector<std::string>& AttractionNames();
