#pragma once
// The small ride the content tests start from: a straight start, a fork onto "WrongTrack" with its
// switch, a quarter turn and a last straight to the end stop; the triggers are the test's own.
#include <nlohmann/json.hpp>

inline nlohmann::json ForkRide(nlohmann::json triggers) {
    nlohmann::json d = nlohmann::json::parse(R"({
      "pieces": [
        {"end": {"position": [0, 0, 40]}},
        {"end": {"position": [0, 0, 40]}},
        {"end": {"position": [-30, 0, 30], "euler": [0, -90, 0]}},
        {"end": {"position": [0, 0, 60]}, "outOfTrack": "EndStop"}
      ],
      "branches": [{"name": "WrongTrack", "from": 1, "pieces": [
        {"end": {"position": [14, 0, 30], "euler": [0, 40, 0]}}, {"end": {"position": [0, 0, 40]}}]}],
      "switch": {"piece": 1, "alternatives": ["WrongTrack", "main"]}
    })");
    d["triggers"] = std::move(triggers);
    return d;
}
