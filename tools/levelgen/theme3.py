# Theme 3, the amusement park: levels 1-10 (resources/levels/level1.json ... level10.json).
# Run from the repository root: python3 tools/levelgen/theme3.py
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen import add, look, rot, write  # noqa: E402
from ride import Ride  # noqa: E402

GROUND = -3.0
RELIEF = 0.6  # metres of hills the game raises away from the track
SKY3 = {"skyTop": [0.32, 0.42, 0.80], "skyHorizon": [0.98, 0.80, 0.62], "skyBottom": [0.62, 0.58, 0.52],
        "ambient": [0.52, 0.46, 0.50], "fog": True, "fogColor": [0.96, 0.80, 0.68], "fogStart": 160,
        "fogEnd": 900, "terrain": True, "terrainY": GROUND, "terrainSize": 2400, "terrainRelief": RELIEF}
ATTRACTIONS = ["Ferriswheel", "Jintwheel", "RolateSwing", "PetsRing", "Foun", "WaterHouse", "Roll", "Train"]


def props(ride, seed, trees, rides, clear=16.0):
    """Trees and rocks beside the rail, attractions further out, the park's fair round the end."""
    rng = random.Random(seed)
    rail = [p for _, p in ride.rail_points()]
    poses = ride.poses()

    def free(w, r):
        return all(math.dist((w[0], w[2]), (p[0], p[2])) > r for p in rail)

    out = []

    def place(prefab, w, r, scale=None):
        if not free(w, r):
            return False
        pr = {"prefab": prefab, "position": [round(w[0], 2), GROUND, round(w[2], 2)],
              "euler": [0, round(rng.uniform(0, 360)), 0]}
        if scale:
            pr["scale"] = [scale] * 3
        out.append(pr)
        return True

    for _ in range(trees):
        p, q = poses[rng.randrange(len(poses) - 1)]
        w = add(p, rot(q, (rng.choice([-1, 1]) * rng.uniform(clear, 45), 0, rng.uniform(0, 30))))
        place(rng.choice(["TreeRound", "TreeRound", "TreePine", "Rock"]), w, clear,
              round(rng.uniform(0.8, 1.5), 2))
    for _ in range(rides * 3):
        if sum(1 for o in out if o["prefab"] in ATTRACTIONS) >= rides:
            break
        p, q = poses[rng.randrange(len(poses) - 1)]
        w = add(p, rot(q, (rng.choice([-1, 1]) * rng.uniform(40, 70), 0, rng.uniform(0, 40))))
        place(rng.choice(ATTRACTIONS), w, 35)
    p, q = poses[-3]  # the park around the last pieces
    for prefab, off in [("Ferriswheel", (34, 0, 30)), ("Jintwheel", (-38, 0, 50)), ("RolateSwing", (30, 0, 85)),
                        ("Foun", (-22, 0, 15)), ("PetsRing", (-34, 0, 100)), ("WaterHouse", (36, 0, 130))]:
        place(prefab, add(p, rot(q, off)), 14)
    return out


def level(n, ride, comment, seed, trees=70, rides=4):
    ride.check("level%d" % n)
    doc = ride.doc("Theme 3 level %d: %s" % (n, comment), look(3, n, GROUND, SKY3["terrainSize"], RELIEF))
    doc["props"] = props(ride, seed, trees, rides)
    write("level%d" % n, doc)
    return n, ride


def rain(ride, start, stop):
    ride.trigger("RainStart", start[0], start[1], size=[10, 8, 2])
    ride.trigger("RainStop", stop[0], stop[1], size=[10, 8, 2])
    ride.hazards.append("rain")


def praise(ride):
    ride.trigger("Praise", ride.straight(50), 0.5)


def ai_on_wrong_track(ride, popup, warn_piece):
    """A stalled AI train on the wrong track past the fork: switch away or run into it."""
    ride.ai = {"at": {"route": "WrongTrack", "piece": 1, "t": 0.25}, "prefab": "Coaster4"}
    ride.trigger("AiBrakeTrigger" if popup else "AiBrakeTrigger1", warn_piece, 0.3)
    ride.hazards.append("AI cart" + (" (help popup)" if popup else ""))


def l1():
    r = Ride()
    r.straight(40)
    r.straight(120)
    r.turn(1, 55, 12)
    r.hill(10)
    r.speed_check(-1)
    praise(r)
    r.tilt(1)
    r.straight(60)
    r.tilt(-1)
    r.park()
    return level(1, r, "the accelerate lesson, a small lift hill, a speed check before a sharp turn, a right and a "
                       "left tilt section.", 301, rides=3)


def l2():
    r = Ride()
    r.straight(40)
    r.straight(100)
    r.turn(-1, 50, 15)
    r.station()
    r.tilt(1)
    r.fork(side=1)
    r.turn(-1, 45, 10)
    r.loop()
    r.speed_check(1)
    r.park()
    return level(2, r, "a station stop with boarding passengers, a right tilt section, a fork whose first track is "
                       "the wrong one, the first loop and a speed check.", 302)


def l3():
    r = Ride()
    r.straight(40)
    r.straight(90)
    r.speed_check(1)
    r.hill(16)
    rain_start = (r.here(), 0.5)
    r.loop()
    r.tilt(-1)
    r.roll()
    rain(r, rain_start, (r.here(), 0.8))
    r.tilt(1, r=42, bank=22)
    r.park()
    return level(3, r, "a speed check, a higher lift hill, a loop, a left tilt section and the first roll, in the "
                       "rain, and a right tilt section before the park.", 303)


def l4():
    r = Ride()
    r.straight(40)
    r.straight(90)
    r.tilt(1)
    r.speed_check(-1)
    warn = r.straight(50)
    sw = r.fork(side=-1)
    ai_on_wrong_track(r, True, warn)
    r.turn(1, 50, 15)
    r.roll()
    r.loop()
    r.hill(18)
    r.park()
    return level(4, r, "a right tilt section, a speed check, the AI train stalled on the wrong track of a fork (with "
                       "its help popup), a roll in the wind, a loop and a lift hill.", 304)


def l5():
    r = Ride()
    r.straight(40)
    r.straight(110)
    r.speed_check(1)
    r.station()
    r.tilt(-1)
    warn = r.straight(50)
    r.fork(side=-1)
    ai_on_wrong_track(r, False, warn)
    r.turn(1, 50, 15)
    rain_start = (r.here(), 0.5)
    r.loop()
    r.hill(20, down=52)
    r.tilt(-1, r=40, bank=25)
    r.straight(50)
    r.tilt(1, r=40, bank=25)
    rain(r, rain_start, (r.here(), 0.8))
    r.roll()
    r.roll(l=45)
    r.park()
    return level(5, r, "a speed check, a station, the AI train on the wrong track, a loop and a lift hill in the rain, "
                       "tilt sections to both sides and two rolls.", 305, rides=5)


def l6():
    r = Ride()
    r.straight(40)
    r.straight(100)
    r.tilt(1, r=40, bank=25)
    r.loop()
    r.speed_check(-1, r=20)
    r.hill(24, down=50)
    r.speed_check(1, r=20)
    warn = r.straight(50)
    r.fork(side=-1)
    ai_on_wrong_track(r, True, warn)
    r.turn(1, 45, 15)
    r.roll()
    r.loop(r=18)
    r.tilt(-1, r=40, bank=25)
    r.park()
    return level(6, r, "three minutes: a right tilt, two loops, a roll, two sharp speed-checked turns, a tall lift "
                       "hill and the AI train on the wrong track.", 306, rides=5)


def l7():
    r = Ride()
    r.straight(40)
    r.straight(100)
    r.weak_curve(1)
    r.speed_check(-1, r=20)
    warn = r.straight(50)
    r.fork(side=1)
    ai_on_wrong_track(r, False, warn)
    r.tilt(-1, r=38, bank=25)
    rain_start = (r.here(), 0.5)
    r.turn(1, 45, 15)
    r.loop()
    r.loop(r=18)
    r.roll()
    r.tilt(-1, r=38, bank=25)
    rain(r, rain_start, (r.here(), 0.8))
    r.hill(22, down=46)
    r.tilt(1, r=38, bank=25)
    r.park()
    return level(7, r, "a sharp turn on weakened couplings, a sharp speed check, tilt sections to both sides, the AI "
                       "train on the wrong track, and two loops and a roll in the rain.", 307, rides=5)


def l8():
    r = Ride()
    r.straight(40)
    r.straight(100)
    r.tilt(-1, r=38, bank=25)
    r.station()
    r.hill(26, down=46)
    r.loop()
    r.loop(r=18)
    warn = r.straight(50)
    r.fork(side=-1)
    ai_on_wrong_track(r, True, warn)
    r.turn(1, 45, 15)
    rain_start = (r.here(), 0.5)
    r.roll()
    r.speed_check(-1, r=20)
    r.tilt(1, r=38, bank=25)
    r.loop(r=17)
    r.tilt(-1, r=38, bank=25)
    rain(r, rain_start, (r.here(), 0.8))
    r.park()
    return level(8, r, "a left tilt, a station, a tall lift hill, two loops back to back, the AI train on the wrong "
                       "track, a roll, a speed check, a loop and tilt sections both ways in the rain.", 308, rides=6)


def l9():
    r = Ride()
    r.straight(40)
    r.straight(100)
    warn = r.straight(50)
    r.fork(side=1)
    ai_on_wrong_track(r, False, warn)
    r.turn(-1, 45, 15)
    r.speed_check(1, r=20)
    r.station()
    r.tilt(1, r=36, bank=28)
    r.hill(28, down=44)
    r.loop(r=18)
    r.roll()
    r.turn(-1, 45, 15)
    rain_start = (r.here(), 0.5)
    r.tilt(-1, r=36, bank=28)
    r.loop()
    r.roll()
    r.weak_curve(1)
    rain(r, rain_start, (r.here(), 0.5))
    r.tilt(1, r=36, bank=28)
    r.park()
    return level(9, r, "the AI train stalled on the wrong track right after the start, a sharp speed check, a "
                       "station, three tilt sections, a 28 m lift hill, two loops, two rolls, rain and a sharp turn "
                       "on weakened couplings.", 309, rides=6)


def l10():
    r = Ride()
    r.straight(40)
    r.straight(100)
    r.tilt(1, r=36, bank=30)
    r.speed_check(-1, r=18)
    r.station()
    r.hill(30, down=42)
    r.loop(r=18)
    r.roll()
    r.tilt(1, r=36, bank=30)
    warn = r.straight(50)
    r.fork(side=1)
    ai_on_wrong_track(r, True, warn)
    r.turn(-1, 45, 15)
    rain_start = (r.here(), 0.5)
    r.loop()
    r.loop(r=18)
    r.roll()
    r.weak_curve(1)
    r.speed_check(-1, r=18)
    r.tilt(1, r=36, bank=30)
    rain(r, rain_start, (r.here(), 0.5))
    r.hill(24, down=36)
    r.roll()
    r.tilt(-1, r=36, bank=30)
    r.park()
    return level(10, r, "the grand finale: three loops, three rolls, four tilt sections, a sharp turn on weakened couplings, two sharp speed checks, a "
                        "station, two lift hills, the AI train on the wrong track, and rain.", 310,
                 rides=7)


if __name__ == "__main__":
    rows = [f() for f in (l1, l2, l3, l4, l5, l6, l7, l8, l9, l10)]
    for n, r in rows:
        print("level%-3d %5.0f m  %s" % (n, r.length(), ", ".join(dict.fromkeys(r.hazards))))
