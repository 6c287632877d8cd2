"""The world round a level's road, placed by the level tool (scripts/levelgen.py) from the road
it has built: the same description always gives the same scenery.

The road runs over a lake (the level's kill zone is its water). Round it:

  * islands beside the road, each with trees, bushes or rocks on it, and a grandstand near the
    start and another near the finish, all facing the road;
  * the shore: grass land a little above the water, some way beyond the road's far corners,
    lined with trees and houses, with an office tower here and there;
  * hills on the land further out, for a skyline that the fog fades.

A level over a void (`below void`) keeps the same islands and shores at the same height, but
nothing is under them: the islands float, the shores are cliffs dropping into the dark, and the
kill zone lies far below. Where a shore ends over the void its edge reads as one: a face of
layered rock down the cliff and a stone rim along the top.

Nothing here has a collider: a car that leaves the road falls through into the water. Every
piece keeps its whole footprint CLEAR metres from the road's edge (quarter pipes and loops
included, which are part of the road's samples) and from the bot's route, so no piece stands
in a flight path or in a trigger on the road, and none comes near the places of the gameplay
scene that are not the level's (the driver line-up, the end cut-scene stage).
"""
import json
import math
import os
import random
import struct
import zlib

CLEAR = 6.0            # metres from the road's edge to a piece's footprint
ISLAND_EVERY = 40      # metres of road between chances of an island on one side or the other
SHORE = 90.0           # metres from the road's bounding box out to the shore
SHORE_EVERY = 220.0    # metres along the shore between patches of pieces
HILL_EVERY = 340.0     # metres along the skyline between ranges of hills
LAND_ABOVE_WATER = 0.45
CLIFF = 40.0           # metres a shore falls away over a void
RIM_WIDTH = 1.2        # metres: the stone rim along a cliff's top, over the edge by a quarter
RIM_HEIGHT = 0.4       # metres the rim stands above the land
FACE_DEPTH = 0.5       # metres the rock face stands out from the cliff
GRID = 16.0            # metres: cell of the lookup of road samples
# The renderer merges static pieces by material and by square of this size (where each
# piece's origin lies), so pieces kept to one square cost one draw together.
BATCH = 64.0
MODELS = {"Island": "scenery", "PineTree": "scenery", "RoundTree": "scenery", "Bush": "scenery", "Rock": "scenery",
          "Grandstand": "scenery", "House": "scenery", "Tower": "scenery", "Hill": "terrain"}
ON_ISLAND = ["PineTree", "PineTree", "RoundTree", "RoundTree", "Bush", "Rock"]
ON_SHORE = ["PineTree", "RoundTree", "PineTree", "House", "RoundTree", "Bush", "PineTree", "House", "Tower"]


def footprints():
    """Each piece's footprint radius at scale 1: from its origin to the farthest corner of its
    model's plan, read from the model file (a .glb's JSON chunk holds each mesh's bounds)."""
    root = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "content", "models")
    out = {}
    for name, folder in MODELS.items():
        with open(os.path.join(root, folder, name + ".glb"), "rb") as f:
            data = f.read()
        size = struct.unpack_from("<I", data, 12)[0]
        gltf = json.loads(data[20:20 + size])
        reach_x = reach_z = 0.0
        for mesh in gltf["meshes"]:
            for prim in mesh["primitives"]:
                acc = gltf["accessors"][prim["attributes"]["POSITION"]]
                reach_x = max(reach_x, abs(acc["min"][0]), abs(acc["max"][0]))
                reach_z = max(reach_z, abs(acc["min"][2]), abs(acc["max"][2]))
        out[name] = math.hypot(reach_x, reach_z)
    return out


FOOTPRINT = footprints()


def r3(v):
    return [round(c, 2) + 0.0 for c in v]


class Surroundings:
    def __init__(self, level, keep_out):
        self.level = level
        self.keep_out = keep_out
        self.rng = random.Random(zlib.crc32(level.name.encode("utf-8")))
        self.objects = []
        self.taken = []  # (x, z, radius) of the islands and stands placed
        self.counts = {}
        self.grid = {}
        self.reach = 0.0  # the widest half-width of any sample
        points = []
        for s, half in self._road_points():
            points.append((s[0], s[2], half))
        for x, z, half in points:
            self.grid.setdefault((math.floor(x / GRID), math.floor(z / GRID)), []).append((x, z, half))
            self.reach = max(self.reach, half)
        xs = [p[0] for p in points]
        zs = [p[1] for p in points]
        self.box = (min(xs), max(xs), min(zs), max(zs))
        self.water = level.kill_y
        self.land = level.kill_y + LAND_ABOVE_WATER

    def _road_points(self):
        """Every metre of the road (jumps' gaps and loops too) with how far its edge reaches,
        and the bot's route points."""
        half_pipe = {p.index for p in self.level.pieces if p.command == "halfpipe"}
        for s in self.level.samples:
            # The walls, and never less than a wide road's half: a beam is no place to brush past.
            half = max(s.width / 2 + (6.0 if s.piece in half_pipe else 0.0) + 0.6, 4.5)
            yield s.p, half
        for point in self.level.route:
            yield point["Position"], 4.5

    # -- where a piece may go

    def road_distance(self, x, z, limit):
        """How far (x, z) is from the nearest road edge, looking no further than `limit`."""
        best = limit
        span = int(math.ceil((limit + self.reach) / GRID))
        cx, cz = math.floor(x / GRID), math.floor(z / GRID)
        for i in range(cx - span, cx + span + 1):
            for k in range(cz - span, cz + span + 1):
                for px, pz, half in self.grid.get((i, k), ()):
                    d = math.hypot(x - px, z - pz) - half
                    if d < best:
                        best = d
        return best

    def free(self, x, z, radius):
        """Room for a new island or stand: clear of the road and of those already placed."""
        for tx, tz, tr in self.taken:
            if math.hypot(x - tx, z - tz) < radius + tr + 1:
                return False
        return self.clear(x, z, radius)

    def clear(self, x, z, radius, view=10.0):
        """A footprint of this radius here keeps clear of the road, and `view` metres clear of the
        scene's own places (a hill needs more: it would fill the view of their cameras)."""
        if self.road_distance(x, z, radius + CLEAR) < radius + CLEAR:
            return False
        for (kx, _, kz), r in self.keep_out:
            if math.hypot(x - kx, z - kz) < r + radius + view:
                return False
        return True

    def cell_of(self, x, z):
        return (math.floor(x / BATCH), math.floor(z / BATCH))

    def in_cell(self, cell, margin):
        """A point of this batch square, `margin` metres in from its sides where it can be."""
        m = min(margin, BATCH / 2 - 1)
        return (cell[0] * BATCH + self.rng.uniform(m, BATCH - m), cell[1] * BATCH + self.rng.uniform(m, BATCH - m))

    def face_road(self, x, z):
        """The heading (degrees) that turns a piece's front (+Z) towards the nearest road."""
        best, target = None, None
        for s in self.level.samples:
            d = (s.p[0] - x) ** 2 + (s.p[2] - z) ** 2
            if best is None or d < best:
                best, target = d, s.p
        return math.degrees(math.atan2(target[0] - x, target[2] - z)) % 360

    def put(self, prefab, x, y, z, yaw, scale, taken=0.0):
        if taken:
            self.taken.append((x, z, taken))
        n = self.counts.get(prefab, 0) + 1
        self.counts[prefab] = n
        obj = {"prefab": prefab, "name": f"{prefab}{n}", "position": r3((x, y, z))}
        if yaw:
            obj["rotation"] = [0.0, round(yaw % 360, 1) + 0.0, 0.0]
        if scale != (1, 1, 1):
            obj["scale"] = r3(scale)
        self.objects.append(obj)

    # -- the pieces

    def islands(self):
        rng = self.rng
        samples = self.level.samples
        for i in range(10, len(samples), ISLAND_EVERY):
            s = samples[i]
            if s.kind == "loop":
                continue
            right = (math.cos(s.yaw), -math.sin(s.yaw))
            for side in (1, -1) if rng.random() < 0.5 else (-1, 1):
                if rng.random() > 0.6:
                    continue
                k = rng.uniform(0.65, 1.05)
                radius = FOOTPRINT["Island"] * k
                d = s.width / 2 + CLEAR + radius + rng.uniform(0, 24)
                x, z = s.p[0] + side * right[0] * d, s.p[2] + side * right[1] * d
                if not self.free(x, z, radius):
                    continue
                self.put("Island", x, self.land, z, rng.uniform(0, 360), (k, 1, k), radius)
                self.plant(x, z, 7.0 * k, rng.randint(2, 5))
                break

    def grandstands(self):
        """A stand on its own island beside the start and another beside the finish, facing the road."""
        samples = self.level.samples
        for i in (40, self.level.finish_index - 25):
            s = samples[max(0, min(len(samples) - 1, i))]
            right = (math.cos(s.yaw), -math.sin(s.yaw))
            radius = FOOTPRINT["Grandstand"] * 1.1
            for side in (1, -1):
                d = s.width / 2 + CLEAR + radius + 1
                x, z = s.p[0] + side * right[0] * d, s.p[2] + side * right[1] * d
                if self.free(x, z, radius):
                    self.put("Island", x, self.land, z, 0.0, (1.3, 1, 1.3), radius)
                    self.put("Grandstand", x, self.land, z, self.face_road(x, z), (1, 1, 1), 0)
                    break

    def plant(self, x, z, spread, count):
        rng = self.rng
        spots = []
        for _ in range(count * 4):
            if len(spots) >= count:
                break
            a, r = rng.uniform(0, 2 * math.pi), rng.uniform(0, spread)
            px, pz = x + r * math.cos(a), z + r * math.sin(a)
            if any(math.hypot(px - qx, pz - qz) < 3.5 for qx, qz in spots):
                continue
            if self.cell_of(px, pz) != self.cell_of(x, z):
                continue  # in the island's batch square, or it costs a draw of its own
            kind = rng.choice(ON_ISLAND)
            k = rng.uniform(0.8, 1.3)
            if not self.clear(px, pz, FOOTPRINT[kind] * k):
                continue
            spots.append((px, pz))
            self.put(kind, px, self.land, pz, rng.uniform(0, 360), (k, k, k))

    def shore(self):
        """Four banks of grass round the lake, and pieces along their inner edges."""
        x0, x1, z0, z1 = self.box
        x0, x1, z0, z1 = x0 - SHORE, x1 + SHORE, z0 - SHORE, z1 + SHORE
        far = 1500.0
        # Over a void a shore is the top of a cliff that falls away into the dark.
        thick = CLIFF if self.level.below == "void" else 2.0
        y = self.land - thick / 2
        banks = [((x0 - far + x1 + far) / 2, z1 + far / 2, x1 - x0 + 2 * far, far),
                 ((x0 - far + x1 + far) / 2, z0 - far / 2, x1 - x0 + 2 * far, far),
                 (x1 + far / 2, (z0 + z1) / 2, far, z1 - z0),
                 (x0 - far / 2, (z0 + z1) / 2, far, z1 - z0)]
        for n, (cx, cz, sx, sz) in enumerate(banks, 1):
            self.objects.append({"prefab": "Ground", "name": f"Shore{n}", "position": r3((cx, y, cz)),
                                 "scale": r3((sx, thick, sz))})
        rng = self.rng
        # The lake's four sides, each with the direction inland.
        edges = [((x0, z1), (x1, z1), (0, 1)), ((x1, z0), (x0, z0), (0, -1)),
                 ((x1, z1), (x1, z0), (1, 0)), ((x0, z0), (x0, z1), (-1, 0))]
        if self.level.below == "void":
            for n, edge in enumerate(edges, 1):
                self.cliff_edge(n, *edge)
        for (ax, az), (bx, bz), (nx, nz) in edges:
            run = math.hypot(bx - ax, bz - az)
            t = rng.uniform(0, SHORE_EVERY)
            while t < run:
                # A patch of a few pieces inside one batch square, a little way inland.
                inland = rng.uniform(20, 50)
                cell = self.cell_of(ax + (bx - ax) * t / run + nx * inland, az + (bz - az) * t / run + nz * inland)
                for _ in range(rng.randint(4, 8)):
                    kind = rng.choice(ON_SHORE)
                    k = rng.uniform(0.85, 1.25)
                    x, z = self.in_cell(cell, FOOTPRINT[kind] * k)
                    if self.clear(x, z, FOOTPRINT[kind] * k):
                        yaw = math.degrees(math.atan2(-nx, -nz)) if kind in ("House", "Tower") else rng.uniform(0, 360)
                        self.put(kind, x, self.land, z, yaw, (k, k, k))
                t += SHORE_EVERY * rng.uniform(0.8, 1.3)

    def cliff_edge(self, n, a, b, inland):
        """The rock face down the cliff from a to b and the rim along its top; each runs a rim's
        width past both ends, so the corners close."""
        (ax, az), (bx, bz), (nx, nz) = a, b, inland
        run = math.hypot(bx - ax, bz - az) + 2 * RIM_WIDTH
        mx, mz = (ax + bx) / 2, (az + bz) / 2
        yaw = [0.0, round(math.degrees(math.atan2(nx, nz)) % 360, 1) + 0.0, 0.0]
        out = -FACE_DEPTH / 2  # the face stands out over the void
        self.objects.append({"prefab": "CliffFace", "name": f"CliffFace{n}", "rotation": yaw,
                             "position": r3((mx + nx * out, self.land - CLIFF / 2 - 0.02, mz + nz * out)),
                             "scale": r3((run, CLIFF, FACE_DEPTH))})
        on = RIM_WIDTH / 4  # three quarters of the rim on the land
        self.objects.append({"prefab": "CliffRim", "name": f"CliffRim{n}", "rotation": yaw,
                             "position": r3((mx + nx * on, self.land + RIM_HEIGHT / 2 - 0.05, mz + nz * on)),
                             "scale": r3((run, RIM_HEIGHT + 0.05, RIM_WIDTH))})

    def hills(self):
        rng = self.rng
        x0, x1, z0, z1 = self.box
        margin = SHORE + 150
        x0, x1, z0, z1 = x0 - margin, x1 + margin, z0 - margin, z1 + margin
        corners = [(x0, z1, 0, 1), (x1, z1, 1, 0), (x1, z0, 0, -1), (x0, z0, -1, 0)]
        for k in range(4):
            ax, az, nx, nz = corners[k]
            bx, bz = corners[(k + 1) % 4][:2]
            run = math.hypot(bx - ax, bz - az)
            t = rng.uniform(0, HILL_EVERY / 2)
            while t < run:
                out = rng.uniform(0, 220)
                cell = self.cell_of(ax + (bx - ax) * t / run + nx * out, az + (bz - az) * t / run + nz * out)
                # A range of a few hills whose middles share one batch square: one draw.
                for _ in range(rng.randint(2, 3)):
                    x, z = self.in_cell(cell, 0.0)
                    wide = rng.uniform(0.9, 2.2)
                    if self.clear(x, z, FOOTPRINT["Hill"] * wide, view=250.0):
                        self.put("Hill", x, self.land, z, rng.uniform(0, 360),
                                 (wide, rng.uniform(0.5, 2.0), wide * rng.uniform(0.8, 1.2)))
                t += HILL_EVERY * rng.uniform(0.8, 1.3)

    def build(self):
        self.grandstands()
        self.islands()
        self.shore()
        self.hills()
        return self.objects
