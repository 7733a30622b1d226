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
