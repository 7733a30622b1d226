# Builds a ride piece by piece and keeps the trigger places next to the pieces they belong to, so a level
# reads as a list of sections ("a banked right turn with a tilt section", "a loop", ...).
import math

from gen import add, euler, qmul, rot, starts

STRENGTH = 1.4142135  # the loader's default tangent scale, in chord lengths


def conj(q):
    return (-q[0], -q[1], -q[2], q[3])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def to_euler(q):
    """The (x, y, z) degrees with euler(x, y, z) == q (z first, then x, then y); x stays off +-90."""
    f = rot(q, (0, 0, 1))
    fy = max(-1.0, min(1.0, f[1]))
    assert abs(fy) < 0.9999, "a piece may not end pointing straight up or down here"
    x = -math.degrees(math.asin(fy))
    y = math.degrees(math.atan2(f[0], f[2]))
    qz = qmul(conj(euler(x, y, 0)), q)
    z = math.degrees(2 * math.atan2(qz[2], qz[3]))
    z = (z + 180) % 360 - 180
    return x, y, z


def look(forward, up):
    """The rotation facing `forward` with its up as close to `up` as the forward allows."""
    n = math.sqrt(sum(v * v for v in forward))
    f = tuple(v / n for v in forward)
    x = -math.degrees(math.asin(max(-1.0, min(1.0, f[1]))))
    y = math.degrees(math.atan2(f[0], f[2]))
    q0 = euler(x, y, 0)
    u = rot(conj(q0), up)  # the wanted up in the unrolled frame; a roll z turns (0, 1) to (-sin z, cos z)
    return qmul(q0, euler(0, 0, math.degrees(math.atan2(-u[0], u[1]))))


def hermite_length(end, q, s0=STRENGTH, s1=STRENGTH, n=40):
    """Rail length of a piece ending at `end` with rotation `q`, as the game draws its curve."""
    d = math.sqrt(sum(v * v for v in end))
    t0 = (0, 0, d * s0)
    t1 = rot(q, (0, 0, d * s1))
    prev, total = (0.0, 0.0, 0.0), 0.0
    for i in range(1, n + 1):
        t = i / n
        h00, h10, h01, h11 = 2 * t**3 - 3 * t**2 + 1, t**3 - 2 * t**2 + t, 3 * t**2 - 2 * t**3, t**3 - t**2
        p = tuple(t0[j] * h10 + end[j] * h01 + t1[j] * h11 for j in range(3))
        total += math.dist(prev, p)
        prev = p
    return total


def arc_strength(deg):
    """Tangent scale that makes a piece turning `deg` degrees follow a circular arc."""
    a = math.radians(max(abs(deg), 1e-3))
    return 4 * math.tan(a / 4) / (2 * math.sin(a / 2))


class Path:
    """Lays an element out in its own frame: it starts level and unbanked at the origin facing +z, and
    each piece is asked for by the world-like pose it ends at (position, up-pitch, heading, roll in
    degrees; a positive roll tips the rail's right side down). Pieces come out relative to the previous
    one's rounded end, so rounding never adds up along an element."""

    def __init__(self):
        self.p, self.q = (0.0, 0.0, 0.0), (0.0, 0.0, 0.0, 1.0)
        self.pieces, self.lengths = [], []

    def to(self, pos, pitch=0.0, yaw=0.0, roll=0.0, strength=None, **extra):
        return self.to_q(pos, euler(-pitch, yaw, -roll), strength, **extra)

    def to_q(self, pos, q, strength=None, **extra):
        """`strength`: one tangent scale for both ends, or a (start, end) pair; None keeps the default."""
        local = rot(conj(self.q), sub(pos, self.p))
        local = tuple(round(v, 3) + 0.0 for v in local)
        e = tuple(round(v, 3) + 0.0 for v in to_euler(qmul(conj(self.q), q)))
        pc = {"end": {"position": list(local)}}
        if any(abs(v) > 1e-9 for v in e):
            pc["end"]["euler"] = list(e)
        s0 = s1 = STRENGTH
        if strength is not None:
            s0, s1 = strength if isinstance(strength, tuple) else (strength, strength)
            s0, s1 = round(s0, 4), round(s1, 4)
            if abs(s0 - STRENGTH) > 1e-4:
                pc["startStrength"] = s0
            if abs(s1 - STRENGTH) > 1e-4:
                pc["endStrength"] = s1
        pc.update(extra)
        lq = euler(*e)
        self.pieces.append(pc)
        self.lengths.append(hermite_length(local, lq, s0, s1))
        self.p, self.q = add(self.p, rot(self.q, local)), qmul(self.q, lq)
        return len(self.pieces) - 1

    def heading(self):
        f = rot(self.q, (0, 0, 1))
        return math.degrees(math.atan2(f[0], f[2]))

    def arc(self, side, r, deg, climb=0.0, n=None, rolls=None, pitches=None, **extra):
        """A curve of radius `r` turning `deg` degrees to `side` (+1 right, -1 left) from the current
        heading, in `n` pieces of equal angle (at most 90 each), climbing `climb` metres evenly.
        `rolls`/`pitches`: the roll and up-pitch each piece ends with (default level and unbanked)."""
        n = n or max(1, math.ceil(abs(deg) / 90 - 1e-9))
        rolls = rolls or [0.0] * n
        pitches = pitches or [0.0] * n
        h0 = math.radians(self.heading())
        right = (math.cos(h0), 0.0, -math.sin(h0))
        centre = add(self.p, tuple(side * r * v for v in right))
        y0 = self.p[1]
        out = []
        for k in range(1, n + 1):
            phi = math.radians(deg) * k / n
            h = h0 + side * phi
            rk = (math.cos(h), 0.0, -math.sin(h))
            pos = add(centre, tuple(-side * r * v for v in rk))
            pos = (pos[0], y0 + climb * k / n, pos[2])
            out.append(self.to(pos, pitches[k - 1], math.degrees(h), rolls[k - 1], arc_strength(deg / n), **extra))
        return out

    def ahead(self, l, climb=0.0, **extra):
        """A level, unbanked straight on from the current heading (pitch and roll dropped)."""
        f = rot(self.q, (0, 0, 1))
        yaw = math.degrees(math.atan2(f[0], f[2]))
        h = math.hypot(f[0], f[2])
        pos = (self.p[0] + f[0] / h * l, self.p[1] + climb, self.p[2] + f[2] / h * l)
        return self.to(pos, 0, yaw, 0, **extra)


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
        self.low = set()  # pieces allowed under the check's floor: valleys and tunnels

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

    # --- coaster elements -----------------------------------------------------------------------------
    # Each element starts and ends on level, unbanked rail along the current heading, adds its name to
    # `hazards` and returns the indices of its pieces in riding order.
    def _lay(self, path, what, low=False):
        _, q = self.poses()[-1]
        x, _, z = to_euler(q)
        assert abs(x) < 0.5 and abs(z) < 0.5, "%s: an element starts on level, unbanked rail" % what
        first = len(self.pieces)
        self.pieces.extend(path.pieces)
        self.lengths.extend(path.lengths)
        idx = list(range(first, len(self.pieces)))
        if low:
            self.low.update(idx)
        self.hazards.append(what)
        return idx

    def helix(self, side, turns=2.0, r=26.0, climb=24.0, bank=45.0, lead=30.0, out=40.0):
        """A helix of `turns` full turns (in quarters) to `side` (+1 right, -1 left), radius `r`, climbing
        `climb` metres over the whole helix (negative: descending), banked `bank` degrees into the turn
        after its first quarter; one piece per quarter turn, then a straight of `out` that unbanks. The
        rail of one turn passes at least 10 m above or below the next."""
        quarters = round(turns * 4)
        assert quarters >= 2, "a helix turns at least half a turn"
        assert turns < 1 or abs(climb) / turns >= 10, "the turns of a helix must clear each other"
        slope = math.degrees(math.atan2(climb, quarters * math.pi * r / 2))
        p = Path()
        if lead:
            p.ahead(lead)
        p.arc(side, r, quarters * 90, climb, quarters, [side * bank] * quarters,
              [slope] * (quarters - 1) + [0.0])
        p.ahead(out)
        return self._lay(p, "helix %s" % ("up" if climb > 0 else "down" if climb < 0 else "flat"))

    def banked_turn(self, side, r, deg=90.0, bank=None, speed=16.0, out=30.0):
        """A circular turn of radius `r` and `deg` degrees to `side`, banked `bank` degrees (default: the
        bank that cancels the side force at `speed` m/s, between 10 and 60), then a straight that
        unbanks. One piece per 90 degrees or part of it."""
        if bank is None:
            bank = max(10.0, min(60.0, round(math.degrees(math.atan2(speed * speed, 9.81 * r)))))
        n = max(1, math.ceil(deg / 90 - 1e-9))
        p = Path()
        p.arc(side, r, deg, 0.0, n, [side * bank] * n)
        p.ahead(out)
        return self._lay(p, "banked turn r%d" % round(r))

    def s_bend(self, side, r=40.0, deg=50.0, bank=None, speed=16.0, out=30.0):
        """A curve of `deg` degrees to `side` straight into one as far the other way (radius `r`), banked
        into each half and level at the change of direction; the ride goes on parallel to where it came
        from, shifted sideways."""
        if bank is None:
            bank = max(10.0, min(50.0, round(math.degrees(math.atan2(speed * speed, 9.81 * r)))))
        p = Path()
        p.arc(side, r, deg, 0.0, 2, [side * bank, 0.0])
        p.arc(-side, r, deg, 0.0, 2, [-side * bank, 0.0])
        if out:
            p.ahead(out)
        return self._lay(p, "S-bend")

    def corkscrew(self, side=1, r=7.0, l=64.0, lead=40.0, out=40.0):
        """A corkscrew: the rail winds once round a line along the heading `r` metres above the rail,
        swinging out to `side` and over the top upside down while running `l` metres forward, in four
        pieces of a quarter roll each."""
        p = Path()
        if lead:
            p.ahead(lead)
        o = p.p
        pitch = l / (2 * math.pi)
        for k in range(1, 5):
            th = math.pi / 2 * k
            pos = (o[0] + side * r * math.sin(th), o[1] + r * (1 - math.cos(th)), o[2] + l * k / 4)
            if k == 4:
                p.to(pos)  # back on the heading it came in on, upright
                continue
            fwd = (side * r * math.cos(th), r * math.sin(th), pitch)
            up = (-side * math.sin(th), math.cos(th), 0.0)
            p.to_q(pos, look(fwd, up))
        p.ahead(out)
        return self._lay(p, "corkscrew")

    def camelback(self, height=10.0, count=2, speed=14.0, angle=30.0, gap=0.0, lead=30.0, out=40.0):
        """`count` airtime hills `height` metres high. Each rises on a concave ramp to `angle` degrees,
        crosses a parabolic crest as tight as the path of a train thrown at `speed` m/s (a train crossing
        faster than that lifts out of its seat) and falls back on the mirror of the ramp."""
        a = math.radians(angle)
        kappa = 9.81 / (speed * speed)
        w = math.tan(a) / kappa                 # half the crest's length
        crest = w * math.tan(a) / 2             # the crest's rise over its ends
        h = height - crest                      # the ramp's rise
        assert h > 0.5, "camelback: %.1f m is too low for a crest shaped for %.0f m/s" % (height, speed)
        L = 2 * h / math.tan(a)                 # a parabolic ramp from level to `angle`
        chord = math.hypot(L, h)
        ramp = (L / chord, L / math.cos(a) / chord)
        p = Path()
        if lead:
            p.ahead(lead)
        for i in range(count):
            if i and gap:
                p.ahead(gap)
            o = p.p
            f = rot(p.q, (0, 0, 1))
            yaw = p.heading()
            fwd = (f[0], 0.0, f[2])
            at = lambda d, y: (o[0] + fwd[0] * d, o[1] + y, o[2] + fwd[2] * d)
            p.to(at(L, h), angle, yaw, strength=ramp)
            p.to(at(L + 2 * w, h), -angle, yaw, strength=1 / math.cos(a))
            p.to(at(2 * L + 2 * w, 0.0), 0.0, yaw, strength=(ramp[1], ramp[0]))
        if out:
            p.ahead(out)
        return self._lay(p, "camelback x%d" % count)

    def tunnel(self, l=150.0, side=0, deg=0.0, r=60.0, dip=0.0, pieces=3, lead=20.0, out=20.0):
        """A run of `pieces` tunnel pieces `l` metres long in all: straight, or (with `side` and `deg`) a
        flat curve of radius `r`. `dip` lowers the rail that far into the ground in the first piece and
        brings it back up in the last. The game draws the run as one bore with a portal at each end."""
        p = Path()
        if lead:
            p.ahead(lead)
        climbs = [0.0] * pieces
        if dip:
            assert pieces >= 2, "a dipping tunnel needs a piece down and a piece back up"
            climbs[0], climbs[-1] = -dip, dip
        for k in range(pieces):
            if side and deg:
                p.arc(side, r, deg / pieces, climbs[k], 1, tunnel=True)
            else:
                p.ahead(l / pieces, climbs[k], tunnel=True)
        if out:
            p.ahead(out)
        return self._lay(p, "tunnel", low=True)

    def valley_drop(self, height=18.0, bottom=-4.5, up=None, crest=16.0, drop=None, floor=60.0, rise=None):
        """A chain lift `height` metres up, a short crest and a steep drop into a valley whose rail runs at
        `bottom` (world height), then back up to where the lift started. The ground is cut down for the
        valley: keep `bottom` at least 1.75 m above the ground's lowest cut (terrainY - 3), e.g. -4.5 over
        a plain at -3."""
        y0 = self.poses()[-1][0][1]
        fall = y0 + height - bottom
        assert fall > 0 and bottom < y0, "valley_drop: the valley lies below the start"
        up = up or max(40.0, 3.2 * height)
        drop = drop or max(40.0, 1.5 * fall)
        rise = rise or max(40.0, 8.0 * (y0 - bottom))
        p = Path()
        p.ahead(up, height, kind="lift", tieInterval=1)
        p.ahead(crest)
        p.ahead(drop, bottom - (y0 + height))
        p.ahead(floor)
        p.ahead(rise, y0 - bottom)
        idx = self._lay(p, "valley drop %dm" % round(fall), low=True)
        self.trigger("idleNonLoopTrigger", idx[0], 0.3)
        return idx

    def brake_run(self, l=60.0, force=160.0, pieces=2):
        """Straight track with brakes `force` N strong: the train holds its throttle speed through it, and
        once the throttle is eased it stops within a few metres instead of rolling on."""
        p = Path()
        zone = {"targetSpeed": 0, "maxForce": force, "direction": "Both"}
        for _ in range(pieces):
            p.ahead(l / pieces, brakes=dict(zone), tieInterval=1)
        return self._lay(p, "brake run")

    def brake_station(self, brake=60.0, lead=20.0, length=80.0, out=40.0, force=160.0):
        """A brake run straight into a station stop; returns the station piece."""
        if lead:
            self.straight(lead)
        self.brake_run(brake, force)
        self.hazards.pop()
        s = self.straight(length)
        self.stations.append({"at": {"piece": s, "t": 0.55}})
        self.straight(out)
        self.hazards.append("brake run and station")
        return s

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
            if i in self.low:
                continue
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
