# Theme 2 (mountains and snow): levels 1-7 (levels 8-10 replay 5-7). Run from the repository root:
# python3 tools/levelgen/theme2.py
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen import look, snow_props, write  # noqa: E402
from ride import Ride  # noqa: E402
from combos import dark_fork, speed_crest, station_after_descent, tilt_after_crest, weak_pull  # noqa: E402

GROUND = -3.0
RELIEF = 7  # metres of hills the game raises away from the track
SIZE = 2400  # the ground's square under the start, metres; the look of each level is gen.look's


def level(n, ride, comment):
    ride.check("level%dw" % n)
    ext = max(max(abs(p[0]), abs(p[2])) for _, p in ride.rail_points())
    assert ext < SIZE / 2 - 80, "level%dw: the track runs off the ground" % n
    doc = ride.doc("Theme 2 level %d: %s" % (n, comment), look(2, n, GROUND, SIZE, RELIEF))
    # More of the mountain's life beside the longer rides: pines, cabins, a frozen lake or two, a ski lift.
    doc["props"] = snow_props(ride.poses(), random.Random(200 + n), 60 + 12 * n, GROUND,
                              rail=[p for _, p in ride.rail_points()], cabins=2 + n // 2, lakes=1 + n // 4)
    write("level%dw" % n, doc)
    return n, ride


def snow(ride, start, stop):
    ride.trigger("Startsnoweffect", start, 0.2, size=[10, 8, 1])
    ride.trigger("Stopsnoweffect", stop, 0.2, size=[10, 8, 1])


def rain(ride, start, stop):
    ride.trigger("RainStart", start, 0.3, size=[10, 8, 1])
    ride.trigger("RainStop", stop, 0.3, size=[10, 8, 1])
    ride.hazards.append("rain")


def praise(ride):
    ride.trigger("Praise", ride.straight(50), 0.5)


def ai_on_wrong_track(ride, popup, warn_piece):
    """The AI cart waiting on the wrong track past the fork: switch away or run into it."""
    ride.ai = {"at": {"route": "WrongTrack", "piece": 1, "t": 0.7}, "prefab": "Coaster2"}
    ride.trigger("AiBrakeTrigger" if popup else "AiBrakeTrigger1", warn_piece, 0.3)
    ride.hazards.append("AI cart" + (" (help popup)" if popup else ""))


def first_lift(ride, climb, up=100, down=80):
    """The start: a flat run, then a chain lift up into the snow and the first drop."""
    ride.straight(40)
    ride.straight(50)
    lift = ride.lift(up, climb)
    ride.trigger("exitedAnimOnUpwards", lift, 0.3)
    crest = ride.straight(30)
    drop = ride.straight(down, -(climb - 3))
    ride.trigger("exitedAnimDownUpwards", drop, 0.2)
    ride.straight(40, -3)
    return crest


def l1():
    r = Ride()
    crest = first_lift(r, 18, up=90)
    r.banked_turn(1, 45)
    r.speed_check(-1, r=25)
    snow(r, crest, r.here())
    r.station(lead=40)
    r.tilt(1, r=50, bank=20)
    r.park()
    return level(1, r, "a lift hill into falling snow, a speed check before a sharp left curve, a station with "
                       "boarding passengers and a right tilt section.")


def l2():
    r = Ride()
    crest = first_lift(r, 22)
    weak_pull(r, climb=30, lead=40)
    snow(r, crest, r.here())
    r.s_bend(-1, r=45)
    r.fork(side=1, lead=40)
    r.banked_turn(-1, 60)
    rain_from = r.here()
    r.tilt(-1, r=50, bank=20, lead=60)
    rain(r, rain_from, r.here())
    speed_crest(r, lead=50)
    r.park()
    return level(2, r, "weak couplings over a steep pull, an S-bend, a fork that must be switched off the wrong "
                       "track, rain over a left tilt section and a speed check before a crest.")


def l3():
    r = Ride()
    crest = first_lift(r, 30, up=90)
    weak_pull(r, climb=30, lead=20)
    r.banked_turn(1, 30)
    r.loop(lead=30)
    snow(r, crest, r.here())
    tilt_after_crest(r, 1, climb=14)
    r.speed_check(-1, r=24, lead=50)
    r.park()
    return level(3, r, "a tall lift, weak couplings on a steep pull, a vertical loop, a right tilt straight over "
                       "a crest and a speed check before a sharp curve.")


def l4():
    r = Ride()
    crest = first_lift(r, 26, up=75)
    r.corkscrew(1, lead=0)
    warn = r.here()
    dark_fork(r, side=1, length=70)
    ai_on_wrong_track(r, False, warn)
    snow(r, crest, r.here())
    r.banked_turn(-1, 40)
    rain_from = r.here()
    station_after_descent(r, climb=20, lead=20)
    r.tilt(1, r=40, bank=20, lead=30)
    r.tilt(-1, r=40, bank=20, lead=20)
    rain(r, rain_from, r.here())
    speed_crest(r, climb=12, lead=20)
    r.park(lead=40)
    return level(4, r, "a tall lift, a corkscrew, the AI cart waiting on the wrong track of a fork in a tunnel, rain "
                       "over a station at the foot of a drop, a right and a left tilt section and a speed check "
                       "before a crest.")


def l5():
    r = Ride()
    crest = first_lift(r, 32, up=100, down=85)
    r.tilt(-1, r=45, bank=20, lead=40)
    r.loop(lead=30)
    snow(r, crest, r.here())
    r.banked_turn(1, 40)
    warn = r.straight(30)
    r.fork(side=-1, lead=40)
    ai_on_wrong_track(r, True, warn)
    r.banked_turn(1, 50)
    weak_pull(r, climb=30, lead=30)
    rain_from = r.here()
    r.roll(lead=30)
    tilt_after_crest(r, 1, climb=16)
    rain(r, rain_from, r.here())
    station_after_descent(r, climb=18, lead=20, brakes=True)
    r.speed_check(-1, r=26, lead=50)
    speed_crest(r, climb=14, lead=30)
    r.park()
    return level(5, r, "a long ride in snow and rain: a left tilt at speed, a vertical loop, the AI cart with its help "
                       "popup on the wrong track, weak couplings on a steep pull, a roll, a right tilt over a crest, "
                       "a brake run into a station at the foot of a drop and speed checks before a sharp curve and "
                       "a crest.")


def l6():
    r = Ride()
    crest = first_lift(r, 34, up=120, down=100)
    r.speed_check(-1, r=26, lead=60)
    r.loop(r=17, lead=40)
    snow(r, crest, r.here())
    r.banked_turn(1, 50)
    r.tilt(-1, r=45, bank=22, lead=40)
    warn = r.straight(40)
    dark_fork(r, side=1)
    ai_on_wrong_track(r, True, warn)
    r.banked_turn(-1, 60)
    rain_from = r.here()
    weak_pull(r, climb=32, lead=30)
    r.loop(r=15, lead=30)
    rain(r, rain_from, r.here())
    tilt_after_crest(r, -1, climb=16)
    speed_crest(r, climb=14, lead=40)
    snow_from = r.here()
    station_after_descent(r, climb=22, lead=30)
    r.tilt(1, r=42, bank=24, lead=40)
    snow(r, snow_from, r.here())
    r.speed_check(1, r=24, lead=40)
    r.park()
    return level(6, r, "the longest ride: a speed check after the first drop, two loops, camelback hills, both tilts "
                       "(one over a crest), the AI cart with its help popup on the wrong track of a fork in a tunnel, "
                       "weak couplings on a steep pull, a roll, a speed check before a crest, a station at the foot "
                       "of a drop, snow, rain and wind.")


def l7():
    r = Ride()
    crest = first_lift(r, 40, up=110, down=80)
    # Off the steepest drop straight into the next hill: the check stands at its foot.
    r.trigger("speedCheck", r.here(), 0.8)
    r.hazards.append("speed check before a crest")
    tilt_after_crest(r, 1, climb=14, r=40, bank=28)
    r.loop(r=15, lead=40)
    r.corkscrew(-1, lead=0)
    snow(r, crest, r.here())
    r.banked_turn(1, 45)
    r.fork(side=1, lead=40)
    r.banked_turn(-1, 55)
    weak_pull(r, climb=34, lead=20)
    r.tilt(1, r=40, bank=28, lead=30)
    station_after_descent(r, climb=24, lead=20, brakes=True)
    rain_from = r.here()
    tilt_after_crest(r, -1, climb=16, r=40, bank=28)
    rain(r, rain_from, r.here())
    r.speed_check(-1, r=22, lead=40)
    r.park()
    return level(7, r, "steep and fast: the tallest lift and steepest drop, a speed check at the foot of the next "
                       "hill, a right tilt over its crest on a steep bank, a loop and a corkscrew back to back, a "
                       "wrong track, weak couplings on a steep pull, a right tilt, a brake run into a station at the "
                       "foot of a drop, a left tilt over a crest in the rain and a speed check before the sharpest "
                       "curve.")


if __name__ == "__main__":
    rows = [f() for f in (l1, l2, l3, l4, l5, l6, l7)]
    for n, r in rows:
        print("level%-3dw %5.0f m  %2d hazards: %s" % (n, r.length(), len(r.hazards), ", ".join(r.hazards)))
