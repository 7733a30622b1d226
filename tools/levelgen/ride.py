# Builds a ride piece by piece and keeps the trigger places next to the pieces they belong to, so a level
# reads as a list of sections ("a banked right turn with a tilt section", "a loop", ...).
import math

from gen import add, euler, qmul, rot, starts

ZONES = {"acceleration": {"targetSpeed": 0, "maxForce": 40, "direction": "Forward"},
         "brakes": {"targetSpeed": 0, "maxForce": 40, "direction": "Both"}}


class Ride:
    def __init__(self):
        self.pieces = []
        self.lengths = []  # approximate rail length of each piece, metres
        self.triggers = []
        self.stations = []
        self.hazards = []
        self.branches = []
        self.switch = None
        self.ai = None

    # --- pieces -------------------------------------------------------------------------------------
    def piece(self, end_pos, end_euler=(0, 0, 0), length=None, **extra):
        pc = {"end": {"position": [round(v, 3) for v in end_pos]}}
        if any(end_euler):
            pc["end"]["euler"] = list(end_euler)
        pc.update(extra)
        self.pieces.append(pc)
        self.lengths.append(length if length is not None else math.sqrt(sum(v * v for v in end_pos)))
        return len(self.pieces) - 1

    def straight(self, l, climb=0.0, **extra):
        return self.piece((0, climb, l), **extra)

    def lift(self, l, climb):
        """A chain lift up a hill."""
        return self.straight(l, climb, kind="lift")

    def turn(self, side, r, bank=0, out=40):
        """A quarter turn right (+1) or left (-1), banked into the turn, then a straight that levels out."""
        t = self.piece((side * r, 0, r), (0, side * 90, -side * bank), length=math.pi * r / 2)
        o = self.piece((0, 0, out), (0, 0, side * bank)) if bank else self.straight(out)
        return t, o

    def bend(self, side, r, deg):
        """A flat curve of `deg` degrees (less than 90)."""
        a = math.radians(deg)
        return self.piece((side * r * (1 - math.cos(a)), 0, r * math.sin(a)), (0, side * deg, 0), length=r * a)

    def loop(self, r=16, drift=2, lead=60, out=60):
        entry = self.straight(lead)
        qs = [self.piece((drift, r, r), (-90, 0, 0), length=math.pi * r / 2) for _ in range(4)]
        exit_ = self.straight(out)
        self.trigger("Circle_start", entry, 0.8)
        self.trigger("Circle_end", exit_, 0.2)
        self.trigger("exitedAnimOnUpwards", qs[0], 0.2)
        self.trigger("Praise", exit_, 0.6)
        self.hazards.append("loop")
        return entry, qs, exit_

    def roll(self, l=50, lead=60, out=60):
        entry = self.straight(lead)
        a = self.piece((0, 0, l), (0, 0, 180))
        b = self.piece((0, 0, l), (0, 0, 180))
        exit_ = self.straight(out)
        self.trigger("Rollup_start", entry, 0.5)
        self.trigger("Rolldown_start", b, 0.1)  # the wind blows through the second half
        self.trigger("Roll_end", exit_, 0.2)
        self.hazards.append("roll")
        return entry, a, b, exit_

    def hill(self, climb, up=70, top=30, down=60, lead=40):
        """A chain lift up `climb` metres, a short crest and a steep drop back down."""
        self.straight(lead)
        l = self.lift(up, climb)
        self.trigger("idleNonLoopTrigger", l, 0.3)
        self.straight(top)
        d = self.straight(down, -climb)
        self.trigger("exitedAnimDownUpwards", d, 0.15)
        self.hazards.append("lift hill and %dm drop" % climb)
        return d

    # --- hazards --------------------------------------------------------------------------------------
    def tilt(self, side, r=45, bank=20, lead=70, out=60):
        """A banked turn to `side` that must be ridden leaning into it."""
        before = self.straight(lead)
        t, o = self.turn(side, r, bank, out)
        self.trigger("GyroEnable", before, 0.55)
        self.trigger("TiltRight" if side > 0 else "TiltLeft", t, 0.05)
        self.trigger("TiltCheck", o, 0.35)
        self.hazards.append("tilt " + ("right" if side > 0 else "left"))
        return t, o

    def speed_check(self, side, r=22, lead=80, out=50):
        """A sharp turn behind a speed check."""
        before = self.straight(lead)
        self.trigger("speedCheck", before, 0.8)
        t, o = self.turn(side, r, 0, out)
        self.hazards.append("speed check")
        return t, o

    def weak_curve(self, side, r=20, lead=80, out=60, weak=40, strong=5000):
        """A sharp turn ridden on weakened couplings: taken too fast, the train tears apart."""
        before = self.straight(lead)
        self.trigger("cartPhysicChanger", before, 0.5, params={"breakTorque": weak})
        t, o = self.turn(side, r, 0, out)
        self.trigger("cartPhysicChanger", o, 0.6, params={"breakTorque": strong})
        self.hazards.append("weak couplings")
        return t, o

    def station(self, lead=60, length=80, out=40):
        self.straight(lead)
        s = self.straight(length)
        self.stations.append({"at": {"piece": s, "t": 0.55}})
        self.straight(out)
        self.hazards.append("station")
        return s

    def fork(self, side=1, lead=60, wrong_len=120):
        """A switch whose first position is a wrong track that ends the ride; the player must switch."""
        before = self.straight(lead)
        sw = self.straight(40)
        self.trigger("canSwitch", before, 0.15)
        name = "WrongTrack"
        self.branches.append({"name": name, "from": sw, "pieces": [
            {"end": {"position": [side * 14, 0, 30], "euler": [0, side * 40, 0]}},
            {"end": {"position": [0, 0, wrong_len]}},
            {"end": {"position": [0, 0, 40]}, "outOfTrack": "EndStop"}]})
        self.switch = {"piece": sw, "alternatives": [name, "main"], "side": "End"}
        self.trigger("trackCrossedTrigger", 1, 0.6, route=name)
        after = self.straight(60)
        self.trigger("cannotSwitch", after, 0.3)
        self.hazards.append("fork")
        return sw

    def park(self, lead=60, stall=None):
        """The park at the end; `stall` puts a stalled AI cart that far beyond the park trigger."""
        self.straight(lead)
        p = self.straight(70)
        self.trigger("parkTrigger", p, 0.3, size=[6, 5, 2])
        self.trigger("Fireworks", p, 0.25)
        tail = self.straight(80)
        end = self.straight(60, outOfTrack="EndStop")
        if stall is not None:
            self.ai = {"at": {"piece": tail, "t": stall}, "prefab": "Coaster3"}
            self.hazards.append("AI cart")
        return p, end

    # --- marks ----------------------------------------------------------------------------------------
    def trigger(self, name, piece, t, route="main", **extra):
        at = {"piece": piece, "t": t}
        if route != "main":
            at["route"] = route
        tr = {"name": name, "at": at}
        tr.update(extra)
        self.triggers.append(tr)
        return tr

    def here(self):
        return len(self.pieces) - 1

    # --- output -------------------------------------------------------------------------------------
    def length(self):
        return sum(self.lengths)

    def poses(self):
        return starts(self.pieces)

    def rail_points(self):
        """(piece key, point) samples along every route, corners cut as chords."""
        pts = []
        poses = self.poses()
        routes = [("main", self.pieces, poses, 0)]
        for b in self.branches:
            routes.append((b["name"], b["pieces"], starts(b["pieces"], *poses[b["from"] + 1]), 1000 * len(routes)))
        for name, pieces, ps, base in routes:
            for i, pc in enumerate(pieces):
                p0, _ = ps[i]
                p1, _ = ps[i + 1]
                l = self.lengths[i] if name == "main" else math.dist(p0, p1)
                n = max(2, int(l / 6))
                for k in range(n):
                    f = k / n
                    pts.append((base + i, tuple(p0[j] + (p1[j] - p0[j]) * f for j in range(3))))
        return pts

    def check(self, name, floor=-1.0, clearance=9.0):
        """Refuses rides that dip into the ground or run through themselves."""
        poses = self.poses()
        for i in range(len(self.pieces)):
            assert poses[i + 1][0][1] >= floor, "%s: piece %d ends at height %.1f" % (name, i, poses[i + 1][0][1])
        pts = self.rail_points()
        sw = self.switch["piece"] if self.switch else -99
        for a in range(len(pts)):
            ia, pa = pts[a]
            for b in range(a + 1, len(pts)):
                ib, pb = pts[b]
                if abs(ib - ia) <= 6:
                    continue
                if ib >= 1000 and ia < 1000 and abs(ia - sw) <= 3:
                    continue  # the wrong track leaves beside the switch
                d = math.sqrt(sum((pa[j] - pb[j]) ** 2 for j in range(3)))
                assert d > clearance, "%s: pieces %d and %d pass %.1fm apart" % (name, ia, ib, d)

    def doc(self, comment, scenery):
        d = {"comment": comment, "zones": ZONES, "pieces": self.pieces}
        if self.branches:
            d["branches"] = self.branches
        if self.switch:
            d["switch"] = self.switch
        if self.stations:
            d["stations"] = self.stations
        d["triggers"] = self.triggers
        if self.ai:
            d["aiCart"] = self.ai
        d["scenery"] = scenery
        return d
