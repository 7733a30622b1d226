#pragma once
// Checks level content files beyond what the loader needs to build them: that the ride can be ridden
// and played as a level (pieces that do not kink or meet each other, volumes on the track, names the level
// scripts know, the switch and AI cart a level refers to, a park to end at and a time limit to beat).
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/LevelContent.h"

struct LevelContentReport {
    std::string name;     // resource name, "level4n"
    float length = 0.0f;  // world units along the main route's rail
    int pieces = 0;       // on every route
    int triggers = 0;     // trigger volumes listed in the file
    int hazards = 0;      // placed hazards: speed checks, tilt sections, weakened couplings, stops, ...
    // What a rider would see of the ground: rail under the drawn surface outside tunnels, and the places
    // the ride's cameras pass that lie inside it.
    float buried = 0.0f;       // world units of rail under the surface
    float deepest = 0.0f;      // m the surface stands over the rail at worst
    int camerasInGround = 0;   // sampled camera places inside the ground
    std::vector<std::string> problems;
    // From an autoplay log: how the careful driver did on each level that plays this content,
    // "careful spare 56 % (level 2 of theme 1: 66.0 of 150 s)", or "careful failed ..." .
    std::vector<std::string> careful;

    [[nodiscard]] bool ok() const { return problems.empty(); }
    // "level4n ok 1234 m, 14 pieces, 9 triggers, 5 hazards, 0 m under ground (deepest 0.0 m), 0 cameras
    // in ground",
    // or the name followed by every problem.
    [[nodiscard]] std::string Line() const;
};

struct LevelContentCheck {
    // How far a volume, station or AI cart may stand from the nearest rail, world units.
    static constexpr float nearTrack = 3.0f;
    // Piece ends closer than this (other than a piece's own neighbours) would make two rails meet.
    static constexpr float coincidentEnds = 1.0f;
    // A prop closer than this (m, horizontally, times its scale) to a rail that runs no higher above its
    // foot than propHeight stands on the track.
    static constexpr float propClearance = 2.5f;
    static constexpr float propHeight = 8.0f;
    // World units between the rail points measured against the ground.
    static constexpr float groundSpacing = 0.5f;
    // A camera closer than this (m) above the surface sees into it through its near plane.
    static constexpr float cameraNear = 0.2f;

    // Checks parsed content. `name` decides which levels play it, and so its time limit.
    static LevelContentReport Check(const LevelContent& content);
    // Parses and checks one file's document; parse errors become problems.
    static LevelContentReport CheckDocument(const nlohmann::json& doc, const std::string& name);
    // Every "levels/*.json" file of the resources, by name.
    static std::vector<LevelContentReport> CheckAll();
    // Checks every file, writes one line per file; returns 0 when all are sound, else 1. With an autoplay
    // log (the JSON lines `coaster --autoplay` prints; other lines are skipped), each line also tells the
    // careful driver's spare time from the last careful line of each level that plays the file; a log
    // that cannot be read is a problem of the run (exit 1).
    static int Run(std::ostream& out, const std::string& autoplayLog = {});
    // The careful driver's last line per (theme, level) in a log's text.
    static std::map<std::pair<int, int>, nlohmann::json> CarefulRuns(std::istream& log);
    // What a careful line says of a level: spare time against the level's limit, or how it failed.
    static std::string CarefulSummary(int theme, int level, const nlohmann::json& line);
};
