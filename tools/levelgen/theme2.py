# Theme 2 (mountains and snow): levels 1-7. Run from the repository root: python3 tools/levelgen/theme2.py
import math, os, random, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen import *

GROUND = -3.0
RELIEF = 7  # metres of hills the game raises away from the track
ZONES = {"acceleration": {"targetSpeed": 0, "maxForce": 40, "direction": "Forward"},
         "brakes": {"targetSpeed": 0, "maxForce": 40, "direction": "Both"}}
# Pale winter sky, low white haze.
SKY2 = {"skyTop": [0.52, 0.64, 0.82], "skyHorizon": [0.90, 0.93, 0.96], "skyBottom": [0.80, 0.82, 0.85],
        "ambient": [0.58, 0.62, 0.70], "fogColor": [0.88, 0.91, 0.95], "fog": True,
        "fogStart": 90, "fogEnd": 620, "terrain": True, "terrainY": GROUND, "terrainSize": 2400, "terrainRelief": RELIEF}


class Ride:
    """A main route built piece by piece; marks remember where things are by name."""
    def __init__(self):
        self.pieces, self.triggers, self.at = [], [], {}

    def add(self, *pcs, mark=None):
        first = len(self.pieces)
        for p in pcs:
            self.pieces.extend(p if isinstance(p, list) else [p])
        if mark: self.at[mark] = first
        return first

    def trig(self, name, piece, t=0.5, route="main", **extra):
        d = {"name": name, "at": {"route": route, "piece": piece, "t": t}}
        d.update(extra)
        self.triggers.append(d)


def lift(l, h): return {"end": {"position": [0, h, l]}, "kind": "lift", "tieInterval": 1}
def drop(l, h): return straight(l, -h)
def banked_right(r, bank): return [right(r, bank), {"end": {"position": [0, 0, 50], "euler": [0, 0, bank]}}]
def banked_left(r, bank): return [left(r, bank), {"end": {"position": [0, 0, 50], "euler": [0, 0, -bank]}}]
def loop(r, drift): return [quarter(r, drift) for _ in range(4)]
def full_roll(l): return [roll(l, 180), roll(l, 180)]
def fork(): return [{"end": {"position": [14, 0, 30], "euler": [0, 40, 0]}}, straight(60), straight(60),
                    {"end": {"position": [0, 0, 40]}, "outOfTrack": "EndStop"}]


def park_end(ride):
    """Two flat pieces into the park; the last one stops at its end."""
    k = ride.add(straight(60), straight(70))
    ride.pieces[-1]["outOfTrack"] = "EndStop"
    ride.trig("Fireworks", k, 0.7, size=[12, 8, 2])
    ride.trig("parkTrigger", k + 1, 0.45, size=[6, 5, 2])
    return k + 1


def loop_marks(ride, k):
    ride.trig("Circle_start", k - 1, 0.8)
    ride.trig("Circle_end", k + 4, 0.2)


def roll_marks(ride, k):
    ride.trig("Rollup_start", k - 1, 0.5)
    ride.trig("Rolldown_start", k + 1, 0.1)
    ride.trig("Roll_end", k + 2, 0.2)


def tilt(ride, k, side, turn_piece):
    """Gyro prompt on piece k, the section opening on the turn, closing after it."""
    ride.trig("GyroEnable", k, 0.5)
    ride.trig("Tilt" + side, turn_piece, 0.05)
    ride.trig("TiltCheck", turn_piece + 1, 0.3)


def switch_to_wrong(ride, doc, k, ai=False, ai_popup=False):
    """Piece k is the switch piece; its first position is the wrong track, with the AI cart on it if asked."""
    doc["branches"] = [{"name": "WrongTrack", "from": k, "pieces": fork()}]
    doc["switch"] = {"piece": k, "alternatives": ["WrongTrack", "main"], "side": "End"}
    ride.trig("canSwitch", k - 1, 0.15)
    ride.trig("cannotSwitch", k + 1, 0.3)
    ride.trig("trackCrossedTrigger", 2, 0.3, route="WrongTrack")
    if ai:
        doc["aiCart"] = {"at": {"route": "WrongTrack", "piece": 1, "t": 0.7}, "prefab": "Coaster2"}
        ride.trig("AiBrakeTrigger" if ai_popup else "AiBrakeTrigger1", k - 1, 0.05)


def check_clearance(name, pieces, branches=()):
    """Pieces more than two apart along the ride keep apart (chord samples, generous)."""
    poses = starts(pieces)
    pts = []
    for i in range(len(pieces)):
        a, b = poses[i][0], poses[i + 1][0]
        for s in range(13):
            f = s / 12
            pts.append((i, tuple(a[j] + (b[j] - a[j]) * f for j in range(3))))
    worst = (1e9, None)
    for x in range(len(pts)):
        for y in range(x + 1, len(pts)):
            i, p = pts[x]; j, q = pts[y]
            if abs(i - j) <= 4: continue
            d = math.dist(p, q)
            if d < worst[0]: worst = (d, (i, j))
    # The wrong track leaves the end of its piece; it must keep clear of the rest of the ride too.
    for br in branches:
        bp = starts(br["pieces"], *poses[br["from"] + 1])
        for i in range(len(br["pieces"])):
            a, b = bp[i][0], bp[i + 1][0]
            for s in range(13):
                q = tuple(a[j] + (b[j] - a[j]) * s / 12 for j in range(3))
                for k, p in pts:
                    if abs(k - br["from"]) > 3 and math.dist(p, q) < 12.0:
                        raise SystemExit(f"{name}: the wrong track runs into piece {k}")
    lo = min(p[1] for _, p in pts); hi = max(p[1] for _, p in pts)
    ext = max(max(abs(p[0]), abs(p[2])) for _, p in pts)
    length = sum(math.dist(poses[i][0], poses[i + 1][0]) for i in range(len(pieces)))
    print(f"{name}: {len(pieces)} pieces, ~{length:.0f} m chord, y {lo:.1f}..{hi:.1f}, extent {ext:.0f}, "
          f"closest {worst[0]:.1f} m at pieces {worst[1]}")
    if worst[0] < 7.0: raise SystemExit(f"{name}: track runs into itself")
    if lo < GROUND + 2.0: raise SystemExit(f"{name}: track under the snow")
    if ext > SKY2["terrainSize"] / 2 - 80: raise SystemExit(f"{name}: track runs off the ground")
    return length


def level(n, ride, doc, comment):
    doc.update({"comment": comment, "zones": ZONES, "pieces": ride.pieces,
                "scenery": look(2, n, GROUND, SKY2["terrainSize"], RELIEF)})
    poses = starts(ride.pieces)
    rail = rail_samples(poses) + [p for b in doc.get("branches", ()) for p in
                                  rail_samples(starts(b["pieces"], *poses[b["from"] + 1]))]
    doc["props"] = snow_props(poses, random.Random(200 + n), 90, GROUND, rail)
    doc["triggers"] = ride.triggers
    check_clearance(f"level{n}w", ride.pieces, doc.get("branches", ()))
    write(f"level{n}w", doc)


def snow(ride, start, stop):
    ride.trig("Startsnoweffect", start, 0.2, size=[10, 8, 1])
    ride.trig("Stopsnoweffect", stop, 0.2, size=[10, 8, 1])


def rain(ride, start, stop):
    ride.trig("RainStart", start, 0.3, size=[10, 8, 1])
    ride.trig("RainStop", stop, 0.3, size=[10, 8, 1])


def coupling(ride, weak_at, strong_at, weak=900):
    ride.trig("cartPhysicChanger", weak_at, 0.5, params={"breakTorque": weak})
    ride.trig("cartPhysicChanger", strong_at, 0.5, params={"breakTorque": 5000})


# ---- level 1: up the first lift into the snow; a speed check before a sharp curve, a station, a right tilt --
r = Ride(); d = {}
r.add(straight(40), straight(60))                                   # 0-1
k_lift = r.add(lift(90, 18), straight(40))                          # 2-3 lift, crest
r.trig("exitedAnimOnUpwards", k_lift, 0.3)
k_drop = r.add(drop(80, 12))                                        # 4
r.trig("exitedAnimDownUpwards", k_drop, 0.2)
snow(r, 3, 13)
r.add(straight(60), banked_right(45, 15), straight(80))             # 5, 6-7, 8
r.add(drop(120, 6))                                                 # 9
r.trig("speedCheck", 9, 0.85)
r.trig("Praise", 10, 0.9)
r.add(left(25), straight(70))                                       # 10 sharp, 11
r.trig("idleNonLoopTrigger", 11, 0.5)
k_st = r.add(straight(90))                                          # 12 station
d["stations"] = [{"at": {"piece": k_st, "t": 0.55}}]
t0 = r.add(straight(60), straight(60), banked_right(50, 20), straight(60))  # 13-14, 15-16, 17
tilt(r, t0 + 1, "Right", t0 + 2)
park_end(r)
level(1, r, d, "Theme 2 level 1: a lift hill into falling snow, a speed check before a sharp left curve, a station "
               "with boarding passengers and a right tilt section.")

# ---- level 2: a fork with a wrong track, a left tilt, weak couplings over a steep drop, rain ---------------
r = Ride(); d = {}
r.add(straight(40), straight(80))                                   # 0-1
r.add(lift(100, 24), straight(30))                                  # 2-3
r.trig("exitedAnimOnUpwards", 2, 0.3)
coupling(r, 3, 7)
r.add(drop(90, 20))                                                 # 4
r.trig("exitedAnimDownUpwards", 4, 0.2)
r.add(straight(60), banked_left(45, 20), straight(60))              # 5, 6-7, 8
snow(r, 5, 9)
k_sw_prev = r.add(straight(80))                                     # 9
k_sw = r.add(straight(40))                                          # 10 switch
switch_to_wrong(r, d, k_sw)
r.add(left(60), straight(80))                                       # 11-12
k_st = r.add(straight(90))                                          # 13 station
d["stations"] = [{"at": {"piece": k_st, "t": 0.55}}]
rain(r, 14, 19)
t0 = r.add(straight(60), banked_left(50, 20), straight(70))         # 14, 15-16, 17
tilt(r, t0, "Left", t0 + 1)
r.trig("Praise", 17, 0.6)
r.add(drop(100, 2), right(50))                                      # 18-19
r.trig("speedCheck", 18, 0.8)
r.add(straight(60))                                                 # 20
park_end(r)
level(2, r, d, "Theme 2 level 2: weak couplings over a steep drop, a fork that must be switched off the wrong "
               "track, a station, rain and a left tilt section.")

# ---- level 3: a loop, a roll with wind, steep drops, a right tilt on a banked turn ----------------------
r = Ride(); d = {}
r.add(straight(40), straight(60))                                   # 0-1
r.add(lift(110, 30), straight(30))                                  # 2-3
r.trig("exitedAnimOnUpwards", 2, 0.3)
r.add(drop(80, 27))                                                 # 4
r.trig("exitedAnimDownUpwards", 4, 0.2)
snow(r, 3, 12)
k = r.add(straight(60))                                             # 5
kl = r.add(loop(16, 2))                                             # 6-9
loop_marks(r, kl)
r.add(straight(60), straight(60))                                   # 10-11
kr = r.add(full_roll(50))                                           # 12-13
roll_marks(r, kr)
r.add(right(50))                                                    # 14
r.trig("Praise", 14, 0.7)
t0 = r.add(straight(60), banked_right(45, 25), straight(60))        # 15, 16-17, 18
tilt(r, t0, "Right", t0 + 1)
r.add(drop(100, 3), left(30), straight(60))                         # 19-21
r.trig("speedCheck", 19, 0.85)
r.trig("idleNonLoopTrigger", 21, 0.5)
park_end(r)
level(3, r, d, "Theme 2 level 3: a tall lift, a steep drop into a vertical loop, a roll in the wind, a right tilt "
               "on a banked turn and a speed check before a sharp curve.")


# ---- level 4: a roll in the wind, the AI cart waiting on the wrong track, both tilts, rain then snow ------
r = Ride(); d = {}
r.add(straight(40), straight(60))                                   # 0-1
r.add(lift(110, 28), straight(30))                                  # 2-3
r.trig("exitedAnimOnUpwards", 2, 0.3)
r.add(drop(90, 25))                                                 # 4
r.trig("exitedAnimDownUpwards", 4, 0.2)
r.add(straight(60))                                                 # 5
kr = r.add(full_roll(50))                                           # 6-7
roll_marks(r, kr)
r.add(straight(60), left(50), straight(60))                         # 8-10
k_sw = r.add(straight(40))                                          # 11 switch
switch_to_wrong(r, d, k_sw, ai=True)
r.add(left(60), straight(60))                                       # 12-13
rain(r, 13, 20)
k_st = r.add(straight(90))                                          # 14 station
d["stations"] = [{"at": {"piece": k_st, "t": 0.55}}]
t0 = r.add(straight(60), banked_right(45, 20), straight(60))        # 15, 16-17, 18
tilt(r, t0, "Right", t0 + 1)
t1 = r.add(straight(60), banked_left(45, 20), straight(60))         # 19, 20-21, 22
tilt(r, t1, "Left", t1 + 1)
r.trig("Praise", 22, 0.6)
snow(r, 22, 26)
r.add(drop(100, 2), right(28), straight(60))                        # 23-25
r.trig("speedCheck", 23, 0.85)
r.trig("idleNonLoopTrigger", 25, 0.5)
park_end(r)
level(4, r, d, "Theme 2 level 4: a tall lift, a roll in the wind, the AI cart waiting on the wrong track of a fork, "
               "rain over a station, a right and a left tilt section and a speed check before a sharp curve.")

# ---- level 5: a long ride: a loop, a left tilt at speed, the AI cart with its help popup, two weathers ------
r = Ride(); d = {}
r.add(straight(40), straight(60))                                   # 0-1
r.add(lift(120, 32), straight(30))                                  # 2-3
r.trig("exitedAnimOnUpwards", 2, 0.3)
snow(r, 3, 16)
r.add(drop(90, 29))                                                 # 4
r.trig("exitedAnimDownUpwards", 4, 0.2)
t0 = r.add(straight(60), banked_left(45, 20), straight(60))         # 5, 6-7, 8
tilt(r, t0, "Left", t0 + 1)
r.add(straight(60))                                                 # 9
kl = r.add(loop(16, 2))                                             # 10-13
loop_marks(r, kl)
r.add(straight(60), right(50), straight(80))                        # 14-16
coupling(r, 15, 20, weak=1500)
k_sw = r.add(straight(40))                                          # 17 switch
switch_to_wrong(r, d, k_sw, ai=True, ai_popup=True)
r.add(left(60), straight(60))                                       # 18-19
k_st = r.add(straight(90))                                          # 20 station
d["stations"] = [{"at": {"piece": k_st, "t": 0.55}}]
r.add(left(50), lift(100, 22), straight(30), drop(90, 19))          # 21-24
r.trig("exitedAnimOnUpwards", 22, 0.3)
r.trig("exitedAnimDownUpwards", 24, 0.2)
rain(r, 25, 31)
kr = r.add(straight(60), full_roll(50), straight(60))               # 25, 26-27, 28
roll_marks(r, kr + 1)
t1 = r.add(straight(60), banked_right(45, 20), straight(60))        # 29, 30-31, 32
tilt(r, t1, "Right", t1 + 1)
r.trig("Praise", 32, 0.6)
r.add(drop(100, 3), left(26), straight(60))                         # 33-35
r.trig("speedCheck", 33, 0.85)
r.trig("idleNonLoopTrigger", 35, 0.5)
park_end(r)
level(5, r, d, "Theme 2 level 5: a long ride in snow and rain: a left tilt at speed, a vertical loop, the AI cart "
               "with its help popup on the wrong track, a station, a second lift, a roll, a right tilt and a speed "
               "check before a sharp curve.")

# ---- level 6: the longest: a speed check early, two loops, the AI popup, both tilts, snow, rain and wind ----
r = Ride(); d = {}
r.add(straight(40), straight(60))                                   # 0-1
r.add(lift(120, 34), straight(30))                                  # 2-3
r.trig("exitedAnimOnUpwards", 2, 0.3)
snow(r, 3, 12)
r.add(drop(100, 31), straight(60))                                  # 4-5
r.trig("exitedAnimDownUpwards", 4, 0.2)
r.trig("speedCheck", 5, 0.85)
r.add(left(26), straight(60))                                       # 6-7
kl = r.add(loop(17, 2))                                             # 8-11
loop_marks(r, kl)
r.add(straight(60), banked_right(50, 20), straight(60))             # 12, 13-14, 15
k_st = r.add(straight(90))                                          # 16 station
d["stations"] = [{"at": {"piece": k_st, "t": 0.55}}]
t0 = r.add(straight(60), banked_left(45, 22), straight(60))         # 17, 18-19, 20
tilt(r, t0, "Left", t0 + 1)
r.add(straight(60))                                                 # 21
k_sw = r.add(straight(40))                                          # 22 switch
switch_to_wrong(r, d, k_sw, ai=True, ai_popup=True)
r.add(left(60), straight(60))                                       # 23-24
rain(r, 24, 33)
r.add(lift(110, 26), straight(30), drop(90, 23))                    # 25-27
r.trig("exitedAnimOnUpwards", 25, 0.3)
r.trig("exitedAnimDownUpwards", 27, 0.2)
kr = r.add(straight(60), full_roll(50), straight(60))               # 28, 29-30, 31
roll_marks(r, kr + 1)
kl2 = r.add(straight(60), loop(15, 2), straight(60))                # 32, 33-36, 37
loop_marks(r, kl2 + 1)
coupling(r, 32, 38, weak=1500)
t1 = r.add(right(50), banked_right(45, 22), straight(60))           # 38, 39-40, 41
tilt(r, t1, "Right", t1 + 1)
r.trig("Praise", 41, 0.6)
snow(r, 41, 45)
r.add(drop(100, 3), left(26), straight(60))                         # 42-44
r.trig("speedCheck", 42, 0.85)
r.trig("idleNonLoopTrigger", 44, 0.5)
park_end(r)
level(6, r, d, "Theme 2 level 6: the longest ride: a speed check after the first drop, two loops, a station, a left "
               "tilt, the AI cart with its help popup, a second lift, a roll, a right tilt, snow, rain and wind.")

# ---- level 7: steep and fast: the tallest lift, a loop and a roll back to back, a wrong track, both tilts -----
r = Ride(); d = {}
r.add(straight(40), straight(50))                                   # 0-1
r.add(lift(120, 40), straight(25))                                  # 2-3
r.trig("exitedAnimOnUpwards", 2, 0.3)
snow(r, 3, 20)
r.add(drop(80, 37))                                                 # 4
r.trig("exitedAnimDownUpwards", 4, 0.2)
t0 = r.add(straight(50), banked_right(40, 28), straight(50))        # 5, 6-7, 8
tilt(r, t0, "Right", t0 + 1)
kl = r.add(straight(50), loop(15, 2))                               # 9, 10-13
loop_marks(r, kl + 1)
kr = r.add(straight(50), full_roll(45), straight(50))               # 14, 15-16, 17
roll_marks(r, kr + 1)
r.add(left(45), straight(60))                                       # 18-19
k_sw = r.add(straight(40))                                          # 20 switch
switch_to_wrong(r, d, k_sw)
r.add(right(55), straight(60))                                      # 21-22
k_st = r.add(straight(90))                                          # 23 station
d["stations"] = [{"at": {"piece": k_st, "t": 0.55}}]
t1 = r.add(straight(50), banked_left(40, 28), straight(50))         # 24, 25-26, 27
tilt(r, t1, "Left", t1 + 1)
r.trig("Praise", 27, 0.6)
r.add(drop(90, 3), left(24), straight(60))                          # 28-30
r.trig("speedCheck", 28, 0.85)
r.trig("idleNonLoopTrigger", 30, 0.5)
park_end(r)
level(7, r, d, "Theme 2 level 7: the tallest lift and steepest drop, a right tilt on a steep bank, a loop and a roll "
               "back to back, a wrong track, a station, a left tilt and a speed check before the sharpest curve.")
print("ok")
