#pragma once
// The JSON lines an autoplay run prints among its log lines, in order.
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<nlohmann::json> AutoplayJsonLines(const std::string& output) {
    std::vector<nlohmann::json> out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.front() == '{') out.push_back(nlohmann::json::parse(line));
    return out;
}
