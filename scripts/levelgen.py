#!/usr/bin/env python3
"""Builds the game's levels from their descriptions.

Each level is described by one small text file, content/levels/NAME.level: a few header lines
(mode, clock, reward) and then the route as a list of road pieces, each followed by the things
placed along it. This tool turns a description into:

  * content/prefabs/NAME.json - the level's root object: its road, barriers, jumps, loops and
    pickups as instances of the piece prefabs (Road, Barrier, Beam, Loop, QuarterPipe, Gate, ...),
    a kill zone under it all, and a LevelRoute component with the line a driver follows;
  * the level's entry in the mode's level list of content/scenes/GamePlay.json (spawn point,
    objectives in order, clock, reward). Only those three lists are rewritten; the rest of the
    scene stays as people edited it.

    python3 scripts/levelgen.py          # rewrite the outputs
    python3 scripts/levelgen.py --check  # exit 1 if a checked-in output is not what the
                                         # descriptions make (run by the tests)

Description lines (one per line, `#` starts a comment, strings in double quotes):

  name CareerLevel1          mode career 1        time 2:30      reward 500
  par 58.3                   (the autoplay bot's time in the first car, GO to finish)
  width 16                   walls on|off         instruction "text shown at the finish"
  below water|void           what a car falls into off the road: the lake (the kill zone's
                             water 7 m under the lowest road), or a void (the kill zone far
                             down in the dark: the islands float, the shores end in cliffs)
  tutorial "tip 1" "tip 2" ...                    (career: panels confirmed in order; {Drive},
                                                  {SteerLeft}... name the keys bound to that action)

  Road pieces (the turtle starts at the spawn, heading +Z):
    straight L [rise=H] [w=W]            straight road; rise climbs (or drops) smoothly
    turn left|right DEG r=R [rise=H] [bank=B] [w=W]
    kicker L rise=H                      a ramp curving up to its lip; a gap must follow
    gap L [drop=D]                       no road: the car flies L metres and lands D lower
    loop                                 a 15 m loop; the road goes on beside its entry
    beam L [w=3]                         a narrow beam without barriers
    halfpipe L [w=W]                     straight road between two quarter pipes

  Things placed where the last piece began (at=D moves them D metres on, x=X sideways):
    checkpoint | gate "instruction" | finish "instruction" | boost | coins N [every=E] [y=Y]
    brake L | camzone [dur=S] | roll [dir=left|right] [axis=x|y|z] [min=V] [end]
    props N | spinner [speed=DEG] | slider [reach=M] | nitro L | line x=X L   (route offset)
"""

import argparse
import json
import math
import os
import re
import shlex
import sys

from levelscenery import Surroundings

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS_DIR = os.path.join(ROOT, "content", "levels")
PREFABS_DIR = os.path.join(ROOT, "content", "prefabs")
GAMEPLAY = os.path.join(ROOT, "content", "scenes", "GamePlay.json")

G = 9.81
ROAD_THICKNESS = 1.0
WALL_HEIGHT = 1.1
WALL_THICKNESS = 0.6
LOOP_SCALE = (2.0, 3.0, 3.0)  # the loop mesh (radius 5, width 4, sideways shift 5) scaled
LOOP_RADIUS = 5.0 * LOOP_SCALE[1]
LOOP_WIDTH = 4.0 * LOOP_SCALE[0]
LOOP_SHIFT = 5.0 * LOOP_SCALE[0]
CORNER_GRIP = 6.0       # m/s^2 of sideways pull a car holds in a flat corner
BRAKING = 5.0           # m/s^2 the route allows for slowing down before a slower stretch
FLAT_OUT = 200.0        # km/h; a route speed at or above this is written as 0 (flat out)
ROUTE_STEP = 7.0        # metres between route points
VOID_DEPTH = 45.0       # metres a void's kill zone lies below where a lake's water would be
MODES = {"career": "CareerModeLevels", "free": "FreeModeLevels", "stunt": "CarStuntModeLevels"}
# Places of the gameplay scene that every level must keep clear of: the driver line-up and the
# end cut-scene stage.
KEEP_OUT = [((100.0, 0.0, 0.0), 30.0), ((0.0, 0.0, -400.0), 50.0)]


class LevelError(Exception):
    pass


def loop_path(R, shift, transition=None, step=1.0):
    """A loop as seen from its side: (forward, up, pitch, sideways drift) every `step` metres.
    The bend tightens gradually from straight to radius R over `transition` metres, goes round
    and eases out the same way, so the car is not slammed into the loop; the road drifts
    `shift` metres sideways on the way round so that it leaves beside where it came in."""
    t = transition if transition is not None else 1.2 * R
    turn_t = t / (2 * R)  # angle turned by each transition
    middle = (2 * math.pi - 2 * turn_t) * R
    total = 2 * t + middle

    def curvature(s):
        if s < t:
            return s / t / R
        if s > total - t:
            return (total - s) / t / R
        return 1 / R

    n = int(math.ceil(total / step))
    ds = total / n
    f = u = phi = 0.0
    out = []
    for i in range(1, n + 1):
        s0 = (i - 1) * ds
        k = curvature(s0 + ds / 2)
        mid = phi + k * ds / 2
        f += math.cos(mid) * ds
        u += math.sin(mid) * ds
        phi += k * ds
        x = i / n
        drift = shift * x * x * (3 - 2 * x)
        out.append((f, u, phi, drift))
    return out


# ---------------------------------------------------------------- maths

def rot_y(a):
    return (math.sin(a), 0.0, math.cos(a))


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, k):
    return (a[0] * k, a[1] * k, a[2] * k)


def length(a):
    return math.sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2])


def euler_matrix(x, y, z):
    """The rotation the engine builds from Euler degrees: roll (Z), then pitch (X), then heading (Y)."""
    x, y, z = math.radians(x), math.radians(y), math.radians(z)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    ry = ((cy, 0, sy), (0, 1, 0), (-sy, 0, cy))
    rx = ((1, 0, 0), (0, cx, -sx), (0, sx, cx))
    rz = ((cz, -sz, 0), (sz, cz, 0), (0, 0, 1))

    def mm(a, b):
        return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)) for i in range(3))

    return mm(mm(ry, rx), rz)


def apply(m, v):
    return tuple(m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2] for i in range(3))


def smooth_rise(u):
    """Height fraction along a hill: flat at both ends, steepest in the middle."""
    return u - math.sin(2 * math.pi * u) / (2 * math.pi)


def bank_profile(u):
    """Bank fraction along a turn: eases in over the first fifth and out over the last."""
    edge = 0.2
    if u < edge:
        t = u / edge
    elif u > 1 - edge:
        t = (1 - u) / edge
    else:
        return 1.0
    return t * t * (3 - 2 * t)


def r3(v, digits=2):
    return [round(c, digits) + 0.0 for c in v]


def r1(v, digits=2):
    return round(v, digits) + 0.0


# ---------------------------------------------------------------- the description

class Sample:
    """A point of the road's centre line, one metre apart, with the road's frame there."""

    __slots__ = ("p", "yaw", "grade", "bank", "width", "kind", "walls", "cap", "airborne", "piece", "nitro",
                 "offset", "hold")

    def __init__(self, p, yaw, grade, bank, width, kind, walls, piece):
        self.p, self.yaw, self.grade, self.bank = p, yaw, grade, bank
        self.width, self.kind, self.walls, self.piece = width, kind, walls, piece
        self.cap = None  # m/s the route may not exceed here
        self.airborne = False
        self.nitro = False  # the route fires nitro here
        self.offset = 0.0  # the route runs this far right of the centre line here
        self.hold = False  # the route's speed here is a take-off speed: write it even when fast


class Piece:
    def __init__(self, index, command, args, kw, line):
        self.index, self.command, self.args, self.kw, self.line = index, command, args, kw, line
        self.first = self.last = 0  # sample range
        self.items = []
        self.width = 0.0
        self.walls = True
        self.takeoff = None


def parse_kv(tokens, where):
    args, kw = [], {}
    for t in tokens:
        m = re.fullmatch(r"([a-z]+)=(.*)", t)
        if m:
            kw[m.group(1)] = m.group(2)
        else:
            args.append(t)
    return args, kw


def num(value, where, what):
    try:
        return float(value)
    except (TypeError, ValueError):
        raise LevelError(f"{where}: {what} must be a number, got {value!r}")


class Level:
    def __init__(self, path):
        self.path = path
        self.file = os.path.relpath(path, ROOT)
        self.name = None
        self.mode = None
        self.number = None
        self.minutes, self.seconds, self.timed = 0, 10, False
        self.reward = 500
        self.par = 0.0  # seconds the autoplay bot takes from GO to the finish in the first car
        self.width = 16.0
        self.walls = True
        self.below = "water"
        self.tutorial = []
        self.final_instruction = "Well driven!"
        self.pieces = []
        self.samples = []
        self.objects = []
        self.route = []
        self.objectives = []  # (child name, instruction, kind)
        self.counts = {}
        self.parse()

    # -- reading

    def parse(self):
        with open(self.path, encoding="utf-8") as f:
            lines = f.readlines()
        current = None
        for n, raw in enumerate(lines, 1):
            where = f"{self.file}:{n}"
            try:
                tokens = shlex.split(raw, comments=True)
            except ValueError as e:
                raise LevelError(f"{where}: {e}")
            if not tokens:
                continue
            cmd, rest = tokens[0], tokens[1:]
            args, kw = parse_kv(rest, where)
            if cmd == "name":
                self.name = args[0]
            elif cmd == "mode":
                if len(args) != 2 or args[0] not in MODES:
                    raise LevelError(f"{where}: mode is 'career', 'free' or 'stunt' and the level number")
                self.mode, self.number = args[0], int(args[1])
            elif cmd == "time":
                m = re.fullmatch(r"(\d+):(\d\d)", args[0] if args else "")
                if not m:
                    raise LevelError(f"{where}: time is M:SS")
                self.minutes, self.seconds, self.timed = int(m.group(1)), int(m.group(2)), True
                if self.seconds < 10:
                    raise LevelError(f"{where}: the clock's seconds are 10 to 59 (write 1:10 as 0:70 is not allowed)")
            elif cmd == "reward":
                self.reward = int(args[0])
            elif cmd == "par":
                self.par = num(args[0], where, "par")
            elif cmd == "width":
                self.width = num(args[0], where, "width")
            elif cmd == "walls":
                self.walls = args[0] == "on"
            elif cmd == "below":
                if args not in (["water"], ["void"]):
                    raise LevelError(f"{where}: below is 'water' or 'void'")
                self.below = args[0]
            elif cmd == "instruction":
                self.final_instruction = args[0]
            elif cmd == "tutorial":
                self.tutorial = list(args)
            elif cmd in ("straight", "turn", "kicker", "gap", "loop", "beam", "halfpipe"):
                current = Piece(len(self.pieces), cmd, args, kw, where)
                current.walls = self.walls
                self.pieces.append(current)
            elif cmd in ("checkpoint", "gate", "finish", "boost", "coins", "brake", "camzone", "roll", "props",
                         "spinner", "slider", "nitro", "line"):
                if current is None:
                    raise LevelError(f"{where}: '{cmd}' needs a road piece before it")
                current.items.append((cmd, args, kw, where))
            else:
                raise LevelError(f"{where}: unknown command '{cmd}'")
        if not self.name or not self.mode:
            raise LevelError(f"{self.file}: needs 'name' and 'mode'")
        if not self.pieces:
            raise LevelError(f"{self.file}: no road")

    # -- the centre line

    def build_centre_line(self):
        p, yaw = (0.0, 0.0, -20.0), 0.0
        samples = self.samples
        samples.append(Sample(p, yaw, 0.0, 0.0, self.width, "road", self.walls, 0))
        for piece in self.pieces:
            where = piece.line
            kw = piece.kw
            width = num(kw.get("w", self.width), where, "w")
            piece.width = width
            piece.first = len(samples) - 1
            start = samples[-1]
            if piece.command in ("straight", "beam", "halfpipe"):
                if not piece.args:
                    raise LevelError(f"{where}: {piece.command} needs a length")
                L = num(piece.args[0], where, "length")
                rise = num(kw.get("rise", 0), where, "rise")
                kind = "beam" if piece.command == "beam" else "road"
                if piece.command == "beam":
                    width = num(kw.get("w", 3), where, "w")
                    piece.width = width
                walls = piece.walls and piece.command == "straight"
                n = max(1, int(round(L)))
                for i in range(1, n + 1):
                    u = i / n
                    q = add(start.p, mul(rot_y(yaw), L * u))
                    y = start.p[1] + rise * smooth_rise(u)
                    slope = rise / L * (1 - math.cos(2 * math.pi * u))
                    s = Sample((q[0], y, q[2]), yaw, math.degrees(math.atan(slope)), 0.0, width, kind, walls, piece.index)
                    if piece.command == "beam":
                        s.cap = 60 / 3.6
                    samples.append(s)
            elif piece.command == "turn":
                if len(piece.args) < 2 or piece.args[0] not in ("left", "right"):
                    raise LevelError(f"{where}: turn left|right DEGREES r=RADIUS")
                sign = 1 if piece.args[0] == "right" else -1
                angle = math.radians(num(piece.args[1], where, "angle"))
                R = num(kw.get("r", 40), where, "r")
                rise = num(kw.get("rise", 0), where, "rise")
                bank = num(kw.get("bank", 0), where, "bank")
                L = R * angle
                n = max(2, int(round(L)))
                centre = add(start.p, mul((math.cos(yaw), 0, -math.sin(yaw)), sign * R))
                cap = math.sqrt((CORNER_GRIP + G * math.tan(math.radians(bank)) * 0.8) * R)
                for i in range(1, n + 1):
                    u = i / n
                    a = yaw + sign * angle * u
                    q = sub(centre, mul((math.cos(a), 0, -math.sin(a)), sign * R))
                    y = start.p[1] + rise * smooth_rise(u)
                    slope = rise / L * (1 - math.cos(2 * math.pi * u))
                    # Positive roll lifts the right edge: a left turn banks that way.
                    roll = -sign * bank * bank_profile(u)
                    s = Sample((q[0], y, q[2]), a, math.degrees(math.atan(slope)), roll, width, "road", piece.walls,
                               piece.index)
                    s.cap = cap
                    samples.append(s)
                yaw += sign * angle
            elif piece.command == "kicker":
                L = num(piece.args[0], where, "length")
                rise = num(kw.get("rise", 1.5), where, "rise")
                # Constant curvature from flat to the lip angle; the height gained is about L * angle / 2.
                lip = 2 * rise / L
                n = max(2, int(round(L)))
                y = start.p[1]
                for i in range(1, n + 1):
                    u = i / n
                    grade = lip * (u - 0.5 / n)
                    y += math.tan(grade) * (L / n)
                    q = add(start.p, mul(rot_y(yaw), L * u))
                    samples.append(Sample((q[0], y, q[2]), yaw, math.degrees(lip * u), 0.0, width, "road", piece.walls,
                                          piece.index))
                piece.lip = math.degrees(lip)
            elif piece.command == "gap":
                prev = self.pieces[piece.index - 1] if piece.index else None
                if not prev or prev.command != "kicker":
                    raise LevelError(f"{where}: a gap follows a kicker")
                L = num(piece.args[0], where, "length")
                drop = num(kw.get("drop", 0), where, "drop")
                n = max(1, int(round(L)))
                for i in range(1, n + 1):
                    u = i / n
                    q = add(start.p, mul(rot_y(yaw), L * u))
                    s = Sample((q[0], start.p[1] - drop * u, q[2]), yaw, 0.0, 0.0, width, "gap", False, piece.index)
                    s.airborne = i < n
                    samples.append(s)
                piece.gap, piece.drop = L, drop
            elif piece.command == "loop":
                R = num(kw.get("r", LOOP_RADIUS), where, "r")
                shift = num(kw.get("shift", LOOP_SHIFT), where, "shift")
                width = num(kw.get("w", LOOP_WIDTH), where, "w")
                piece.width = width
                right = (math.cos(yaw), 0, -math.sin(yaw))
                fwd = rot_y(yaw)
                for (f, u, phi, drift) in loop_path(R, shift):
                    q = add(add(start.p, mul(fwd, f)), add((0, u, 0), mul(right, drift)))
                    smp = Sample(q, yaw, math.degrees(phi), 0.0, width, "loop", True, piece.index)
                    samples.append(smp)
                samples[-1].grade = 360.0  # level again (kept unwrapped for the boxes either side)
                samples[-1].kind = "road"
            piece.last = len(samples) - 1
        self.total = len(samples) - 1

    def s_index(self, piece, at, where):
        i = piece.first + int(round(at))
        if i < 0 or i >= len(self.samples):
            raise LevelError(f"{where}: at={at} is off the road")
        return i

    # -- objects

    def add(self, obj):
        self.objects.append(obj)
        return obj

    def frame(self, i):
        s = self.samples[i]
        rot = euler_matrix(-s.grade, math.degrees(s.yaw), s.bank)
        return s, rot

    def place(self, prefab, name, i, x=0.0, y=0.0, extra=None, level=False):
        s, rot = self.frame(i)
        if level:
            rot = euler_matrix(0, math.degrees(s.yaw), 0)
        pos = add(s.p, apply(rot, (x, y, 0)))
        obj = {"prefab": prefab, "name": name, "position": r3(pos)}
        angles = [0.0 if level else r1(-s.grade), r1(math.degrees(s.yaw) % 360), 0.0 if level else r1(s.bank)]
        if any(angles):
            obj["rotation"] = angles
        if extra:
            obj.update(extra)
        return self.add(obj)

    def box_between(self, prefab, name, a, b, width, height, lift, side=0.0, extra_len=0.0, overrides=None):
        """A box from centre-line sample a to b, `lift` above the road surface (its centre),
        `side` metres to the right."""
        pa, pb = self.samples[a].p, self.samples[b].p
        mid_s = self.samples[(a + b) // 2]
        chord = sub(pb, pa)
        horiz = math.hypot(chord[0], chord[2])
        yaw = math.atan2(chord[0], chord[2])
        grade = math.degrees(math.atan2(chord[1], horiz))
        bank = mid_s.bank
        rot = euler_matrix(-grade, math.degrees(yaw), bank)
        centre = add(mul(add(pa, pb), 0.5), apply(rot, (side, lift, 0)))
        obj = {"prefab": prefab, "name": name, "position": r3(centre),
               "rotation": [r1(-grade), r1(math.degrees(yaw) % 360), r1(bank)],
               "scale": r3([width, height, length(chord) + extra_len])}
        if overrides:
            obj["overrides"] = overrides
        return self.add(obj)

    def loop_box(self, prefab, name, a, b, width, height, lift, side=0.0):
        """A box of a loop from sample a to b, pitched as the loop is there (past the vertical)."""
        pa, pb = self.samples[a].p, self.samples[b].p
        grade = (self.samples[a].grade + self.samples[b].grade) / 2
        yaw = math.degrees(self.samples[a].yaw)
        rot = euler_matrix(-grade, yaw, 0)
        centre = add(mul(add(pa, pb), 0.5), apply(rot, (side, lift, 0)))
        self.add({"prefab": prefab, "name": name, "position": r3(centre),
                  "rotation": [r1(-grade), r1(yaw % 360), 0.0],
                  "scale": r3([width, height, length(sub(pb, pa)) + 0.5])})

    def build_road(self):
        seg = 0
        for piece in self.pieces:
            a, b = piece.first, piece.last
            if piece.command in ("gap",):
                continue
            if piece.command == "loop":
                for near in (self.pieces[piece.index - 1] if piece.index else None,
                             self.pieces[piece.index + 1] if piece.index + 1 < len(self.pieces) else None):
                    if not near or near.command != "straight" or near.width > piece.width:
                        raise LevelError(f"{piece.line}: a loop sits between straights no wider than the loop")
                self.counts["loop"] = self.counts.get("loop", 0) + 1
                cuts = list(range(a, b, 2)) + [b]
                for k in range(len(cuts) - 1):
                    i0, i1 = cuts[k], cuts[k + 1]
                    self.loop_box("Road", f"Loop{piece.index}_{k}", i0, i1, piece.width, ROAD_THICKNESS, -ROAD_THICKNESS / 2)
                    for side, tag in ((-1, "L"), (1, "R")):
                        off = side * (piece.width / 2 + WALL_THICKNESS / 2)
                        self.loop_box("Barrier", f"Loop{piece.index}_{k}{tag}", i0, i1, WALL_THICKNESS, WALL_HEIGHT,
                                      WALL_HEIGHT / 2 - 0.05, side=off)
                continue
            if piece.command == "turn":
                step = max(2, int(round(min(6.0, math.radians(4) * num(piece.kw.get("r", 40), piece.line, "r")))))
            elif piece.command == "kicker":
                step = 2
            elif piece.kw.get("rise"):
                step = 4
            else:
                step = 60
            cuts = list(range(a, b, step)) + [b]
            if len(cuts) >= 3 and cuts[-1] - cuts[-2] < step / 2:
                cuts.pop(-2)
            prefab = "Beam" if piece.command == "beam" else "Road"
            for k in range(len(cuts) - 1):
                i0, i1 = cuts[k], cuts[k + 1]
                dyaw = abs(self.samples[i1].yaw - self.samples[i0].yaw)
                extra = 0.4 + (piece.width / 2) * dyaw
                self.box_between(prefab, f"{prefab}{seg}", i0, i1, piece.width, ROAD_THICKNESS, -ROAD_THICKNESS / 2,
                                 extra_len=extra)
                if piece.walls and self.samples[i1].walls:
                    for side, tag in ((-1, "L"), (1, "R")):
                        off = side * (piece.width / 2 + WALL_THICKNESS / 2)
                        overrides = None
                        if seg % 2:
                            overrides = [{"component": "MeshRenderer", "fields": {"materials": ["#f2f2f2"]}}]
                        self.box_between("Barrier", f"Wall{seg}{tag}", i0, i1, WALL_THICKNESS, WALL_HEIGHT,
                                         WALL_HEIGHT / 2 - 0.05, side=off, extra_len=extra, overrides=overrides)
                seg += 1
            if piece.command == "halfpipe":
                s0 = self.samples[a]
                L = length(sub(self.samples[b].p, s0.p))
                mid = self.samples[(a + b) // 2]
                for side, tag in ((-1, "L"), (1, "R")):
                    depth, height = 6.0, 6.0
                    right = (math.cos(mid.yaw), 0, -math.sin(mid.yaw))
                    pos = add(mid.p, add(mul(right, side * (piece.width / 2 + depth / 2 - 0.05)), (0, height / 2, 0)))
                    # The pipe's surface rises towards its local +Z: turn that outwards.
                    yaw = math.degrees(mid.yaw) + (90 if side > 0 else -90)
                    self.add({"prefab": "QuarterPipe", "name": f"Pipe{piece.index}{tag}", "position": r3(pos),
                              "rotation": [0.0, r1(yaw % 360), 0.0], "scale": [r1(L + 0.4), height, depth]})
                    self.counts["quarterpipe"] = self.counts.get("quarterpipe", 0) + 1

    def build_scenery(self):
        lo = min(s.p[1] for s in self.samples if s.kind != "loop")
        xs = [s.p[0] for s in self.samples]
        zs = [s.p[2] for s in self.samples]
        cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
        sx, sz = max(xs) - min(xs) + 400, max(zs) - min(zs) + 400
        # The lake's surface, where the scenery stands (on islands and shores); over a void the
        # same land floats above the kill zone, VOID_DEPTH further down.
        self.kill_y = lo - 7
        if self.below == "void":
            self.add({"prefab": "VoidZone", "name": "KillZone", "position": r3((cx, lo - 10 - VOID_DEPTH, cz)),
                      "scale": r3((sx, 6, sz))})
        else:
            self.add({"prefab": "KillZone", "name": "KillZone", "position": r3((cx, lo - 10, cz)), "scale": r3((sx, 6, sz))})
        floor = lo - 13.5 - (VOID_DEPTH if self.below == "void" else 0)
        # Pillars under raised road, every 40 m (over a void, down into the dark).
        for i in range(0, len(self.samples), 40):
            s = self.samples[i]
            if s.kind not in ("road", "beam"):
                continue
            h = s.p[1] - floor
            if h < 3:
                continue
            self.add({"prefab": "Pillar", "name": f"Pillar{i}", "position": r3((s.p[0], s.p[1] - ROAD_THICKNESS - (h - ROAD_THICKNESS) / 2, s.p[2])),
                      "scale": r3((1.6, h - ROAD_THICKNESS, 1.6))})

    def build_items(self):
        gates = [(p, it) for p in self.pieces for it in p.items if it[0] in ("gate", "finish")]
        if not gates or gates[-1][1][0] != "finish":
            raise LevelError(f"{self.file}: the last objective is a 'finish'")
        if sum(1 for _, it in gates if it[0] == "finish") != 1:
            raise LevelError(f"{self.file}: one 'finish' per level")
        counters = {}

        def count(kind, n=1):
            self.counts[kind] = self.counts.get(kind, 0) + n
            counters[kind] = counters.get(kind, 0) + n
            return counters[kind]

        first_objective = not self.tutorial
        for piece in self.pieces:
            for cmd, args, kw, where in piece.items:
                at = num(kw.get("at", 0), where, "at")
                x = num(kw.get("x", 0), where, "x")
                i = self.s_index(piece, at, where)
                s = self.samples[i]
                if cmd == "checkpoint":
                    n = count("checkpoint")
                    self.place("CheckPoint", f"CheckPoint{n}", i, x, 0.6, level=True)
                elif cmd in ("gate", "finish"):
                    text = args[0] if args else ("Cross the finish line" if cmd == "finish" else "Drive through the gate")
                    if cmd == "gate":
                        n = count("gate")
                        name = f"Gate{n}"
                        obj = self.place("Gate", name, i, x, 0.0, level=True)
                    else:
                        name = "FinishLine"
                        obj = self.place("FinishPoint", name, i, x, 0.0, level=True, extra={"tag": "Finish"})
                    if not first_objective:
                        obj["active"] = False
                    first_objective = False
                    self.objectives.append((name, text))
                elif cmd == "boost":
                    n = count("boost")
                    self.place("BoostPad", f"Boost{n}", i, x, 0.0)
                elif cmd == "coins":
                    total = int(args[0]) if args else 5
                    every = num(kw.get("every", 6), where, "every")
                    y = num(kw.get("y", 1.2), where, "y")
                    for k in range(total):
                        j = self.s_index(piece, at + k * every, where)
                        n = count("coin")
                        self.place("Coin", f"Coin{n}", j, x, y, level=True)
                elif cmd == "brake":
                    L = num(args[0] if args else 30, where, "length")
                    n = count("brake")
                    j = self.s_index(piece, at + L / 2, where)
                    self.place("BrakeZone", f"BrakeZone{n}", j, x, 0.0, extra={"scale": r3((s.width, 4, L))})
                    for k in range(int(L) + 1):
                        jj = self.s_index(piece, at + k, where)
                        self.samples[jj].cap = min(self.samples[jj].cap or 99, 50 / 3.6)
                elif cmd == "camzone":
                    n = count("camzone")
                    dur = num(kw.get("dur", 1.5), where, "dur")
                    self.place("CameraZone", f"CameraZone{n}", i, x, 0.0,
                               extra={"scale": r3((s.width + 2, 8, 3)),
                                      "overrides": [{"component": "CameraTriggerScript",
                                                     "fields": {"Duration": dur, "SideCamPos": [-7, 2.5, 6],
                                                                "SideCamRot": [12, 130, 0]}}]})
                elif cmd == "roll":
                    n = count("roll")
                    direction = {"left": 1, "right": -1, "neutral": 0}[kw.get("dir", "left")]
                    axis = {"x": 0, "y": 1, "z": 2}[kw.get("axis", "z")]
                    fields = {"rollDirection": direction, "rollRotationAxies": axis,
                              "minVelocity": num(kw.get("min", 22), where, "min"), "endRoller": "end" in args}
                    self.place("RollZone", f"RollZone{n}", i, x, 0.0, level=True,
                               extra={"overrides": [
                                   {"component": "BoxCollider", "fields": {"size": [r1(s.width), 6.0, 3.0], "center": [0, 3.0, 0]}},
                                   {"component": "RollTrigger", "fields": fields}]})
                elif cmd == "props":
                    total = int(args[0]) if args else 6
                    for k in range(total):
                        row, col = divmod(k, 3)
                        n = count("prop")
                        self.place("Prop", f"Prop{n}", self.s_index(piece, at + row * 2.5, where), x + (col - 1) * 1.6,
                                   0.62, level=True, extra={"scale": [1.2, 1.2, 1.2]})
                elif cmd == "spinner":
                    n = count("spinner")
                    speed = num(kw.get("speed", 45), where, "speed")
                    self.place("Spinner", f"Spinner{n}", i, x, 0.0, level=True,
                               extra={"overrides": [{"component": "ObjectRotator", "fields": {"RotarSpeed": speed}}]})
                elif cmd == "slider":
                    n = count("slider")
                    reach = num(kw.get("reach", 4), where, "reach")
                    obj = self.place("Slider", f"Slider{n}", i, x, 1.0, level=True, extra={"scale": [3.0, 2.0, 3.0]})
                    yawm = euler_matrix(0, math.degrees(s.yaw), 0)
                    end = add(tuple(obj["position"]), apply(yawm, (reach, 0, 0)))
                    obj["overrides"] = [{"component": "TweenAnimation", "fields": {"endValueV3": r3(end)}}]
                elif cmd == "nitro":
                    L = num(args[0] if args else 60, where, "length")
                    for k in range(int(L) + 1):
                        self.samples[self.s_index(piece, at + k, where)].nitro = True
                elif cmd == "line":
                    L = num(args[0] if args else 30, where, "length")
                    for k in range(int(L) + 1):
                        self.samples[self.s_index(piece, at + k, where)].offset = x
        self.counts["objective"] = len(self.objectives)

    # -- jumps

    def build_jumps(self):
        for piece in self.pieces:
            if piece.command != "gap":
                continue
            kicker = self.pieces[piece.index - 1]
            theta = math.radians(kicker.lip)
            # The landing: the road that follows the gap, straight and flat.
            after = self.pieces[piece.index + 1] if piece.index + 1 < len(self.pieces) else None
            if not after or after.command not in ("straight",):
                raise LevelError(f"{piece.line}: a gap lands on a straight")
            landing = num(after.args[0], after.line, "length")

            def speed_for(distance):
                return math.sqrt(G * distance ** 2 / (2 * math.cos(theta) ** 2 * (distance * math.tan(theta) + piece.drop)))

            need = speed_for(piece.gap + 6)
            most = speed_for(piece.gap + landing - 15)
            takeoff = min(need * 1.15, most)
            # A camera zone shoots only above 20 m/s and a roll trigger rolls from its minimum
            # speed: ask for enough to set them off.
            kinds = [it[0] for it in kicker.items + piece.items]
            if "roll" in kinds:
                minimum = max(num(it[2].get("min", 22), it[3], "min") for it in kicker.items + piece.items if it[0] == "roll")
                takeoff = max(takeoff, minimum + 2.5)
            if "camzone" in kinds:
                takeoff = max(takeoff, 23.0)
            if takeoff > most:
                raise LevelError(f"{piece.line}: the landing is too short for the speed the jump's stunts need")
            if takeoff < need:
                raise LevelError(f"{piece.line}: the landing is too short for the jump")
            piece.takeoff = takeoff
            self.counts["jump"] = self.counts.get("jump", 0) + 1
            self.jumps.append({"gap": piece.gap, "drop": piece.drop, "lip": kicker.lip, "need_kmh": need * 3.6,
                               "hold_kmh": takeoff * 3.6, "most_kmh": most * 3.6})
            for i in range(kicker.first - 30, piece.last + 1):
                if 0 <= i < len(self.samples):
                    self.samples[i].cap = takeoff
                    self.samples[i].hold = True

    # -- the route

    def build_route(self):
        samples = self.samples
        caps = [s.cap if s.cap is not None else FLAT_OUT / 3.6 for s in samples]
        # Slow down in time: no point may ask for more than the car can brake away before the next.
        for i in range(len(samples) - 2, -1, -1):
            d = length(sub(samples[i + 1].p, samples[i].p))
            caps[i] = min(caps[i], math.sqrt(caps[i + 1] ** 2 + 2 * BRAKING * d))
        spawn = 21  # the sample nearest the spawn (the road begins 20 m behind it)
        last_obj = self.finish_index
        i = spawn
        points = []
        while i <= last_obj:
            s = samples[i]
            off = s.offset
            right = (math.cos(s.yaw), 0, -math.sin(s.yaw))
            pos = add(s.p, mul(right, off))
            kmh = caps[i] * 3.6
            point = {"Position": r3(pos)}
            if kmh < FLAT_OUT - 0.5 or s.hold:
                point["Speed"] = r1(kmh, 0)
            if s.nitro:
                point["Nitro"] = True
            if s.airborne:
                point["Airborne"] = True
            points.append(point)
            step = 3 if s.kind in ("gap", "loop") or s.airborne else int(ROUTE_STEP)
            i += step
        if points[-1]["Position"] != r3(samples[last_obj].p):
            points.append({"Position": r3(samples[last_obj].p)})
        self.route = points

    # -- checks

    def check(self):
        heading = 0.0
        for a, b in zip(self.samples, self.samples[1:]):
            if a.kind == "loop" or b.kind == "loop":
                continue
            heading += abs(b.yaw - a.yaw)
        ys = [s.p[1] for s in self.samples[:self.finish_index + 1] if s.kind != "loop"]
        self.heading_change = math.degrees(heading)
        self.climb = max(ys) - ys[0]
        for s in self.samples:
            for centre, radius in KEEP_OUT:
                if math.hypot(s.p[0] - centre[0], s.p[2] - centre[2]) < radius and abs(s.p[1] - centre[1]) < 25:
                    raise LevelError(f"{self.file}: the road passes within {radius} m of {centre}, which the gameplay scene uses")

    # -- all of it

    def build(self):
        self.jumps = []
        self.build_centre_line()
        self.build_jumps()
        self.build_items()
        names = [n for n, _ in self.objectives]
        finish = next(o for o in self.objects if o.get("name") == "FinishLine")
        # The finish's sample: the route ends there.
        fp = finish["position"]
        self.finish_index = min(range(len(self.samples)),
                                key=lambda k: (self.samples[k].p[0] - fp[0]) ** 2 + (self.samples[k].p[2] - fp[2]) ** 2 +
                                (self.samples[k].p[1] - fp[1]) ** 2)
        items = self.objects
        self.pending_items = items
        self.objects = []
        self.build_road()
        self.build_scenery()
        road = self.objects
        self.objects = []
        self.build_route()
        # Scenery keeps clear of the road and of the route the bot drives, so it comes last.
        road += Surroundings(self, KEEP_OUT).build()
        self.check()
        tutorial = self.build_tutorial() if self.tutorial else []
        self.objects = [{"id": "spawn", "name": "Spawn", "position": [0.0, 0.55, 0.0]}] + tutorial + road + items
        self.counts["piece"] = len(self.pieces)
        return names

    def build_tutorial(self):
        """Tip panels on the level's own canvas, each confirmed with its OK button or by driving
        through the next tip zone along the road."""
        n = len(self.tutorial)
        panels = []
        for k, tip in enumerate(self.tutorial, 1):
            panels.append({
                "id": f"tip{k}", "name": f"Tip{k}", "active": False,
                "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                                "anchoredPosition": [0, -330], "sizeDelta": [1100, 130]}],
                "children": [
                    {"name": "Text", "components": [
                        {"type": "RectTransform", "anchoredPosition": [-90, 0], "sizeDelta": [880, 120]},
                        {"type": "Text", "text": f"{k}/{n}  {tip}", "fontSize": 38, "alignment": 4, "shadow": True}]
                        # {Drive}, {SteerLeft}...: the keys the player has bound, named when shown.
                        + ([{"type": "BoundKeysText", "Template": f"{k}/{n}  {tip}"}] if "{" in tip else [])},
                    {"name": "Ok", "components": [
                        {"type": "RectTransform", "anchoredPosition": [460, 0], "sizeDelta": [150, 90]},
                        {"type": "Image", "style": "primary"},
                        {"type": "Button", "onClick": [{"target": "tutorial", "component": "GameTutorial",
                                                        "method": "ShowInstruction", "arg": k}]}],
                     "children": [{"name": "Label", "components": [
                         {"type": "RectTransform", "sizeDelta": [150, 90]},
                         {"type": "Text", "text": "OK", "fontSize": 40, "alignment": 4}]}]}]})
        # Below the gameplay canvas: the pause menu and the result dialogs cover a tip shown.
        ui = {"name": "TutorialUi", "components": [{"type": "Canvas", "sortingOrder": -1, "skin": "Game"}],
              "children": [{"id": "tipFrame", "name": "Frame", "active": False, "components": [
                  {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                   "anchoredPosition": [0, -330], "sizeDelta": [1140, 150]},
                  {"type": "Image", "style": "hud", "raycastTarget": False}]}] + panels}
        # Off until the first GO (the level data lists it): the tips speak of driving.
        tutorial = {"id": "tutorial", "name": "Tutorial", "active": False,
                    "components": [
                        {"type": "GameTutorial", "Instruction": [f"tip{k}" for k in range(1, n + 1)], "MsgPanel": "tipFrame"},
                        {"type": "EnableDisableEventHandler", "onEnableEvent": [
                            {"target": "GameController", "component": "_GameController", "method": "ShowInstruction"}]}],
                    "children": [ui]}
        # Tip zones every 45 m up to 60 m before the first gate: each confirms the tip shown,
        # whichever it is, so a driver who ignores the panels still gets through them all.
        first_gate = next(o for o in self.pending_items if o.get("name") in ("Gate1", "FinishLine"))
        gp = first_gate["position"]
        end = min(range(len(self.samples)), key=lambda k: (self.samples[k].p[0] - gp[0]) ** 2 + (self.samples[k].p[2] - gp[2]) ** 2)
        calls = [{"target": "tutorial", "component": "GameTutorial", "method": "ShowInstruction", "arg": k} for k in range(1, n + 1)]
        zones = []
        for z, i in enumerate(range(45, end - 60, 45), 1):
            s = self.samples[i]
            zones.append({"name": f"TipZone{z}", "position": r3(s.p), "rotation": [0.0, r1(math.degrees(s.yaw) % 360), 0.0],
                          "components": [{"type": "BoxCollider", "isTrigger": True, "size": [r1(s.width), 6.0, 2.0], "center": [0, 3.0, 0]},
                                         {"type": "PlayerTriggerEvent", "onPlayerEnter": calls}]})
        if len(zones) < 3 * n:
            raise LevelError(f"{self.file}: the first gate comes too soon for {n} tips (needs about {135 * n + 60} m)")
        self.counts["tutorial"] = n
        return [tutorial] + zones

    # -- outputs

    def prefab(self):
        root = {"name": self.name, "components": [{"type": "LevelRoute", "ParTime": self.par, "Points": self.route}],
                "children": self.objects}
        return root

    def level_data(self):
        objectives = []
        if self.tutorial:
            objectives.append({"FinishPoint": f"{self.name}/Tutorial", "Instruction": "Follow the tips"})
        for name, text in self.objectives:
            objectives.append({"FinishPoint": f"{self.name}/{name}", "Instruction": text})
        objectives.append({"FinishPoint": None, "Instruction": self.final_instruction})
        return {
            "LevelObject": self.scene_id, "EndCutObject": ["endCut", "endCut2"], "PrimaryPlayer": {"SpawnPoint": f"{self.name}/Spawn"},
            "Objectives": objectives, "isTimeBased": self.timed, "Minutes": self.minutes, "Seconds": self.seconds,
            "GiveReward": True,
            "RewardLevels": [{"MinTime": 1, "MaxTime": 100, "RewardInfo": [{"RewardType": 0, "RewardAmount": self.reward}]}],
            **({"ActivateAtGo": [f"{self.name}/Tutorial"]} if self.tutorial else {}),
        }

    @property
    def scene_id(self):
        return self.mode + str(self.number)


# ---------------------------------------------------------------- writing

def dump_prefab(root):
    """One object per line, so that a change to a level shows as a change to a few lines."""
    out = ["{", f'  "name": {json.dumps(root["name"])},']
    route = root["components"][0]
    out.append('  "components": [')
    out.append(f'    {{ "type": "LevelRoute", "ParTime": {json.dumps(route["ParTime"])}, "Points": [')
    pts = [f"      {json.dumps(p, separators=(', ', ': '))}" for p in route["Points"]]
    out.append(",\n".join(pts))
    out.append("    ] }")
    out.append("  ],")
    out.append('  "children": [')
    kids = [f"    {json.dumps(c, separators=(', ', ': '))}" for c in root["children"]]
    out.append(",\n".join(kids))
    out.append("  ]")
    out.append("}")
    return "\n".join(out) + "\n"


def find_array(text, key):
    """The span of the JSON array that follows `"key":` in text (strings skipped)."""
    m = re.search(r'"%s"\s*:\s*\[' % re.escape(key), text)
    if not m:
        raise LevelError(f"{os.path.relpath(GAMEPLAY, ROOT)}: no \"{key}\" list")
    start = m.end() - 1
    depth, i, in_str = 0, start, False
    while i < len(text):
        c = text[i]
        if in_str:
            if c == "\\":
                i += 1
            elif c == '"':
                in_str = False
        elif c == '"':
            in_str = True
        elif c == "[":
            depth += 1
        elif c == "]":
            depth -= 1
            if depth == 0:
                return start, i + 1
        i += 1
    raise LevelError(f"{os.path.relpath(GAMEPLAY, ROOT)}: \"{key}\" is not closed")


def line_indent(text, pos):
    line_start = text.rfind("\n", 0, pos) + 1
    return len(text[line_start:pos]) - len(text[line_start:pos].lstrip())


def splice_gameplay(text, levels):
    for mode, key in MODES.items():
        chosen = sorted((lv for lv in levels if lv.mode == mode), key=lambda lv: lv.number)
        numbers = [lv.number for lv in chosen]
        if numbers != list(range(1, len(chosen) + 1)):
            raise LevelError(f"{mode} levels are numbered {numbers}; they must run 1, 2, 3...")
        start, end = find_array(text, key)
        indent = " " * (line_indent(text, start) + 2)
        entries = []
        for lv in chosen:
            d = lv.level_data()
            objectives = ",\n".join(f"{indent}    {json.dumps(o, separators=(', ', ': '))}" for o in d["Objectives"])
            head = {k: d[k] for k in ("LevelObject", "EndCutObject", "PrimaryPlayer")}
            tail = {k: d[k] for k in ("isTimeBased", "Minutes", "Seconds", "GiveReward")}
            entries.append(
                f"{indent}{{\n"
                f"{indent}  {json.dumps(head, separators=(', ', ': '))[1:-1]},\n"
                f"{indent}  \"Objectives\": [\n{objectives}\n{indent}  ],\n"
                f"{indent}  {json.dumps(tail, separators=(', ', ': '))[1:-1]},\n"
                f"{indent}  \"RewardLevels\": {json.dumps(d['RewardLevels'], separators=(', ', ': '))}"
                + (f",\n{indent}  \"ActivateAtGo\": {json.dumps(d['ActivateAtGo'])}" if "ActivateAtGo" in d else "")
                + f"\n{indent}}}")
        block = "[\n" + ",\n".join(entries) + "\n" + " " * (indent.__len__() - 2) + "]"
        text = text[:start] + block + text[end:]
    counts = {len([lv for lv in levels if lv.mode == m]) for m in MODES}
    if len(counts) != 1:
        raise LevelError("every mode needs the same number of levels (the scene has one PlayableLevels)")
    text = re.sub(r'"PlayableLevels"\s*:\s*\d+', f'"PlayableLevels": {counts.pop()}', text, count=1)
    return text


def check_roots(text, levels):
    for lv in levels:
        if not re.search(r'\{"prefab": "%s", "id": "%s", "name": "%s", "active": false\}' % (lv.name, lv.scene_id, lv.name), text):
            raise LevelError(f"GamePlay.json does not place level {lv.name}: add "
                             f'{{"prefab": "{lv.name}", "id": "{lv.scene_id}", "name": "{lv.name}", "active": false}}')


def load_levels():
    levels = []
    for f in sorted(os.listdir(LEVELS_DIR)):
        if f.endswith(".level"):
            lv = Level(os.path.join(LEVELS_DIR, f))
            levels.append(lv)
    for lv in levels:
        lv.build()
    return levels


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true", help="only check that the outputs are current")
    parser.add_argument("--prefabs-only", action="store_true", help="write the level prefabs, not the scene")
    parser.add_argument("--summary", action="store_true", help="print each level's figures")
    opts = parser.parse_args()
    try:
        levels = load_levels()
        outputs = {os.path.join(PREFABS_DIR, lv.name + ".json"): dump_prefab(lv.prefab()) for lv in levels}
        with open(GAMEPLAY, encoding="utf-8") as f:
            scene = f.read()
        if not opts.prefabs_only:
            check_roots(scene, levels)
            outputs[GAMEPLAY] = splice_gameplay(scene, levels)
    except LevelError as e:
        print(f"levelgen: {e}", file=sys.stderr)
        return 2
    stale = []
    for path, text in outputs.items():
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old != text:
            stale.append(os.path.relpath(path, ROOT))
            if not opts.check:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
    if opts.summary:
        for lv in levels:
            print(f"{lv.name:16} {lv.total:5} m  turns {lv.heading_change:5.0f} deg  climb {lv.climb:5.1f} m  "
                  f"objects {len(lv.objects):4}  route {len(lv.route):4}  {dict(sorted(lv.counts.items()))}")
            for j in lv.jumps:
                print(f"{'':16}   jump gap {j['gap']} drop {j['drop']} lip {j['lip']:.1f} deg: "
                      f"needs {j['need_kmh']:.0f} km/h, hold {j['hold_kmh']:.0f}, lands up to {j['most_kmh']:.0f}")
    if opts.check and stale:
        print("levelgen: out of date (run python3 scripts/levelgen.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
