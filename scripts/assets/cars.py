# The five car models: content/models/cars/NAME.glb, each with the nodes
#   Body  - paint (material slot 0, "Paint"), glass, lights, bumpers, grille, interior
#   Door  - the driver's door, its origin on the hinge (the prefab's Door object turns it)
#   Wheel - tyre, rim and hub centred on the axle, the axle along X
# The origin is the height of the wheel centres, as in the car prefabs.
#   blender -b --python scripts/assets/cars.py
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bpy  # noqa: E402
import kit  # noqa: E402

# Side profiles as (y, z): y from the front bumper (negative) to the back, z above the axles.
CARS = {
    "Hatch": dict(
        length=3.9, width=1.7, wheelbase=2.5, track=1.5, wheel=0.34, tyre=0.22, front=-1.25,
        body=[(-1.95, -0.16), (1.9, -0.16), (1.95, 0.3), (1.88, 0.46), (-1.0, 0.48), (-1.9, 0.32)],
        glass=[(-0.95, 0.46), (1.85, 0.46), (1.75, 0.98), (-0.15, 1.02)],
        roof=[(-0.2, 1.0), (1.77, 0.96), (1.74, 1.04), (-0.15, 1.08)],
        hinge=(0.85, -0.85, 0.3), door_len=1.05, seat=(0.4, 0.05), lights="round"),
    "Coupe": dict(
        length=4.3, width=1.8, wheelbase=2.6, track=1.56, wheel=0.35, tyre=0.26, front=-1.35,
        body=[(-2.15, -0.18), (2.1, -0.18), (2.15, 0.28), (2.1, 0.42), (-0.8, 0.44), (-2.1, 0.22)],
        glass=[(-0.75, 0.42), (1.7, 0.42), (1.1, 0.86), (0.0, 0.9)],
        roof=[(-0.05, 0.88), (1.15, 0.84), (1.08, 0.92), (0.0, 0.95)],
        hinge=(0.9, -0.7, 0.25), door_len=1.25, seat=(0.42, 0.25), lights="slim", spoiler=True),
    "Muscle": dict(
        length=4.7, width=1.9, wheelbase=2.8, track=1.62, wheel=0.37, tyre=0.3, front=-1.45,
        body=[(-2.35, -0.15), (2.3, -0.15), (2.35, 0.38), (2.25, 0.52), (-0.5, 0.55), (-2.3, 0.45), (-2.35, 0.3)],
        glass=[(-0.45, 0.53), (1.6, 0.53), (1.25, 0.93), (0.15, 0.97)],
        roof=[(0.1, 0.95), (1.3, 0.91), (1.25, 1.0), (0.15, 1.03)],
        hinge=(0.95, -0.45, 0.3), door_len=1.3, seat=(0.42, 0.45), lights="twin", scoop=True, stripes=True),
    "Pickup": dict(
        length=5.0, width=1.95, wheelbase=3.1, track=1.66, wheel=0.42, tyre=0.3, front=-1.5,
        body=[(-2.5, -0.05), (2.5, -0.05), (2.5, 0.55), (-1.0, 0.62), (-2.45, 0.55), (-2.5, 0.35)],
        glass=[(-0.95, 0.6), (0.65, 0.6), (0.6, 1.2), (-0.35, 1.22)],
        roof=[(-0.4, 1.2), (0.62, 1.18), (0.62, 1.28), (-0.35, 1.3)],
        hinge=(0.98, -0.75, 0.45), door_len=1.1, seat=(0.42, -0.05), lights="square", bed=True),
    "Buggy": dict(
        length=3.5, width=1.75, wheelbase=2.3, track=1.62, wheel=0.4, tyre=0.32, front=-1.15,
        body=[(-1.75, 0.0), (1.7, 0.0), (1.75, 0.35), (0.9, 0.42), (-0.6, 0.38), (-1.7, 0.22)],
        glass=[(-0.62, 0.36), (-0.4, 0.36), (-0.25, 0.72), (-0.3, 0.72)],
        roof=None,
        hinge=(0.85, -0.5, 0.25), door_len=0.9, seat=(0.38, 0.25), lights="round", cage=True),
}

PAINT = "#c83228"  # the prefab's paint replaces it


def build(name, c):
    kit.reset()
    kit.clear_materials()
    paint = kit.material("Paint", PAINT, roughness=0.3)
    glass = kit.material("Glass", "#1c2a36", roughness=0.05, alpha=0.45)
    trim = kit.material("Trim", "#1e1f22", roughness=0.7)
    chrome = kit.material("Chrome", "#c9ced4", roughness=0.2, metallic=0.9)
    head = kit.material("Headlight", "#fff6d8", roughness=0.1, emission=(0.9, 0.85, 0.6))
    tail = kit.material("Taillight", "#c0141a", roughness=0.2, emission=(0.6, 0.02, 0.02))
    interior = kit.material("Interior", "#34302c", roughness=0.9)
    rubber = kit.material("Tyre", "#161616", roughness=0.95)
    rim = kit.material("Rim", "#b8bcc2", roughness=0.25, metallic=0.8)

    L, W = c["length"], c["width"]
    front_y, rear_y = -L / 2, L / 2
    axles = [c["front"], c["front"] + c["wheelbase"]]
    parts = []
    body = kit.prism("Body", c["body"], W, paint, bevel=0.04)
    # Wheel arches: cut out round the tyres, so the wheels sit in wells, not in the panels.
    for y in axles:
        cutter = kit.cylinder("cut", c["wheel"] + 0.06, W + 0.4, (0, y, 0), None, segments=20)
        mod = body.modifiers.new("arch", "BOOLEAN")
        mod.operation = "DIFFERENCE"
        mod.object = cutter
        bpy.context.view_layer.objects.active = body
        bpy.ops.object.modifier_apply(modifier=mod.name)
        bpy.data.objects.remove(cutter, do_unlink=True)
    parts.append(body)
    # Arch liners: dark half-rings inside the wells.
    for y in axles:
        for side in (1, -1):
            liner = kit.cylinder("liner", c["wheel"] + 0.05, 0.3, (side * (W / 2 - 0.2), y, 0.02), trim, segments=16)
            parts.append(liner)
    if c["glass"]:
        parts.append(kit.prism("Glass", c["glass"], W - 0.16, glass))
        # The cabin floor seen through the glass: dark trim, not the body's painted top.
        g0, g1 = c["glass"][0], c["glass"][1]
        parts.append(kit.box("Cockpit", (W - 0.2, g1[0] - g0[0] - 0.1, 0.02), (0, (g0[0] + g1[0]) / 2, max(g0[1], g1[1]) + 0.02), interior))
    if c["roof"]:
        parts.append(kit.prism("Roof", c["roof"], W - 0.12, paint, bevel=0.02))
    # Pillars at the glass corners keep the roof from floating.
    g = c["glass"]
    if c["roof"]:
        for (y0, z0), (y1, z1) in ((g[0], g[3]), (g[1], g[2])):
            for side in (1, -1):
                x = side * (W - 0.16) / 2
                parts.append(kit.prism("Pillar", [(y0 - 0.04, z0), (y0 + 0.06, z0), (y1 + 0.06, z1), (y1 - 0.04, z1)],
                                       0.06, paint, x=x))
    # Bumpers, grille, lights.
    parts.append(kit.box("BumperF", (W + 0.04, 0.22, 0.2), (0, front_y - 0.02, -0.1), trim, bevel=0.04))
    parts.append(kit.box("BumperR", (W + 0.04, 0.22, 0.2), (0, rear_y + 0.02, -0.1), trim, bevel=0.04))
    hood_z = c["body"][-1][1] if name != "Pickup" else 0.35
    parts.append(kit.box("Grille", (W * 0.45, 0.06, 0.16), (0, front_y - 0.01, 0.12), trim))
    for side in (1, -1):
        x = side * (W / 2 - 0.28)
        if c["lights"] == "round":
            parts.append(kit.cylinder("Head", 0.1, 0.08, (x, front_y - 0.0, 0.18), head, axis="Y", segments=12))
        elif c["lights"] == "twin":
            for dx in (-0.09, 0.09):
                parts.append(kit.cylinder("Head", 0.075, 0.08, (x + dx, front_y, 0.2), head, axis="Y", segments=12))
        else:
            h = 0.08 if c["lights"] == "slim" else 0.16
            parts.append(kit.box("Head", (0.34, 0.08, h), (x, front_y + 0.02, 0.2), head))
        parts.append(kit.box("Tail", (0.3, 0.08, 0.12), (x, rear_y + 0.0, 0.28 if name != "Pickup" else 0.4), tail))
        # Mirrors.
        if g and name != "Buggy":
            parts.append(kit.box("Mirror", (0.14, 0.08, 0.09), (side * (W / 2 + 0.05), g[0][0] + 0.15, g[0][1] + 0.08), paint))
    # Interior: two seats, a dashboard and the steering wheel before the driver (left, +X).
    sx, sy = c["seat"]
    for x in (sx, -sx):
        parts.append(kit.box("Seat", (0.46, 0.45, 0.14), (x, sy, 0.05), interior, bevel=0.03))
        parts.append(kit.box("SeatBack", (0.46, 0.12, 0.6), (x, sy + 0.28, 0.36), interior, bevel=0.03))
    parts.append(kit.box("Dash", (W - 0.3, 0.3, 0.12), (0, sy - 0.75, c["glass"][0][1] - 0.02 if c["glass"] else 0.35), interior))
    parts.append(kit.torus("Steering", 0.17, 0.025, (sx, sy - 0.5, 0.5), trim, axis="Y"))
    if c.get("spoiler"):
        parts.append(kit.box("Spoiler", (W - 0.2, 0.25, 0.04), (0, rear_y - 0.2, c["body"][3][1] + 0.18), paint))
        for x in (0.55, -0.55):
            parts.append(kit.box("SpoilerPost", (0.05, 0.08, 0.18), (x, rear_y - 0.2, c["body"][3][1] + 0.08), trim))
    if c.get("scoop"):
        parts.append(kit.box("Scoop", (0.55, 0.7, 0.12), (0, front_y + 0.95, 0.55), trim, taper=(0.8, 0.7), bevel=0.02))
    if c.get("stripes"):
        white = kit.material("Stripe", "#f2f2f2", roughness=0.3)
        for x in (0.16, -0.16):
            parts.append(kit.box("Stripe", (0.16, 1.9, 0.01), (x, front_y + 0.95, 0.555), white))
    if c.get("bed"):
        # The load bed: walls round an open box behind the cab.
        for x in (W / 2 - 0.04, -(W / 2 - 0.04)):
            parts.append(kit.box("BedSide", (0.08, 1.75, 0.36), (x, 1.6, 0.73), paint))
        parts.append(kit.box("Tailgate", (W, 0.08, 0.36), (0, rear_y - 0.04, 0.73), paint))
        parts.append(kit.box("BedFloor", (W - 0.16, 1.75, 0.04), (0, 1.6, 0.6), trim))
        parts.append(kit.box("Bullbar", (W * 0.7, 0.08, 0.08), (0, front_y - 0.12, 0.3), chrome))
        parts.append(kit.box("RoofBar", (W - 0.3, 0.06, 0.06), (0, 0.0, 1.34), trim))
    if c.get("cage"):
        # A roll cage of tubes over the open seats.
        hoops = [(-0.45, 1.05), (0.55, 1.15)]
        for y, z in hoops:
            for x in (W / 2 - 0.2, -(W / 2 - 0.2)):
                parts.append(kit.cylinder("Cage", 0.035, z - 0.3, (x, y, 0.3 + (z - 0.3) / 2), trim, axis="Z", segments=8))
            parts.append(kit.cylinder("Cage", 0.035, W - 0.4, (0, y, z), trim, axis="X", segments=8))
        for x in (W / 2 - 0.2, -(W / 2 - 0.2)):
            parts.append(kit.cylinder("Cage", 0.035, 1.0, (x, 0.05, 1.1), trim, axis="Y", segments=8))
        parts.append(kit.box("Engine", (0.8, 0.6, 0.35), (0, 1.3, 0.55), chrome, bevel=0.03))
        parts.append(kit.box("Nose", (W * 0.8, 0.5, 0.1), (0, front_y + 0.4, 0.45), trim))
    # Paint first: the prefab's paint override is slot 0.
    kit.join("Body", parts)

    # The driver's door: a slab on the left side from the hinge backwards, with its window.
    hx, hy, hz = c["hinge"]
    door_parts = [kit.box("Door", (0.06, c["door_len"], 0.5), (0.0, c["door_len"] / 2, 0.0), paint, bevel=0.015)]
    door_parts.append(kit.box("Handle", (0.03, 0.14, 0.04), (0.04, c["door_len"] - 0.2, 0.12), chrome))
    door = kit.join("Door", door_parts)
    door.location = (hx, hy, hz)

    r, t = c["wheel"], c["tyre"]
    wheel_parts = [kit.cylinder("Tyre", r, t, (0, 0, 0), rubber, segments=20)]
    wheel_parts.append(kit.cylinder("Rim", r * 0.62, t + 0.02, (0, 0, 0), rim, segments=16))
    wheel_parts.append(kit.cylinder("Hub", r * 0.18, t + 0.05, (0, 0, 0), chrome, segments=8))
    # Spokes make the turning visible.
    for i in range(5):
        a = 2 * math.pi * i / 5
        spoke = kit.box("Spoke", (t + 0.03, 0.06, r * 1.05), (0, 0, 0), trim)
        spoke.rotation_euler = (a, 0, 0)
        wheel_parts.append(spoke)
    wheel = kit.join("Wheel", wheel_parts)
    wheel.location = (0, 0, -3)  # out of the way; renderers bake the node in its own space
    kit.export(f"models/cars/{name}.glb")


for name, car in CARS.items():
    build(name, car)
