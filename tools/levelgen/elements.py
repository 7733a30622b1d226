# Small rides of one coaster element each, for the element tests (tests/content/elements/*.json).
# Run from the repository root: python3 tools/levelgen/elements.py
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ride import Ride  # noqa: E402

GROUND = -3.0
SCENERY = {"terrain": True, "terrainY": GROUND, "terrainSize": 1600, "terrainRelief": 4}

ELEMENTS = {
    "helix_up": lambda r: r.helix(1, turns=2.0, r=26, climb=24),
    "helix_down": lambda r: (r.lift(90, 26), r.straight(20), r.helix(-1, turns=2.0, r=24, climb=-24)),
    "camelback": lambda r: r.camelback(10, count=3),
    "s_bend": lambda r: r.s_bend(1, r=40, deg=50),
    "banked_turns": lambda r: (r.banked_turn(1, 20), r.banked_turn(-1, 45, 120), r.banked_turn(1, 90, 60)),
    "corkscrew": lambda r: r.corkscrew(1),
    "tunnel": lambda r: r.tunnel(150, side=1, deg=60, r=90, dip=2.0),
    "valley_drop": lambda r: r.valley_drop(18, -4.5),
    "brake_station": lambda r: r.brake_station(),
}


def build(name):
    r = Ride()
    r.straight(40)
    r.straight(40)
    ELEMENTS[name](r)
    r.straight(40)
    p = r.straight(60)
    r.trigger("parkTrigger", p, 0.4, size=[6, 5, 2])
    r.straight(50, outOfTrack="EndStop")
    r.check(name)
    return r


if __name__ == "__main__":
    out = os.path.join("tests", "content", "elements")
    os.makedirs(out, exist_ok=True)
    for name in ELEMENTS:
        r = build(name)
        doc = r.doc("One coaster element between straights: " + ", ".join(r.hazards), SCENERY)
        with open(os.path.join(out, name + ".json"), "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")
        print("%-14s %5.0f m %3d pieces" % (name, r.length(), len(r.pieces)))
