import json, math, random

def qmul(a, b):
    ax, ay, az, aw = a; bx, by, bz, bw = b
    return (aw*bx + ax*bw + ay*bz - az*by,
            aw*by - ax*bz + ay*bw + az*bx,
            aw*bz + ax*by - ay*bx + az*bw,
            aw*bw - ax*bx - ay*by - az*bz)
def axis(ax, deg):
    h = math.radians(deg) / 2; s = math.sin(h)
    return (ax[0]*s, ax[1]*s, ax[2]*s, math.cos(h))
def euler(x, y, z):  # z first, then x, then y: q = qy*qx*qz
    return qmul(qmul(axis((0,1,0), y), axis((1,0,0), x)), axis((0,0,1), z))
def rot(q, v):
    qv = (v[0], v[1], v[2], 0.0)
    qc = (-q[0], -q[1], -q[2], q[3])
    r = qmul(qmul(q, qv), qc)
    return (r[0], r[1], r[2])
def add(a, b): return (a[0]+b[0], a[1]+b[1], a[2]+b[2])

def straight(l, climb=0.0): return {"end": {"position": [0, climb, l]}}
def right(r, bank=0): return {"end": {"position": [r, 0, r], "euler": [0, 90, -bank]}}
def left(r, bank=0): return {"end": {"position": [-r, 0, r], "euler": [0, -90, bank]}}
def quarter(r, drift): return {"end": {"position": [drift, r, r], "euler": [-90, 0, 0]}}
def roll(l, deg): return {"end": {"position": [0, 0, l], "euler": [0, 0, deg]}}

def starts(pieces, start_pos=(0,0,0), start_rot=(0,0,0,1)):
    out = []; p, q = start_pos, start_rot
    for pc in pieces:
        out.append((p, q))
        e = pc["end"]; ep = e.get("position", [0,0,0]); ee = e.get("euler", [0,0,0])
        p = add(p, rot(q, ep)); q = qmul(q, euler(*ee))
    out.append((p, q))
    return out

def scenery_props(poses, rng, count, ground, exclude=()):
    props = []
    kinds = ["TreePine", "TreePine", "TreeRound", "Rock"]
    for i in range(count):
        k = rng.randrange(len(poses) - 1)
        if k in exclude: continue
        p, q = poses[k]
        side = rng.choice([-1, 1]) * rng.uniform(14, 40)
        ahead = rng.uniform(0, 20)
        w = add(p, rot(q, (side, 0, ahead)))
        s = rng.uniform(0.8, 1.6)
        props.append({"prefab": rng.choice(kinds), "position": [round(w[0],2), ground, round(w[2],2)],
                      "euler": [0, round(rng.uniform(0, 360)), 0], "scale": [round(s,2)]*3})
    return props

def park_props(p, q, ground):
    out = []
    for prefab, off in [("Ferriswheel", (30, 0, 40)), ("Jintwheel", (-35, 0, 55)), ("RolateSwing", (28, 0, 85)),
                        ("Foun", (-20, 0, 20)), ("PetsRing", (-30, 0, 95))]:
        w = add(p, rot(q, off))
        out.append({"prefab": prefab, "position": [round(w[0],2), ground, round(w[2],2)], "euler": [0, 0, 0]})
    return out

def write(name, doc):
    with open(f"resources/levels/{name}.json", "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def rail_samples(poses, step=5.0):
    """Points every `step` metres along the chords between piece starts, for keeping props off the track."""
    out = []
    for (p0, _), (p1, _) in zip(poses, poses[1:]):
        n = max(1, int(math.dist(p0, p1) / step))
        out.extend(tuple(p0[j] + (p1[j] - p0[j]) * k / n for j in range(3)) for k in range(n))
    out.append(poses[-1][0])
    return out


# Theme 2's props: what each is, how far (m) its footprint keeps from the rail, and the ground it levels.
SNOW_PROPS = {"TreePineSnow": (8.0, 0), "Rock": (7.0, 0), "Cabin": (12.0, 6.0), "FrozenLake": (24.0, 17.0),
              "SkiLift": (12.0, 38.0)}


def snow_props(poses, rng, count, ground, rail=None, exclude=(), cabins=3, lakes=1, lifts=1):
    """Theme 2's scenery: `count` tries at snowy pines and rocks beside the track, then `cabins` log
    cabins, `lakes` frozen lakes and `lifts` ski lifts further out, each standing where its whole footprint
    clears the rail (`rail`: points along every route; default: chords between the piece starts in
    `poses`) and every other large prop. Cabins, lakes and lifts keep the ground level under them
    ("flatten"), so they neither float nor sink on the hills. Pieces in `exclude` get nothing beside them."""
    rail = list(rail) if rail is not None else rail_samples(poses)
    placed = []  # (x, z, radius) of the large props

    def clear(x, z, r):
        if any((x - p[0]) ** 2 + (z - p[2]) ** 2 < r * r for p in rail):
            return False
        return all(math.hypot(x - a, z - b) > r + c for a, b, c in placed)

    def spot(side_lo, side_hi):
        k = rng.randrange(len(poses) - 1)
        if k in exclude:
            return None, None
        p, q = poses[k]
        side = rng.choice([-1, 1]) * rng.uniform(side_lo, side_hi)
        w = add(p, rot(q, (side, 0, rng.uniform(0, 20))))
        f = rot(q, (0, 0, 1))
        return w, math.degrees(math.atan2(f[0], f[2]))

    def prop(prefab, w, yaw, scale=None):
        pr = {"prefab": prefab, "position": [round(w[0], 2), ground, round(w[2], 2)], "euler": [0, round(yaw) % 360, 0]}
        if scale:
            pr["scale"] = [round(scale, 2)] * 3
        if SNOW_PROPS[prefab][1]:
            pr["flatten"] = SNOW_PROPS[prefab][1]
        return pr

    props = []
    for prefab, n, lo, hi in (("SkiLift", lifts, 50, 80), ("FrozenLake", lakes, 45, 80), ("Cabin", cabins, 24, 55)):
        made = 0
        for _ in range(60 * n):
            if made >= n:
                break
            w, yaw = spot(lo, hi)
            if w is None:
                continue
            if prefab == "SkiLift":
                # The line of the lift runs along the track; every metre of it keeps clear.
                d = (math.sin(math.radians(yaw)), math.cos(math.radians(yaw)))
                line = [(w[0] + d[0] * t, w[2] + d[1] * t) for t in range(-36, 37, 6)]
                if not all(clear(x, z, SNOW_PROPS[prefab][0]) for x, z in line):
                    continue
                placed.append((w[0], w[2], 38.0))
            else:
                r = SNOW_PROPS[prefab][0]
                if not clear(w[0], w[2], r):
                    continue
                placed.append((w[0], w[2], r if prefab == "FrozenLake" else 8.0))
                yaw = rng.uniform(0, 360)
            props.append(prop(prefab, w, yaw))
            made += 1
    for _ in range(count):
        w, _ = spot(11, 45)
        if w is None:
            continue
        prefab = "Rock" if rng.random() < 0.18 else "TreePineSnow"
        if not clear(w[0], w[2], SNOW_PROPS[prefab][0]):
            continue
        props.append(prop(prefab, w, rng.uniform(0, 360), rng.uniform(0.8, 1.7)))
    return props


# Per-level looks. Each entry changes a theme's base sky: the time of day (sun direction, colour and
# strength, sky and ambient colours), the fog and, in the snow, how thick it falls.
LOOK_BASE = {
    1: {"skyTop": [0.25, 0.52, 0.92], "skyHorizon": [0.80, 0.88, 0.97], "fogColor": [0.78, 0.86, 0.95],
        "fogStart": 180, "fogEnd": 900},
    2: {"skyTop": [0.52, 0.64, 0.82], "skyHorizon": [0.90, 0.93, 0.96], "skyBottom": [0.80, 0.82, 0.85],
        "ambient": [0.58, 0.62, 0.70], "fogColor": [0.88, 0.91, 0.95], "fog": True, "fogStart": 90, "fogEnd": 620},
    3: {"skyTop": [0.32, 0.42, 0.80], "skyHorizon": [0.98, 0.80, 0.62], "skyBottom": [0.62, 0.58, 0.52],
        "ambient": [0.52, 0.46, 0.50], "fog": True, "fogColor": [0.96, 0.80, 0.68], "fogStart": 160, "fogEnd": 900},
}
TIMES = {
    "morning": {"sunEuler": [16, 70, 0], "sunColor": [1.0, 0.88, 0.74], "sunIntensity": 0.95},
    "noon": {"sunEuler": [58, 150, 0], "sunColor": [1.0, 0.98, 0.94], "sunIntensity": 1.15},
    "afternoon": {"sunEuler": [34, 220, 0], "sunColor": [1.0, 0.93, 0.84], "sunIntensity": 1.05},
    "dusk": {"sunEuler": [8, 260, 0], "sunColor": [1.0, 0.62, 0.42], "sunIntensity": 0.8},
    "overcast": {"sunEuler": [50, 180, 0], "sunColor": [0.86, 0.89, 0.94], "sunIntensity": 0.55},
    "night": {"sunEuler": [40, 300, 0], "sunColor": [0.62, 0.70, 0.95], "sunIntensity": 0.35},
}
LOOKS = {
    # Theme 2, the snow: a clear morning to a blizzard (its levels 8-10 replay the files of 5-7).
    2: [("morning", {"skyTop": [0.50, 0.66, 0.88], "skyHorizon": [0.98, 0.90, 0.84], "fogStart": 140, "fogEnd": 820,
                     "snowfall": 0.0}),
        ("noon", {"snowfall": 0.5}),
        ("afternoon", {"skyTop": [0.46, 0.60, 0.82], "fogColor": [0.90, 0.90, 0.94], "snowfall": 1.0}),
        ("overcast", {"skyTop": [0.62, 0.66, 0.72], "skyHorizon": [0.84, 0.86, 0.89], "fogColor": [0.82, 0.84, 0.87],
                      "ambient": [0.62, 0.64, 0.70], "fogStart": 60, "fogEnd": 420, "snowfall": 1.8,
                      "snowAtStart": True}),
        ("dusk", {"skyTop": [0.30, 0.34, 0.58], "skyHorizon": [0.96, 0.66, 0.52], "fogColor": [0.80, 0.66, 0.62],
                  "ambient": [0.46, 0.44, 0.54], "fogStart": 100, "fogEnd": 600, "snowfall": 0.8}),
        ("night", {"skyTop": [0.05, 0.08, 0.20], "skyHorizon": [0.22, 0.28, 0.44], "skyBottom": [0.30, 0.34, 0.42],
                   "fogColor": [0.20, 0.25, 0.38], "ambient": [0.30, 0.34, 0.48], "fogStart": 70, "fogEnd": 460,
                   "snowfall": 1.2}),
        ("overcast", {"skyTop": [0.56, 0.60, 0.66], "skyHorizon": [0.80, 0.82, 0.85], "fogColor": [0.78, 0.80, 0.84],
                      "ambient": [0.60, 0.62, 0.68], "fogStart": 35, "fogEnd": 300, "snowfall": 3.0,
                      "snowAtStart": True})],
    # Theme 3, the park: from a bright morning through the golden evening it is known for to a lit night.
    3: [("morning", {"skyTop": [0.36, 0.56, 0.90], "skyHorizon": [0.96, 0.88, 0.76], "fogColor": [0.94, 0.88, 0.80]}),
        ("noon", {"skyTop": [0.30, 0.52, 0.90], "skyHorizon": [0.90, 0.86, 0.80], "fogColor": [0.90, 0.86, 0.82],
                  "ambient": [0.50, 0.50, 0.54], "fogStart": 200, "fogEnd": 1000}),
        ("afternoon", {}),
        ("afternoon", {"skyHorizon": [0.98, 0.76, 0.56], "fogColor": [0.96, 0.76, 0.62]}),
        ("dusk", {"skyTop": [0.28, 0.32, 0.68], "skyHorizon": [0.99, 0.70, 0.50], "fogColor": [0.94, 0.70, 0.58],
                  "fogStart": 140, "fogEnd": 800}),
        ("overcast", {"skyTop": [0.52, 0.54, 0.62], "skyHorizon": [0.86, 0.78, 0.72], "fogColor": [0.84, 0.76, 0.72],
                      "ambient": [0.56, 0.52, 0.56], "fogStart": 110, "fogEnd": 650}),
        ("dusk", {"skyTop": [0.22, 0.22, 0.52], "skyHorizon": [0.96, 0.58, 0.46], "fogColor": [0.86, 0.60, 0.54],
                  "ambient": [0.46, 0.40, 0.48], "fogStart": 120, "fogEnd": 720}),
        ("dusk", {"skyTop": [0.16, 0.16, 0.42], "skyHorizon": [0.88, 0.50, 0.44], "fogColor": [0.70, 0.50, 0.50],
                  "ambient": [0.42, 0.38, 0.46], "fogStart": 100, "fogEnd": 650, "sunIntensity": 0.65}),
        ("night", {"skyTop": [0.06, 0.06, 0.20], "skyHorizon": [0.36, 0.26, 0.40], "skyBottom": [0.30, 0.26, 0.30],
                   "fogColor": [0.30, 0.24, 0.34], "ambient": [0.40, 0.36, 0.46], "fogStart": 90, "fogEnd": 600}),
        ("night", {"skyTop": [0.04, 0.04, 0.16], "skyHorizon": [0.30, 0.20, 0.36], "skyBottom": [0.26, 0.22, 0.28],
                   "fogColor": [0.26, 0.20, 0.30], "ambient": [0.38, 0.34, 0.44], "fogStart": 70, "fogEnd": 520,
                   "sunIntensity": 0.3})],
}


def look(theme, level, ground=-3.0, size=2400, relief=4):
    """The scenery block of `level` (theme 2: 1-7, theme 3: 1-10) of `theme` (2 or 3; theme 1 keeps its own skies): the theme's
    sky changed by that level's time of day and weather, over a ground at `ground` with hills of `relief`
    metres."""
    time, change = LOOKS[theme][level - 1]
    s = dict(LOOK_BASE[theme])
    s.update(TIMES[time])
    s.update(change)
    s.update({"terrain": True, "terrainY": ground, "terrainSize": size, "terrainRelief": relief})
    return s
