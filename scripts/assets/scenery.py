# The scenery beside the levels' roads, the terrain pieces around them, and the coin:
#   content/models/scenery/NAME.glb  trees, a bush, a rock, an island, a grandstand, two buildings
#   content/models/terrain/Hill.glb  a low mound for the skyline round a level
#   content/models/props/Coin.glb    the coin: a gold disc with a raised rim and a star each side
#   content/models/props/CoinFar.glb the same coin for a distance where it is a few pixels
#                                    across: its outline and shades on a third of the triangles
#   content/textures/scenery.png     the palette every scenery and terrain model is painted from
# Every scenery and terrain model is one mesh painted from one palette texture (each face's
# texture coordinates sit in the middle of one colour cell), so the level's prefabs can give
# them all one shared material and the static batcher merges a whole stretch of scenery into
# one draw. Low-poly, flat-shaded; sizes in metres, the origin on the ground under the middle.
#   blender -b --python scripts/assets/scenery.py
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bmesh  # noqa: E402
import bpy  # noqa: E402
import kit  # noqa: E402
from mathutils import Matrix, Vector  # noqa: E402

COLUMNS = 8  # colour cells across the palette image
CELL_PX = 8
# Palette cells, in order, row by row.
PALETTE = [
    ("pine", "#2d5a2f"), ("pine_light", "#3d7039"), ("leaf", "#4f8a36"), ("leaf_light", "#6fa845"),
    ("trunk", "#6b4a2b"), ("rock", "#8d8b85"), ("rock_dark", "#63625e"), ("rock_light", "#aaa79e"),
    ("grass", "#5f9a3c"), ("grass_dark", "#4a7d33"), ("sand", "#d8c690"), ("soil", "#7c6446"),
    ("seat_red", "#c8302c"), ("seat_blue", "#2f5fb8"), ("concrete", "#b8b4a8"), ("steel", "#6c7278"),
    ("roof", "#8e3b2a"), ("roof_dark", "#3e4248"), ("wall", "#e6dcc4"), ("brick", "#a8553a"),
    ("glass", "#3a5f80"), ("glass_light", "#7aa6c8"), ("white", "#f2f2f2"), ("dark", "#26282c"),
    ("hill", "#5a8440"), ("hill_dark", "#48703a"), ("cliff", "#7a7464"), ("snow", "#eef0f2"),
    ("shirt_yellow", "#f0c020"), ("shirt_green", "#38a848"), ("shirt_orange", "#f07820"), ("skin", "#d8a47c"),
]
COIN_PALETTE = [("face", "#f6c744"), ("rim", "#d8981c"), ("emblem", "#fff0a6"), ("edge", "#b37a12")]


def hex_rgb(h):
    h = h.lstrip("#")
    return [int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)]


class Palette:
    """Colour cells in `columns` columns; the image holds them twice, the second copy upside
    down, so a face's cell reads the same whichever way up a loader stacks the image's rows
    (the model's embedded copy and the material's own file are loaded either way up)."""

    def __init__(self, name, colours, columns, path):
        self.index = {n: i for i, (n, _) in enumerate(colours)}
        self.columns = columns
        self.rows = 2 * ((len(colours) + columns - 1) // columns)
        width, height = columns * CELL_PX, self.rows * CELL_PX
        img = bpy.data.images.new(name, width, height, alpha=False)
        px = [0.0] * (width * height * 4)
        for i, (_, hexc) in enumerate(colours):
            rgb = hex_rgb(hexc)
            cx, cy = i % columns, i // columns
            for row in (cy, self.rows - 1 - cy):
                for y in range(row * CELL_PX, (row + 1) * CELL_PX):
                    for x in range(cx * CELL_PX, (cx + 1) * CELL_PX):
                        k = (y * width + x) * 4
                        px[k:k + 4] = rgb + [1.0]
        img.pixels = px
        if path:
            full = os.path.join(kit.CONTENT, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            img.filepath_raw = full
            img.file_format = "PNG"
            img.save()
            print("wrote", full)
        self.image = img

    def uv(self, colour):
        i = self.index[colour]
        return ((i % self.columns + 0.5) / self.columns, (i // self.columns + 0.5) / self.rows)

    def material(self, name, roughness=0.9, metallic=0.0):
        m = bpy.data.materials.new(name)
        m.use_nodes = True
        nodes = m.node_tree.nodes
        bsdf = nodes["Principled BSDF"]
        tex = nodes.new("ShaderNodeTexImage")
        tex.image = self.image
        tex.interpolation = "Closest"
        m.node_tree.links.new(tex.outputs["Color"], bsdf.inputs["Base Color"])
        bsdf.inputs["Roughness"].default_value = roughness
        bsdf.inputs["Metallic"].default_value = metallic
        return m


class Shape:
    """One model's mesh, built solid by solid, each face painted with a palette colour."""

    def __init__(self, palette):
        self.bm = bmesh.new()
        self.uv = self.bm.loops.layers.uv.new("UVMap")
        self.palette = palette

    def paint(self, faces, colour):
        uv = self.palette.uv(colour)
        for f in faces:
            for loop in f.loops:
                loop[self.uv].uv = uv

    def _faces(self, verts):
        return list({f for v in verts for f in v.link_faces})

    def _place(self, verts, matrix):
        bmesh.ops.transform(self.bm, matrix=matrix, verts=verts)

    def box(self, size, at, colour, top=None, rot_z=0.0, taper=None):
        verts = bmesh.ops.create_cube(self.bm, size=1.0)["verts"]
        for v in verts:
            v.co = Vector((v.co.x * size[0], v.co.y * size[1], v.co.z * size[2]))
            if taper and v.co.z > 0:
                v.co.x *= taper[0]
                v.co.y *= taper[1]
        self._place(verts, Matrix.Translation(at) @ Matrix.Rotation(rot_z, 4, "Z"))
        faces = self._faces(verts)
        self.paint(faces, colour)
        if top:
            self.paint([f for f in faces if f.normal.z > 0.9], top)
        return faces

    def cone(self, r1, r2, depth, at, colour, segments=7, rot_z=0.0):
        verts = bmesh.ops.create_cone(self.bm, cap_ends=True, cap_tris=False, segments=segments,
                                      radius1=r1, radius2=r2, depth=depth)["verts"]
        self._place(verts, Matrix.Translation(Vector(at) + Vector((0, 0, depth / 2))) @ Matrix.Rotation(rot_z, 4, "Z"))
        faces = self._faces(verts)
        self.paint(faces, colour)
        return faces

    def blob(self, radius, at, colour, rng, scale=(1, 1, 1), rough=0.18, shade=None, detail=1):
        """A lumpy ball (a crown, a bush, a rock): an icosphere with its corners pushed about."""
        verts = bmesh.ops.create_icosphere(self.bm, subdivisions=detail, radius=radius)["verts"]
        for v in verts:
            k = 1 + rng.uniform(-rough, rough)
            v.co = Vector((v.co.x * scale[0] * k, v.co.y * scale[1] * k, v.co.z * scale[2] * k))
        self._place(verts, Matrix.Translation(at))
        faces = self._faces(verts)
        self.paint(faces, colour)
        if shade:
            # The faces turned away from the sky a shade darker: reads as volume under flat light.
            for f in faces:
                f.normal_update()
            self.paint([f for f in faces if f.normal.z < -0.2], shade)
        return faces

    def export(self, name, material, relative_path):
        mesh = bpy.data.meshes.new(name)
        self.bm.normal_update()
        self.bm.to_mesh(mesh)
        self.bm.free()
        for p in mesh.polygons:
            p.use_smooth = False
        obj = bpy.data.objects.new(name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        mesh.materials.append(material)
        kit.export(relative_path)
        bpy.data.objects.remove(obj, do_unlink=True)
        bpy.data.meshes.remove(mesh)


# ---------------------------------------------------------------- the models

def pine(s, rng):
    s.cone(0.32, 0.22, 2.2, (0, 0, 0), "trunk", segments=6)
    tiers = [(2.6, 1.6, 3.0), (2.1, 3.3, 2.8), (1.5, 5.0, 2.6), (0.9, 6.6, 2.0)]
    for k, (r, z, h) in enumerate(tiers):
        s.cone(r, 0.05, h, (0, 0, z), "pine" if k % 2 == 0 else "pine_light", segments=7, rot_z=rng.uniform(0, 1))


def broadleaf(s, rng):
    s.cone(0.35, 0.25, 3.2, (0, 0, 0), "trunk", segments=6)
    s.blob(2.6, (0, 0, 4.6), "leaf", rng, scale=(1, 1, 0.85), shade="pine_light", detail=2)
    s.blob(1.7, (0.9, 0.5, 6.0), "leaf_light", rng, scale=(1, 1, 0.9), shade="leaf")


def bush(s, rng):
    s.blob(1.2, (0, 0, 0.6), "leaf", rng, scale=(1.3, 1.1, 0.75), shade="pine_light")
    s.blob(0.8, (0.9, 0.3, 0.5), "leaf_light", rng, scale=(1.1, 1.0, 0.8), shade="leaf")


def rock(s, rng):
    faces = s.blob(1.6, (0, 0, 0.6), "rock", rng, scale=(1.3, 1.0, 0.8), rough=0.28)
    for f in faces:
        f.normal_update()
    s.paint([f for f in faces if f.normal.z > 0.55], "rock_light")
    s.paint([f for f in faces if f.normal.z < -0.1], "rock_dark")
    s.blob(0.9, (1.5, -0.6, 0.3), "rock_dark", rng, scale=(1.2, 1.0, 0.8), rough=0.3)


def island(s, rng):
    """A flat grass island a hand's width above the water: sand round it, rock below."""
    n = 14
    radius = [9.0 * rng.uniform(0.85, 1.12) for _ in range(n)]
    bm = s.bm
    centre = bm.verts.new((0, 0, 0.0))
    rings = []
    for r_add, z in ((0.0, 0.0), (1.4, -0.45), (2.2, -3.0)):
        ring = []
        for i in range(n):
            a = 2 * math.pi * i / n
            r = radius[i] + r_add
            ring.append(bm.verts.new((r * math.cos(a), r * math.sin(a), z)))
        rings.append(ring)
    top = [bm.faces.new((centre, rings[0][i], rings[0][(i + 1) % n])) for i in range(n)]
    sand, cliff = [], []
    for k, out in ((0, sand), (1, cliff)):
        a, b = rings[k], rings[k + 1]
        for i in range(n):
            j = (i + 1) % n
            out.append(bm.faces.new((a[i], b[i], b[j], a[j])))
    bmesh.ops.recalc_face_normals(bm, faces=top + sand + cliff)
    s.paint(top, "grass")
    s.paint(top[::3], "grass_dark")
    s.paint(sand, "sand")
    s.paint(cliff, "cliff")


def grandstand(s, rng):
    """Six tiers of seats facing -Y (the model's front, towards the road), a roof on posts and a
    crowd."""
    length, tiers, depth, rise = 24.0, 6, 1.3, 0.7
    s.box((length + 1, 1.2, 1.2), (0, 0.0, 0.6), "concrete")
    for k in range(tiers):
        y = 0.6 + depth * k
        h = 1.2 + rise * k
        s.box((length, depth, h), (0, y + depth / 2, h / 2), "concrete", top="seat_red" if k % 2 == 0 else "seat_blue")
    back_y = 0.6 + depth * tiers
    top_h = 1.2 + rise * (tiers - 1)
    s.box((length + 1, 0.4, top_h + 3.6), (0, back_y + 0.2, (top_h + 3.6) / 2), "steel")
    roof_z = top_h + 3.6
    s.box((length + 2, depth * tiers + 2.6, 0.35), (0, back_y - (depth * tiers + 2.6) / 2 + 0.4, roof_z), "roof_dark",
          top="white")
    for x in (-length / 2, 0.0, length / 2):
        s.box((0.35, 0.35, roof_z), (x, 0.2, roof_z / 2), "steel")
    shirts = ["shirt_yellow", "shirt_green", "shirt_orange", "white", "seat_blue", "seat_red"]
    for k in range(tiers):
        y = 0.6 + depth * k + depth * 0.55
        z = 1.2 + rise * k
        x = -length / 2 + 1.0 + rng.uniform(0, 1.5)
        while x < length / 2 - 0.8:
            s.box((0.5, 0.4, 0.65), (x, y, z + 0.32), rng.choice(shirts), top="skin")
            x += rng.uniform(1.4, 3.6)
    # A banner along the front.
    s.box((length * 0.6, 0.12, 0.9), (0, -0.08, 0.75), "white")


def house(s, rng):
    w, d, h = 9.0, 7.0, 4.2
    s.box((w, d, h), (0, 0, h / 2), "wall")
    s.box((w + 0.2, d + 0.2, 0.4), (0, 0, 0.2), "brick")
    # A gable roof: a prism along X.
    bm = s.bm
    pts = [(-d / 2 - 0.6, h), (d / 2 + 0.6, h), (0, h + 2.8)]
    left = [bm.verts.new((w / 2 + 0.4, y, z)) for y, z in pts]
    right = [bm.verts.new((-w / 2 - 0.4, y, z)) for y, z in pts]
    faces = [bm.faces.new(left), bm.faces.new(list(reversed(right)))]
    for i in range(3):
        j = (i + 1) % 3
        faces.append(bm.faces.new((left[j], left[i], right[i], right[j])))
    bmesh.ops.recalc_face_normals(bm, faces=faces)
    s.paint(faces, "roof")
    s.paint(faces[:2], "wall")
    for side in (-1, 1):
        for x in (-2.8, 0.0, 2.8):
            s.box((1.4, 0.12, 1.3), (x, side * (d / 2 + 0.02), 2.6), "glass")
    s.box((1.2, 0.12, 2.2), (1.4, -(d / 2 + 0.04), 1.1), "dark")


def tower(s, rng):
    """An office block: concrete floor slabs between bands of glass."""
    w, floors, fh = 11.0, 7, 3.2
    s.box((w + 0.6, w + 0.6, 1.0), (0, 0, 0.5), "concrete")
    for k in range(floors):
        z = 1.0 + k * fh
        s.box((w, w, fh - 0.5), (0, 0, z + (fh - 0.5) / 2), "glass" if k % 3 else "glass_light")
        s.box((w + 0.4, w + 0.4, 0.5), (0, 0, z + fh - 0.25), "concrete")
    top = 1.0 + floors * fh
    s.box((4.0, 4.0, 2.2), (1.5, -1.0, top + 1.1), "steel", top="roof_dark")


def hill(s, rng):
    """A low mound 100 m across and 30 m high, its foot sunk below the ground round it."""
    bm = s.bm
    n, rings = 12, 5
    radius, height = 50.0, 30.0
    jitter = [[rng.uniform(0.85, 1.15) for _ in range(n)] for _ in range(rings)]
    peak = bm.verts.new((rng.uniform(-4, 4), rng.uniform(-4, 4), height))
    grid = []
    for k in range(rings):
        u = (k + 1) / rings  # 0 at the top .. 1 at the foot
        ring = []
        for i in range(n):
            a = 2 * math.pi * (i + 0.5 * (k % 2)) / n
            r = radius * u * jitter[k][i]
            z = height * (0.5 + 0.5 * math.cos(math.pi * u)) * jitter[k][(i + 3) % n] if k < rings - 1 else -4.0
            ring.append(bm.verts.new((r * math.cos(a), r * math.sin(a), z)))
        grid.append(ring)
    faces = []
    cap = [bm.faces.new((peak, grid[0][i], grid[0][(i + 1) % n])) for i in range(n)]
    faces += cap
    bands = []
    for k in range(rings - 1):
        a, b = grid[k], grid[k + 1]
        band = []
        for i in range(n):
            j = (i + 1) % n
            band.append(bm.faces.new((a[i], b[i], b[j])))
            band.append(bm.faces.new((a[i], b[j], a[j])))
        bands.append(band)
        faces += band
    bmesh.ops.recalc_face_normals(bm, faces=faces)
    s.paint(cap, "cliff")
    for k, band in enumerate(bands):
        s.paint(band, "hill" if k % 2 else "hill_dark")
        s.paint(band[::5], "cliff" if k < 2 else "grass_dark")


def coin_disc(s, profile, colours, segments):
    """A coin's body turned round its Y axis: `profile` is (radius, half thickness) from the middle
    of one face out over the rim and back, each band between two profile points painted in its
    entry of `colours`. Returns the faces."""
    bm = s.bm
    rows = []
    for r, y in profile:
        if r == 0.0:
            rows.append([bm.verts.new((0, y, 0))] * segments)
        else:
            rows.append([bm.verts.new((r * math.cos(2 * math.pi * i / segments), y,
                                       r * math.sin(2 * math.pi * i / segments))) for i in range(segments)])
    faces = []
    for k in range(len(profile) - 1):
        a, b = rows[k], rows[k + 1]
        band = []
        for i in range(segments):
            j = (i + 1) % segments
            quad = [a[i], b[i], b[j], a[j]]
            uniq = []
            for v in quad:
                if v not in uniq:
                    uniq.append(v)
            band.append(bm.faces.new(uniq))
        s.paint(band, colours[k])
        faces += band
    return faces


def coin(s, rng):
    """Upright, facing the model's front and back: a disc with a raised rim and a star each side."""
    segments = 20
    # Profile (radius, half thickness) from the middle of a face out over the rim and back.
    profile = [(0.0, 0.045), (0.44, 0.045), (0.5, 0.08), (0.6, 0.065), (0.6, -0.065), (0.5, -0.08), (0.44, -0.045),
               (0.0, -0.045)]
    colours = ["face", "rim", "rim", "edge", "rim", "rim", "face"]
    bm = s.bm
    all_faces = coin_disc(s, profile, colours, segments)
    # A five-pointed star standing out of each face.
    for side in (1, -1):
        outline = []
        for i in range(10):
            a = math.pi / 2 + 2 * math.pi * i / 10
            r = 0.3 if i % 2 == 0 else 0.13
            outline.append((r * math.cos(a), r * math.sin(a)))
        base = [bm.verts.new((x, side * 0.045, z)) for x, z in outline]
        tip = [bm.verts.new((x, side * 0.075, z)) for x, z in outline]
        mid = bm.verts.new((0, side * 0.085, 0))
        star = [bm.faces.new((mid, tip[i], tip[(i + 1) % 10])) for i in range(10)]
        for i in range(10):
            j = (i + 1) % 10
            star.append(bm.faces.new((base[i], base[j], tip[j], tip[i])))
        s.paint(star, "emblem")
        all_faces += star
    bmesh.ops.recalc_face_normals(bm, faces=all_faces)


def coin_far(s, rng):
    """The coin as it reads from far away: the same outline, thickness and shades of gold (face,
    rim, edge) on fewer segments, with no star (a pixel or two there, drawn in the face's shade)."""
    segments = 12
    profile = [(0.0, 0.06), (0.44, 0.06), (0.6, 0.065), (0.6, -0.065), (0.44, -0.06), (0.0, -0.06)]
    colours = ["face", "rim", "edge", "rim", "face"]
    bmesh.ops.recalc_face_normals(s.bm, faces=coin_disc(s, profile, colours, segments))


SCENERY = [("PineTree", pine), ("RoundTree", broadleaf), ("Bush", bush), ("Rock", rock), ("Island", island),
           ("Grandstand", grandstand), ("House", house), ("Tower", tower)]


def main():
    kit.reset()
    palette = Palette("scenery", PALETTE, COLUMNS, "textures/scenery.png")
    mat = palette.material("Scenery")
    for k, (name, build) in enumerate(SCENERY):
        s = Shape(palette)
        build(s, random.Random(k + 1))
        s.export(name, mat, f"models/scenery/{name}.glb")
    s = Shape(palette)
    hill(s, random.Random(99))
    s.export("Hill", mat, "models/terrain/Hill.glb")
    coin_palette = Palette("coin", COIN_PALETTE, 4, "")
    s = Shape(coin_palette)
    coin(s, random.Random(7))
    s.export("Coin", coin_palette.material("Gold", roughness=0.3, metallic=0.6), "models/props/Coin.glb")
    s = Shape(coin_palette)
    coin_far(s, random.Random(7))
    s.export("CoinFar", coin_palette.material("Gold", roughness=0.3, metallic=0.6), "models/props/CoinFar.glb")


main()
