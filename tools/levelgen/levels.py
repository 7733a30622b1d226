import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen import *
from ride import Ride


def element(build):
    """The pieces of one coaster element, which starts and ends on level rail wherever it is put."""
    r = Ride()
    build(r)
    return r.pieces


def clear_props(props, pieces, gap=14.0):
    """The props standing clear of the whole ride (a helix winds back past pieces it was not placed by)."""
    rail = rail_samples(starts(pieces), 3.0)
    return [pr for pr in props if all(math.hypot(pr["position"][0] - q[0], pr["position"][2] - q[2]) > gap
                                      for q in rail)]


def insert(pieces, triggers, at, more):
    """Puts `more` pieces before piece `at`, moving the triggers standing on later pieces along."""
    pieces[at:at] = more
    for t in triggers:
        if t["at"].get("route", "main") == "main" and t["at"]["piece"] >= at:
            t["at"]["piece"] += len(more)

GROUND = -3.0
ZONES = {"acceleration": {"targetSpeed": 0, "maxForce": 40, "direction": "Forward"},
         "brakes": {"targetSpeed": 0, "maxForce": 40, "direction": "Both"}}
SKY1 = {"skyTop": [0.25, 0.52, 0.92], "skyHorizon": [0.80, 0.88, 0.97], "fogColor": [0.78, 0.86, 0.95],
        "fogStart": 180, "fogEnd": 900, "terrain": True, "terrainY": GROUND, "terrainSize": 2400,
        "terrainRelief": 4}

def finish(pieces):
    pieces[-1]["outOfTrack"] = "EndStop"
    return pieces

# ---- level 1: the lessons -------------------------------------------------------------
# After the brake lesson the train crawls at its cap: the lessons that follow come close together.
p1 = finish([straight(40), straight(60), right(45), straight(80, 3), straight(80, -3),   # 0-4
             left(30), straight(35), straight(50), straight(40), straight(70)])  # 5-9
l1 = {"comment": "Theme 1 level 1: accelerate lesson, brake lesson, switch-button lesson, a right tilt with its hint.",
      "zones": ZONES, "pieces": p1,
      "triggers": [
          {"name": "brakeTrigger", "at": {"piece": 4, "t": 0.9}},
          {"name": "breakTrigger", "at": {"piece": 6, "t": 0.4}},
          {"name": "TiltRight_hint", "at": {"piece": 7, "t": 0.2}},
          {"name": "TiltRight", "at": {"piece": 7, "t": 0.6}},
          {"name": "TiltCheck", "at": {"piece": 8, "t": 0.7}},
          {"name": "parkTrigger", "at": {"piece": 9, "t": 0.45}, "size": [6, 5, 2]}],
      "scenery": SKY1}
poses = starts(p1)
rng = random.Random(11)
l1["props"] = scenery_props(poses, rng, 70, GROUND) + park_props(*poses[9], GROUND)
write("level1n", l1)

# ---- level 2: station, speed check, a switch that must be thrown away from the wrong track --------
p2 = finish([straight(40), straight(150, 5), right(60), straight(100), straight(200, -5),     # 0-4
             left(30), straight(80),                                                            # 5-6
             straight(40),                                                                      # 7 switch
             left(60), straight(80), straight(40), straight(70)])                               # 8-11
l2 = {"comment": "Theme 1 level 2: a station stop, a long drop into a leaning left tilt before a sharp curve, and a switch that "
                 "must be thrown away from the wrong track (taught by the switch lesson).",
      "zones": ZONES, "pieces": p2,
      "branches": [{"name": "WrongTrack", "from": 7, "pieces": [
          {"end": {"position": [14, 0, 30], "euler": [0, 40, 0]}}, straight(60), straight(40)]}],
      "switch": {"piece": 7, "alternatives": ["WrongTrack", "main"], "side": "End"},
      "stations": [{"at": {"piece": 3, "t": 0.55}}],
      "triggers": [
          {"name": "GyroEnable", "at": {"piece": 4, "t": 0.9}},
          {"name": "TiltLeft", "at": {"piece": 5, "t": 0.05}},
          {"name": "TiltCheck", "at": {"piece": 6, "t": 0.1}},
          {"name": "canSwitch", "at": {"piece": 6, "t": 0.15}},
          {"name": "breakTrigger", "at": {"piece": 6, "t": 0.5}},
          {"name": "cannotSwitch", "at": {"piece": 8, "t": 0.3}},
          {"name": "trackCrossedTrigger", "at": {"route": "WrongTrack", "piece": 1, "t": 0.3}},
          {"name": "parkTrigger", "at": {"piece": 11, "t": 0.45}, "size": [6, 5, 2]}],
      "scenery": SKY1}
# Two airtime hills on the way home.
insert(p2, l2["triggers"], 10, element(lambda r: r.camelback(8, count=2)) + [straight(220)])
poses = starts(p2)
l2["props"] = scenery_props(poses, random.Random(22), 80, GROUND, exclude=(7, 8)) + park_props(*poses[-2], GROUND)
write("level2n", l2)

# ---- level 3: tilt sections, a loop and a roll ----------------------------------------
p3 = [straight(40), straight(120), right(50, 20), right(1e-3 + 0, 0) if False else straight(60),  # 0-3
      straight(80), left(50, 20), straight(60),                                                     # 4-6
      straight(60), quarter(16, 2), quarter(16, 2), quarter(16, 2), quarter(16, 2), straight(60),   # 7-12
      straight(60), roll(50, 180), roll(50, 180), straight(60),                                     # 13-16
      right(40), straight(50), straight(70)]                                                        # 17-19
# Turns 2 and 5 bank in; the next pieces level out again.
p3[3] = {"end": {"position": [0, 0, 60], "euler": [0, 0, 20]}}
p3[6] = {"end": {"position": [0, 0, 60], "euler": [0, 0, -20]}}
finish(p3)
l3 = {"comment": "Theme 1 level 3: a right and a left tilt section, a vertical loop and a full roll.",
      "zones": ZONES, "pieces": p3,
      "triggers": [
          {"name": "GyroEnable", "at": {"piece": 1, "t": 0.6}},
          {"name": "TiltRight", "at": {"piece": 2, "t": 0.05}},
          {"name": "TiltCheck", "at": {"piece": 3, "t": 0.3}},
          {"name": "GyroEnable", "at": {"piece": 4, "t": 0.5}},
          {"name": "TiltLeft", "at": {"piece": 5, "t": 0.05}},
          {"name": "TiltCheck", "at": {"piece": 6, "t": 0.3}},
          {"name": "Circle_start", "at": {"piece": 7, "t": 0.8}},
          {"name": "Circle_end", "at": {"piece": 12, "t": 0.2}},
          {"name": "Rollup_start", "at": {"piece": 13, "t": 0.5}},
          {"name": "Rolldown_start", "at": {"piece": 15, "t": 0.1}},
          {"name": "Roll_end", "at": {"piece": 16, "t": 0.2}},
          {"name": "parkTrigger", "at": {"piece": 19, "t": 0.45}, "size": [6, 5, 2]}],
      "scenery": SKY1}
# A climbing helix after the roll, and the long run back down.
insert(p3, l3["triggers"], 17, element(lambda r: r.helix(-1, turns=1.0, r=30, climb=12, out=40)) + [straight(100, -12)])
poses = starts(p3)
l3["props"] = clear_props(scenery_props(poses, random.Random(33), 80, GROUND, exclude=tuple(range(7, 13))), p3) + park_props(*poses[-2], GROUND)
write("level3n", l3)
print("ok")
