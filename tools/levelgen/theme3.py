# Theme 3, the amusement park: levels 1-10 (resources/levels/level1.json ... level10.json).
# Run from the repository root: python3 tools/levelgen/theme3.py
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen import add, look, rot, write  # noqa: E402
from ride import Ride  # noqa: E402
from combos import (dark_fork, lay_out, speed_crest, station_after_descent, tilt_after_crest,  # noqa: E402
                    weak_pull)

GROUND = -3.0
RELIEF = 0.6  # metres of hills the game raises away from the track
SIZE = 2400  # the ground's square under the start, metres; the look of each level is gen.look's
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
    ext = max(max(abs(p[0]), abs(p[2])) for _, p in ride.rail_points())
    assert ext < SIZE / 2 - 40, "level%d: the track runs off the ground" % n
    doc = ride.doc("Theme 3 level %d: %s" % (n, comment), look(3, n, GROUND, SIZE, RELIEF))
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


def start(run=120):
    def f(r, side):
        r.straight(40)
        r.straight(run)
    return f


def fork_ai(popup, warn=50, dark=False):
    """The AI train stalled on the wrong track of a fork (in a tunnel with `dark`)."""
    def f(r, side):
        w = r.straight(warn)
        if dark:
            dark_fork(r, side=side)
        else:
            r.fork(side=side)
        ai_on_wrong_track(r, popup, w)
    return f


def rain_from(r, side):
    r.rain_at = (r.here(), 0.5)


def rain_to(r, side):
    rain(r, r.rain_at, (r.here(), 0.8))


def built(n, steps, comment, seed, rides=4):
    r = lay_out(Ride(), steps, "level%d" % n, SIZE / 2 - 40)
    return level(n, r, comment, seed, rides=rides)


def l1():
    # The lesson leaves the throttle at a cruise under the speed check's threshold; the station stop makes the
    # player accelerate afresh, and far enough on for full throttle to pass the threshold the check can bite.
    return built(1, [
        (start(80), 0), (lambda r, s: r.turn(s, 45, 12), 1), (lambda r, s: r.hill(10), 0),
        (lambda r, s: r.station(lead=30, out=110), 0), (lambda r, s: r.speed_check(s), -1), (lambda r, s: praise(r), 0),
        (lambda r, s: r.tilt(s), 1), (lambda r, s: r.straight(40), 0), (lambda r, s: r.tilt(s), -1),
        (lambda r, s: r.park(), 0)],
        "the accelerate lesson, a small lift hill, a station stop and a speed check before a sharp turn, a "
        "right and a left tilt section.", 301, rides=3)


def l2():
    return built(2, [
        (start(100), 0), (lambda r, s: r.banked_turn(s, 40), -1), (lambda r, s: r.station(lead=40), 0),
        (lambda r, s: r.tilt(s), 1), (lambda r, s: r.fork(side=s), 1), (lambda r, s: r.s_bend(s, r=40), -1),
        (lambda r, s: r.loop(lead=30), 0), (lambda r, s: r.speed_check(s), 1), (lambda r, s: r.park(), 0)],
        "a station stop with boarding passengers, a right tilt section, a fork whose first track is the wrong "
        "one, an S-bend, the first loop and a speed check.", 302)


def l3():
    return built(3, [
        (start(70), 0), (lambda r, s: r.speed_check(s), 1), (lambda r, s: r.camelback(10, count=2), 0),
        (rain_from, 0), (lambda r, s: r.loop(), 0), (lambda r, s: r.tilt(s), -1), (lambda r, s: r.roll(), 0),
        (rain_to, 0), (lambda r, s: r.tilt(s, r=42, bank=22, lead=50), 1), (lambda r, s: r.park(), 0)],
        "a speed check, camelback hills, a loop, a left tilt section and the first roll, in the rain, and a "
        "right tilt section before the park.", 303)


def l4():
    return built(4, [
        (start(70), 0), (lambda r, s: r.tilt(s), 1), (lambda r, s: r.speed_check(s), -1),
        (fork_ai(True, dark=True), -1), (lambda r, s: r.banked_turn(s, 50), 1), (lambda r, s: r.roll(), 0),
        (lambda r, s: r.loop(), 0), (lambda r, s: r.valley_drop(18, -4.5), 0), (lambda r, s: r.park(), 0)],
        "a right tilt section, a speed check, the AI train stalled on the wrong track of a fork in a tunnel "
        "(with its help popup), a roll in the wind, a loop and a drop into a valley.", 304)


def l5():
    return built(5, [
        (start(110), 0), (lambda r, s: r.speed_check(s), 1), (lambda r, s: r.station(), 0),
        (lambda r, s: r.tilt(s), -1), (fork_ai(False), -1), (lambda r, s: r.banked_turn(s, 50), 1),
        (rain_from, 0), (lambda r, s: r.loop(), 0), (lambda r, s: tilt_after_crest(r, s, climb=16, r=40, bank=25), -1),
        (lambda r, s: r.straight(50), 0), (lambda r, s: r.tilt(s, r=40, bank=25), 1), (rain_to, 0),
        (lambda r, s: praise(r), 0), (lambda r, s: r.s_bend(s, r=40), 1),
        (lambda r, s: r.roll(), 0), (lambda r, s: r.corkscrew(s), 1), (lambda r, s: r.park(), 0)],
        "a speed check, a station, the AI train on the wrong track, a loop in the rain, a left tilt over a "
        "crest, a right tilt, a roll and a corkscrew.", 305, rides=5)


def l6():
    return built(6, [
        (start(100), 0), (lambda r, s: r.tilt(s, r=40, bank=25, lead=50), 1), (lambda r, s: r.loop(), 0),
        (lambda r, s: r.speed_check(s, r=20), -1), (lambda r, s: speed_crest(r, climb=14), 0),
        (lambda r, s: r.speed_check(s, r=20), 1), (fork_ai(True), -1), (lambda r, s: r.banked_turn(s, 45), 1),
        (lambda r, s: r.roll(), 0), (lambda r, s: weak_pull(r, climb=30, lead=30), 0), (lambda r, s: r.loop(r=18), 0),
        (lambda r, s: r.tilt(s, r=40, bank=25, lead=50), -1), (lambda r, s: r.park(), 0)],
        "three minutes: a right tilt, two loops, a roll, two sharp speed-checked turns and a speed check before "
        "a crest, the AI train on the wrong track and weak couplings on a steep pull.", 306, rides=5)


def l7():
    return built(7, [
        (start(100), 0), (lambda r, s: r.weak_curve(s), 1), (lambda r, s: r.speed_check(s, r=20), -1),
        (fork_ai(False), 1), (lambda r, s: r.tilt(s, r=38, bank=25, lead=50), -1), (rain_from, 0),
        (lambda r, s: r.banked_turn(s, 45), 1), (lambda r, s: r.loop(), 0), (lambda r, s: r.loop(r=18), 0),
        (lambda r, s: r.roll(), 0), (lambda r, s: r.tilt(s, r=38, bank=25, lead=50), -1), (rain_to, 0),
        (lambda r, s: r.helix(s, turns=1.0, r=28, climb=18), 1),
        (lambda r, s: tilt_after_crest(r, s, climb=18, r=38, bank=25), 1), (lambda r, s: r.park(), 0)],
        "a sharp turn on weakened couplings, a sharp speed check, tilt sections to both sides, the AI train on "
        "the wrong track, two loops and a roll in the rain, a helix and a right tilt over a crest.", 307, rides=5)


def l8():
    return built(8, [
        (start(80), 0), (lambda r, s: r.tilt(s, r=38, bank=25, lead=50), -1),
        (lambda r, s: station_after_descent(r, climb=26, lead=30), 0), (lambda r, s: r.loop(lead=40), 0),
        (lambda r, s: r.loop(r=18, lead=40), 0), (fork_ai(True, dark=True), -1), (lambda r, s: r.banked_turn(s, 45), 1),
        (rain_from, 0), (lambda r, s: r.roll(), 0), (lambda r, s: r.speed_check(s, r=20), -1),
        (lambda r, s: r.tilt(s, r=38, bank=25, lead=50), 1), (lambda r, s: r.loop(r=17, lead=40), 0),
        (lambda r, s: r.tilt(s, r=38, bank=25, lead=50), -1), (rain_to, 0), (lambda r, s: r.camelback(10, count=2), 0),
        (lambda r, s: speed_crest(r, climb=14, lead=50), 0), (lambda r, s: r.park(), 0)],
        "a left tilt, a station at the foot of a tall drop, two loops back to back, the AI train on the wrong "
        "track of a fork in a tunnel, a roll, a speed check, a loop and tilt sections both ways in the rain, "
        "camelback hills and a speed check before a crest.", 308, rides=6)


def l9():
    return built(9, [
        (start(130), 0), (fork_ai(False), 1), (lambda r, s: r.banked_turn(s, 45), -1),
        (lambda r, s: r.speed_check(s, r=20), 1), (lambda r, s: r.brake_station(), 0),
        (lambda r, s: r.tilt(s, r=36, bank=28), 1), (lambda r, s: r.valley_drop(28, -4.5), 0),
        (lambda r, s: r.loop(r=18), 0), (lambda r, s: r.roll(), 0), (lambda r, s: r.banked_turn(s, 45), -1),
        (rain_from, 0), (lambda r, s: r.tilt(s, r=36, bank=28), -1), (lambda r, s: r.loop(), 0),
        (lambda r, s: r.corkscrew(s), 1), (lambda r, s: r.weak_curve(s), 1), (rain_to, 0),
        (lambda r, s: praise(r), 0), (lambda r, s: weak_pull(r, climb=32), 0), (lambda r, s: speed_crest(r, climb=16), 0),
        (lambda r, s: tilt_after_crest(r, s, climb=16, r=36, bank=28), 1), (lambda r, s: r.park(), 0)],
        "the AI train stalled on the wrong track right after the start, a sharp speed check, a brake run into a "
        "station, three tilt sections (one over a crest), a drop into a valley, two loops, a roll, a corkscrew, "
        "rain, a sharp turn on weakened couplings, weak couplings on a steep pull and a speed check before a "
        "crest.", 309, rides=6)


def l10():
    return built(10, [
        (start(100), 0), (lambda r, s: r.tilt(s, r=36, bank=30, lead=40), 1), (lambda r, s: r.speed_check(s, r=18), -1),
        (lambda r, s: station_after_descent(r, climb=24, lead=40, brakes=True), 0),
        (lambda r, s: r.banked_turn(s, 35), 1), (lambda r, s: r.valley_drop(30, -4.5), 0),
        (lambda r, s: r.banked_turn(s, 50), 1), (lambda r, s: r.loop(r=18, lead=40), 0), (lambda r, s: r.roll(), 0),
        (lambda r, s: tilt_after_crest(r, s, climb=16, r=36, bank=30), 1), (fork_ai(True, dark=True), 1),
        (lambda r, s: r.banked_turn(s, 45), -1), (rain_from, 0), (lambda r, s: r.loop(lead=40), 0),
        (lambda r, s: r.weak_curve(s), 1),
        (lambda r, s: speed_crest(r, climb=16), 0), (lambda r, s: r.tilt(s, r=36, bank=30, lead=40), 1), (rain_to, 0),
        (lambda r, s: r.helix(s, turns=1.25, r=28, climb=16), -1), (lambda r, s: r.corkscrew(s), 1), (lambda r, s: weak_pull(r, climb=32), 0),
        (lambda r, s: r.tilt(s, r=36, bank=30, lead=40), -1), (lambda r, s: r.park(), 0)],
        "the grand finale: a station at the foot of a drop over a brake run, a drop into a valley, two loops, a "
        "roll, four tilt sections (one over a crest), the AI train on the wrong track of a fork in a "
        "tunnel, a sharp turn on weakened couplings, weak couplings on a steep pull, a speed check before a "
        "sharp turn and one before a crest, a helix, a corkscrew and rain.", 310, rides=7)


if __name__ == "__main__":
    rows = [f() for f in (l1, l2, l3, l4, l5, l6, l7, l8, l9, l10)]
    for n, r in rows:
        print("level%-3d %5.0f m  %s" % (n, r.length(), ", ".join(dict.fromkeys(r.hazards))))
