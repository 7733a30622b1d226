# Theme 1 levels 4-10: run from the repository root (python3 tools/levelgen/theme1.py).
# Each level is a list of ride segments; a segment appends pieces and the trigger volumes that go with them.
import math, os, sys, random
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen import *
from ride import Ride

GROUND = -3.0
RELIEF = 4  # metres of hills the game raises away from the track
ZONES = {"acceleration": {"targetSpeed": 0, "maxForce": 40, "direction": "Forward"},
         "brakes": {"targetSpeed": 0, "maxForce": 40, "direction": "Both"}}
SKY1 = {"skyTop": [0.25, 0.52, 0.92], "skyHorizon": [0.80, 0.88, 0.97], "fogColor": [0.78, 0.86, 0.95],
        "fogStart": 180, "fogEnd": 900, "terrain": True, "terrainY": GROUND, "terrainSize": 2400, "terrainRelief": RELIEF}
SKY_RAIN = dict(SKY1, skyTop=[0.38, 0.45, 0.55], skyHorizon=[0.66, 0.70, 0.75], fogColor=[0.62, 0.66, 0.70],
                fogStart=120, fogEnd=700)
SKY_SNOW = dict(SKY1, skyTop=[0.55, 0.62, 0.75], skyHorizon=[0.88, 0.90, 0.94], fogColor=[0.86, 0.88, 0.92],
                fogStart=110, fogEnd=650)

# Couplings are weakened only through a sharp curve: taken at cruising speed they hold, at full throttle
# they snap. Measured with the autoplay policies; keep both margins when changing them. (Theme 1's level
# controller never refreshes the speed a "speedCheck" compares, so the curve itself is the danger here.)
WEAK_COUPLING = 125
NORMAL_COUPLING = 5000
SHARP_RADIUS = 8
# A banked helix puts little of its bend into the couplings: they are weakened further there.
WEAK_HELIX = 60


class Level:
    def __init__(self, name, comment, sky=SKY1):
        self.name, self.comment, self.sky = name, comment, sky
        self.pieces, self.triggers, self.stations, self.branches = [], [], [], []
        self.switch, self.ai = None, None
        self.no_props = set()
        self.loops = set()  # pieces of loops, which pass close by themselves
        self.lengths, self.hazards, self.low = [], [], set()  # what the ride's elements keep

    # The coaster elements of the ride builder, laid on this level's pieces.
    _lay, trigger = Ride._lay, Ride.trigger
    camelback, s_bend, banked_turn, tunnel = Ride.camelback, Ride.s_bend, Ride.banked_turn, Ride.tunnel
    valley_drop, brake_run = Ride.valley_drop, Ride.brake_run

    def poses(self):
        return starts(self.pieces)

    def straight(self, l, climb=0.0, **extra):
        return self.add(dict(straight(l, climb), **extra))

    def helix(self, side, **kw):
        first = len(self.pieces)
        idx = Ride.helix(self, side, **kw)
        self.loops.update(range(first, len(self.pieces)))  # its turns pass over each other
        self.no_props.update(idx)
        return idx

    def corkscrew(self, side=1, **kw):
        idx = Ride.corkscrew(self, side, **kw)
        self.loops.update(idx)
        self.no_props.update(idx)
        return idx

    def brake_station(self, **kw):
        s = Ride.brake_station(self, **kw)
        self.no_props.add(s)
        return s

    def banked_tilt(self, side, r, bank):
        # A tilt section in a banked turn the ride has anyway, warned just before it.
        self.trig("GyroEnable", len(self.pieces) - 1, 0.6)
        i = self.turn(side, r, bank)
        self.trig("TiltRight" if side == "R" else "TiltLeft", i, 0.05)
        j = self.add({"end": {"position": [0, 0, 50], "euler": [0, 0, bank if side == "R" else -bank]}})
        self.trig("TiltCheck", j, 0.3)

    def weak(self, strength=WEAK_COUPLING):
        # The couplings weaken from the end of the ride so far; `weak(NORMAL_COUPLING)` restores them.
        self.trig("cartPhysicChanger", len(self.pieces) - 1, 0.7, params={"breakTorque": strength})

    def crest_tilt(self, side, height=10.0):
        # An airtime hill straight into a tilt section: the lean must come as the train drops off the crest.
        self.camelback(height, count=1, out=0)
        i = self.turn(side, 50, 20)
        self.trig("GyroEnable", i - 1, 0.3)
        self.trig("TiltRight" if side == "R" else "TiltLeft", i, 0.05)
        j = self.add({"end": {"position": [0, 0, 60], "euler": [0, 0, 20 if side == "R" else -20]}})
        self.trig("TiltCheck", j, 0.3)

    def weak_helix(self, side, turns=1.5, r=22.0, climb=-18.0):
        # A descending helix ridden on weakened couplings: the bend never lets up, so neither may the care.
        self.run(30, marks=[("idleNonLoopTrigger", 0.5)])
        self.add(dict(straight(80, -climb), kind="lift"))
        i = self.run(40, marks=[("cartPhysicChanger", 0.3)])
        self.triggers[-1]["params"] = {"breakTorque": WEAK_HELIX}
        self.helix(1 if side == "R" else -1, turns=turns, r=r, climb=climb, lead=0, out=40)
        j = self.run(50, marks=[("cartPhysicChanger", 0.6)])
        self.triggers[-1]["params"] = {"breakTorque": NORMAL_COUPLING}
        return i

    def dark_fork(self, main_side="L", ai=None):
        # The switch has to be thrown inside a tunnel, where the track ahead cannot be seen.
        first = len(self.pieces)
        self.fork(main_side, ai)
        for k in (first, first + 1):
            self.pieces[k]["tunnel"] = True
        self.low.update({first, first + 1})

    def add(self, *pcs):
        i = len(self.pieces)
        self.pieces.extend(pcs)
        return i

    def trig(self, name, piece, t, route="main", **extra):
        at = {"piece": piece, "t": t}
        if route != "main": at["route"] = route
        d = {"name": name, "at": at}
        d.update(extra)
        self.triggers.append(d)

    # -- segments ---------------------------------------------------------------------------------
    def run(self, length, climb=0.0, marks=()):
        i = self.add(straight(length, climb))
        for name, t in marks: self.trig(name, i, t)
        return i

    def turn(self, side, r, bank=0):
        return self.add(right(r, bank) if side == "R" else left(r, bank))

    def tilt(self, side, r=50, bank=20):
        # Warned on the run-in, opened at the banked turn's entry, closed once the track has levelled out.
        self.run(70, marks=[("GyroEnable", 0.5)])
        i = self.turn(side, r, bank)
        self.trig("TiltRight" if side == "R" else "TiltLeft", i, 0.05)
        j = self.add({"end": {"position": [0, 0, 60], "euler": [0, 0, bank if side == "R" else -bank]}})
        self.trig("TiltCheck", j, 0.3)

    def sharp_curve(self, side):
        i = self.run(110, marks=[("cartPhysicChanger", 0.15)])
        self.triggers[-1]["params"] = {"breakTorque": WEAK_COUPLING}
        self.turn(side, SHARP_RADIUS)
        j = self.run(70, marks=[("cartPhysicChanger", 0.8)])
        self.triggers[-1]["params"] = {"breakTorque": NORMAL_COUPLING}
        return i

    def station(self, length=110):
        i = self.run(length)
        self.stations.append({"at": {"piece": i, "t": 0.55}})
        return i

    def lift(self, height, length):
        # A chain lift up a steep hill, then the drop.
        self.run(30, marks=[("idleNonLoopTrigger", 0.5)])
        i = self.add(dict(straight(length, height), kind="lift"))
        self.trig("exitedAnimOnUpwards", i, 0.1)
        self.run(40)
        j = self.run(length * 0.9, -height, marks=[("exitedAnimDownUpwards", 0.1)])
        self.run(50)
        return j

    def loop(self, r=16):
        i = self.run(60, marks=[("Circle_start", 0.8)])
        ids = [self.add(quarter(r, 2)) for _ in range(4)]
        j = self.run(60, marks=[("Circle_end", 0.2)])
        self.no_props.update(range(i, j + 1))
        self.loops.update(range(i, j + 1))

    def hill(self, height, length=100):
        # Up and straight down again; the drops grow steeper through the theme.
        self.run(length, height)
        return self.run(length, -height, marks=[("exitedAnimDownUpwards", 0.2)])

    def barrel_roll(self):
        self.run(60, marks=[("Rollup_start", 0.5)])
        a = self.add(roll(50, 180))
        self.trig("Rolldown_start", a, 0.9)
        self.add(roll(50, 180))
        self.run(60, marks=[("Roll_end", 0.2)])

    def fork(self, main_side="L", ai=None):
        # The switch starts on the wrong track; the switch button must send the train the other way.
        self.run(80, marks=[("canSwitch", 0.15)])
        sw = self.run(40)
        s = 1 if main_side == "L" else -1
        wrong = [{"end": {"position": [14 * s, 0, 30], "euler": [0, 40 * s, 0]}}, straight(70), straight(40)]
        wrong[-1]["outOfTrack"] = "EndStop"
        self.branches.append({"name": "WrongTrack", "from": sw, "pieces": wrong})
        self.switch = {"piece": sw, "alternatives": ["WrongTrack", "main"], "side": "End"}
        self.trig("trackCrossedTrigger", 1, 0.6, route="WrongTrack")
        if ai:
            # The AI cart stands on the wrong track, shown from the main line before the fork.
            self.ai = {"at": {"route": "WrongTrack", "piece": 1, "t": 0.2}, "prefab": "Coaster2"}
            self.trig(ai, sw - 1, 0.05)
        i = self.turn("L" if main_side == "L" else "R", 60)
        self.trig("cannotSwitch", i, 0.3)
        self.no_props.update({sw, i})

    def park(self, fireworks=False):
        self.run(60)
        i = self.run(70)
        self.trig("parkTrigger", i, 0.45, size=[6, 5, 2])
        if fireworks: self.trig("Fireworks", i, 0.3)
        self.pieces[-1]["outOfTrack"] = "EndStop"
        return i

    # -- output -----------------------------------------------------------------------------------
    def doc(self, seed):
        d = {"comment": self.comment, "zones": ZONES, "pieces": self.pieces}
        if self.branches: d["branches"] = self.branches
        if self.switch: d["switch"] = self.switch
        if self.stations: d["stations"] = self.stations
        d["triggers"] = self.triggers
        if self.ai: d["aiCart"] = self.ai
        poses = starts(self.pieces)
        # The ground reaches well past the farthest rail, however far the ride winds from its start.
        reach = max(max(abs(p[0]), abs(p[2])) for p, _ in poses)
        d["scenery"] = dict(self.sky, terrainSize=max(self.sky["terrainSize"], int(2 * reach + 600) // 100 * 100))
        # Elements that wind back over the ride (helices, corkscrews) would land scenery on the rail: every
        # prop keeps clear of the whole ride, not only of the piece it was placed beside.
        rail = rail_samples(poses, 3.0)
        for b in self.branches:
            rail += rail_samples(starts(b["pieces"], *poses[b["from"] + 1]), 3.0)
        clear = lambda pr: all(math.hypot(pr["position"][0] - q[0], pr["position"][2] - q[2]) > 14 for q in rail)
        d["props"] = [pr for pr in scenery_props(poses, random.Random(seed), len(self.pieces) * 6, GROUND,
                                                 exclude=tuple(self.no_props)) if clear(pr)] + park_props(*poses[-2], GROUND)
        return d

    def length(self):
        import math
        total = 0.0
        for pc in self.pieces:
            x, y, z = pc["end"].get("position", [0, 0, 0])
            total += math.sqrt(x * x + y * y + z * z)
        return total

    def check_clearance(self, min_gap=12.0):
        # Non-neighbouring parts of the ride must not run into each other.
        pts = []
        poses = starts(self.pieces)
        for k in range(len(self.pieces)):
            (p0, _), (p1, _) = poses[k], poses[k + 1]
            for s in range(5):
                f = s / 4
                pts.append((k, tuple(p0[c] + (p1[c] - p0[c]) * f for c in range(3))))
        bad = []
        for a in range(len(pts)):
            for b in range(a + 1, len(pts)):
                ka, pa = pts[a]; kb, pb = pts[b]
                if abs(ka - kb) < 4 or (ka in self.loops and kb in self.loops): continue
                dd = sum((pa[c] - pb[c]) ** 2 for c in range(3)) ** 0.5
                if dd < min_gap: bad.append((ka, kb, round(dd, 1)))
        return bad

    def write(self, seed):
        bad = self.check_clearance()
        if bad: print(f"{self.name}: track parts close together: {sorted(set(bad))[:6]}")
        write(self.name, self.doc(seed))
        print(f"{self.name}: {len(self.pieces)} pieces, {round(self.length())} m, {len(self.triggers)} triggers")


def level4():
    L = Level("level4n", "Theme 1 level 4: a station stop, a banked right tilt, rain, a tilt just over a crest, and a "
                         "sharp curve that weakened couplings only survive at cruising speed.", SKY_RAIN)
    L.run(40); L.run(120, marks=[("RainStart", 0.5)])
    L.turn("R", 60, 10)
    L.add({"end": {"position": [0, 0, 50], "euler": [0, 0, 10]}})
    L.station()
    L.tilt("R")
    L.run(80, 4, marks=[("RainStop", 0.6)]); L.run(90, -4)
    L.sharp_curve("L")
    L.run(100, marks=[("Praise", 0.3)])
    L.crest_tilt("R", 8)
    L.run(60)
    L.park()
    return L


def level5():
    L = Level("level5n", "Theme 1 level 5: a sharp curve on weakened couplings, a chain lift and a steep drop, a "
                         "station after a valley drop, a left tilt, an S-bend and a fork with a wrong track.")
    L.run(40); L.run(100)
    L.sharp_curve("R")
    L.lift(30, 70)
    L.banked_tilt("L", 60, 15)
    L.run(60)
    L.valley_drop(16, -4.5)
    L.brake_station()
    L.tilt("L")
    L.s_bend(1, r=45, deg=50)
    L.fork("R")
    L.run(90)
    L.run(100, marks=[("Praise", 0.4)])
    L.turn("R", 60)
    L.run(120)
    L.run(150, marks=[("Praise", 0.6)])
    L.park()
    return L


def level6():
    L = Level("level6n", "Theme 1 level 6: a fork to throw in the dark of a tunnel with an AI cart waiting on its "
                         "wrong track, a right tilt, a vertical loop, a descending helix on weakened couplings and a "
                         "station in the rain.", SKY_RAIN)
    L.run(40); L.run(100)
    L.dark_fork("R", ai="AiBrakeTrigger1")
    L.run(60)
    L.tilt("R")
    L.loop()
    L.run(80, marks=[("RainStart", 0.3)])
    L.station()
    L.turn("L", 60, 10)
    L.add({"end": {"position": [0, 0, 50], "euler": [0, 0, -10]}})
    L.run(60, marks=[("RainStop", 0.5)])
    L.hill(10)
    L.weak_helix("R", turns=1.5, r=26, climb=-18)
    L.run(170)
    L.run(100, marks=[("Praise", 0.5)])
    L.turn("L", 50)
    L.park()
    return L


def level7():
    L = Level("level7n", "Theme 1 level 7: snow, a barrel roll in the wind, tilt sections to both sides, one just "
                         "over a crest, a corkscrew and a sharp curve on weakened couplings.", SKY_SNOW)
    L.run(40); L.run(90, marks=[("Startsnoweffect", 0.3)])
    L.tilt("L")
    L.barrel_roll()
    L.hill(12)
    L.station()
    L.turn("R", 60, 10)
    L.add({"end": {"position": [0, 0, 50], "euler": [0, 0, 10]}})
    L.crest_tilt("R", 10)
    L.run(60)
    L.corkscrew(1)
    L.weak()
    L.hill(14)
    L.weak(NORMAL_COUPLING)
    L.run(80, marks=[("Stopsnoweffect", 0.4)])
    L.sharp_curve("L")
    L.run(180, -3, marks=[("Praise", 0.5)])
    L.turn("R", 50)
    L.park()
    return L


def level8():
    L = Level("level8n", "Theme 1 level 8: a chain lift, a loop and a roll, a right tilt, a station straight after a "
                         "valley drop, a descending helix on weakened couplings and the AI-cart lesson at a fork in "
                         "a tunnel whose wrong track it blocks.", SKY_RAIN)
    L.run(40); L.run(100)
    L.lift(35, 75)
    L.tilt("R")
    L.loop()
    L.run(80, marks=[("RainStart", 0.3)])
    L.valley_drop(18, -4.5)
    L.brake_station()
    L.barrel_roll()
    L.hill(15)
    L.run(60, marks=[("RainStop", 0.5)])
    L.weak_helix("R")
    L.camelback(9, count=2)
    L.dark_fork("L", ai="AiBrakeTrigger")
    L.run(100, marks=[("Praise", 0.5)])
    L.banked_tilt("R", 50, 10)
    L.park()
    return L


def level9():
    L = Level("level9n", "Theme 1 level 9: snow over a long ride: two tilts, one over a crest, a loop, a roll, a "
                         "corkscrew, two sharp curves and a helix on weakened couplings, a chain lift, a station "
                         "after a valley drop and a fork in a tunnel with the AI cart on its wrong track.",
              SKY_SNOW)
    L.run(40); L.run(90, marks=[("Startsnoweffect", 0.3)])
    L.tilt("R")
    L.sharp_curve("L")
    L.loop()
    L.lift(35, 75)
    L.tilt("L")
    L.barrel_roll()
    L.valley_drop(18, -4.5)
    L.brake_station()
    L.weak_helix("R", turns=1.5, r=26, climb=-18)
    L.crest_tilt("L", 10)
    L.run(60)
    L.corkscrew(-1)
    L.dark_fork("R", ai="AiBrakeTrigger1")
    L.sharp_curve("R")
    L.run(190, marks=[("Stopsnoweffect", 0.4), ("Praise", 0.7)])
    L.turn("L", 50)
    L.park()
    return L


def level10():
    L = Level("level10n", "Theme 1 level 10, the theme's finale: everything at once, from chain lifts and a valley "
                          "drop into a station to a helix and sharp curves on weakened couplings, tilts over "
                          "crests, a corkscrew, the AI cart at a fork in the dark, rain and snow, ending at the "
                          "park with fireworks.", SKY_RAIN)
    L.run(40); L.run(90, marks=[("RainStart", 0.3)])
    L.tilt("L")
    L.lift(40, 80)
    L.sharp_curve("R")
    L.tilt("R")
    L.run(60, marks=[("RainStop", 0.5)])
    L.loop()
    L.dark_fork("L", ai="AiBrakeTrigger")
    L.barrel_roll()
    L.valley_drop(20, -4.5)
    L.brake_station()
    L.crest_tilt("R", 10)
    L.run(80, marks=[("Startsnoweffect", 0.3)])
    L.sharp_curve("L")
    L.weak_helix("L", turns=1.5, r=26, climb=-18)
    L.corkscrew(1)
    L.camelback(10, count=1)
    L.lift(45, 85)
    L.tilt("R")
    L.s_bend(-1, r=45, deg=50)
    L.run(130, marks=[("Stopsnoweffect", 0.5), ("Praise", 0.8)])
    L.park(fireworks=True)
    return L


LEVELS = {4: level4, 5: level5, 6: level6, 7: level7, 8: level8, 9: level9, 10: level10}

if __name__ == "__main__":
    which = [int(a) for a in sys.argv[1:]] or list(LEVELS)
    for n in which:
        LEVELS[n]().write(seed=100 + n)
