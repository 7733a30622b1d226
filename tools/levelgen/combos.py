# Hazards that lean on the track's shape, shared by the theme files: each one puts a hazard where the ride
# itself makes it bite (a crest, a fast descent, a steep pull) and records it on the ride.
import copy

# Coupling strength for a steep pull: the pull tears a train apart at full throttle (about 70 m/s at its
# foot breaks couplings under about 48) but not at the careful cruise of about 40 m/s (which keeps
# couplings over about 34).
PULL_COUPLING = 42


def weak_pull(ride, climb=30, up=50, lead=60, top=30, strong=5000):
    """Weakened couplings over a steep climb without a chain: the foot of the pull strains them."""
    ride.straight(lead)
    before = ride.straight(20)
    ride.trigger("cartPhysicChanger", before, 0.5, params={"breakTorque": PULL_COUPLING})
    pull = ride.straight(up, climb)
    ride.trigger("idleNonLoopTrigger", pull, 0.4)
    ride.straight(top)
    down = ride.straight(up + 10, -climb)
    ride.trigger("exitedAnimDownUpwards", down, 0.2)
    after = ride.straight(40)
    ride.trigger("cartPhysicChanger", after, 0.5, params={"breakTorque": strong})
    ride.hazards.append("weak couplings on a %dm pull" % climb)
    return pull


def tilt_after_crest(ride, side, climb=14, r=42, bank=22):
    """A lift to a crest and, straight over it, a banked turn that must be ridden leaning."""
    ride.hill(climb, up=60, top=20, down=50, lead=30)
    t, o = ride.tilt(side, r=r, bank=bank, lead=40)
    ride.hazards.append("tilt after a crest")
    return t, o


def station_after_descent(ride, climb=20, lead=50, brakes=False):
    """A hill and its drop straight into a station stop: the train comes in fast (with `brakes`, over a
    brake run that stops it short once the throttle is eased)."""
    ride.hill(climb, up=70, top=25, down=60, lead=30)
    s = ride.brake_station(lead=lead) if brakes else ride.station(lead=lead)
    ride.hazards.append("station after a descent")
    return s


def dark_fork(ride, side=1, length=120):
    """A fork inside a tunnel: the switch must be thrown in the dark, before the wrong track shows."""
    bore = ride.tunnel(length, pieces=2, lead=20, out=0)
    sw = ride.fork(side=side, lead=30)
    ride.pieces[sw - 1]["tunnel"] = ride.pieces[sw]["tunnel"] = True
    for tr in reversed(ride.triggers):
        if tr["name"] == "canSwitch":
            tr["at"] = {"piece": bore[-1], "t": 0.3}
            break
    ride.hazards.append("switch in a tunnel")
    return sw


def speed_crest(ride, climb=12, lead=80):
    """A speed check at the foot of a short steep hill whose crest the train must not fly over."""
    before = ride.straight(lead)
    ride.trigger("speedCheck", before, 0.8)
    ride.straight(40, climb)
    ride.straight(20)
    d = ride.straight(45, -climb)
    ride.trigger("exitedAnimDownUpwards", d, 0.2)
    ride.straight(40)
    ride.hazards.append("speed check before a crest")
    return d


def lay_out(ride, steps, name, half_size):
    """Adds `steps` to `ride`, each a function of the ride and a side (+1 right, -1 left) paired with the
    side it would rather turn to (0: it does not turn). Where the preferred side would run the track into
    itself or off the ground, the other side is tried, backing up to earlier turns when neither fits."""

    def fits(r):
        try:
            r.check(name)
        except AssertionError:
            return False
        return max(max(abs(p[0]), abs(p[2])) for _, p in r.rail_points()) < half_size

    def go(r, i):
        if i == len(steps):
            return r
        fn, side = steps[i]
        for s in ([side, -side] if side else [0]):
            trial = copy.deepcopy(r)
            fn(trial, s)
            turns_left = any(sd for _, sd in steps[i + 1:])
            # Unturned stretches are checked with the next turn, where there is still a choice to make.
            if (side or not turns_left) and not fits(trial):
                continue
            done = go(trial, i + 1)
            if done is not None:
                return done
        return None

    done = go(ride, 0)
    assert done is not None, "%s: no layout keeps the track clear of itself and on the ground" % name
    ride.__dict__.update(done.__dict__)
    return ride
