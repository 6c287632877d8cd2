# The four drivers: content/models/drivers/DriverN.glb, each a person in seven parts that the
# driver prefab poses (DriverPose): Hips, Torso (slot 0 is the outfit colour), Head, ArmL,
# ArmR, LegL, LegR. Each part's origin is its joint, so turning the part's object bends it
# there; the prefab places the joints at these heights:
#   hips 0.88 above the feet; torso from the hips up; shoulders 0.48 up the torso, 0.24 out;
#   neck 0.52 up the torso; hips 0.1 out for the legs.
#   blender -b --python scripts/assets/drivers.py
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kit  # noqa: E402

# skin, outfit, trousers, shoes, hair, hair style, build (shoulder width scale)
PEOPLE = {
    "Driver1": dict(skin="#f0c8a0", shirt="#e0a040", legs="#2e3a58", shoes="#222222", hair="#3a2614", style="short", build=1.0),
    "Driver2": dict(skin="#8d5a3c", shirt="#40a0e0", legs="#3a3a3a", shoes="#f2f2f2", hair="#111111", style="cap", build=1.08),
    "Driver3": dict(skin="#e8b48a", shirt="#d84a6a", legs="#4a3020", shoes="#5a2a1a", hair="#c8902a", style="long", build=0.92),
    "Driver4": dict(skin="#c89070", shirt="#48a050", legs="#202830", shoes="#101010", hair="#9a9a9a", style="helmet", build=1.0),
}


def person(name, p):
    kit.reset()
    kit.clear_materials()
    shirt = kit.material("Outfit", p["shirt"], roughness=0.8)
    skin = kit.material("Skin", p["skin"], roughness=0.7)
    legs = kit.material("Trousers", p["legs"], roughness=0.85)
    shoes = kit.material("Shoes", p["shoes"], roughness=0.6)
    hair = kit.material("Hair", p["hair"], roughness=0.9)
    eyes = kit.material("Eyes", "#101418", roughness=0.3)
    b = p["build"]

    # Blender axes: the person faces -Y (the game's +Z), left at +X, up +Z.
    hips = kit.join("Hips", [kit.box("Pelvis", (0.36 * b, 0.22, 0.18), (0, 0, 0.02), legs, bevel=0.03)])
    hips.location = (0, 0, 0.88)

    torso_parts = [
        kit.box("Torso", (0.38 * b, 0.22, 0.42), (0, 0, 0.3), shirt, bevel=0.05, taper=(1.12, 1.0)),
        kit.box("Belt", (0.37 * b, 0.23, 0.06), (0, 0, 0.1), legs),
        kit.cylinder("Neck", 0.05, 0.08, (0, 0, 0.53), skin, axis="Z", segments=8),
    ]
    if p["style"] == "helmet":
        torso_parts.append(kit.box("Stripe", (0.39 * b, 0.225, 0.05), (0, 0, 0.36), kit.material("Stripe", "#f2f2f2")))
    torso = kit.join("Torso", torso_parts)
    torso.location = (0, 0, 0.88)

    head_parts = [
        kit.sphere("Head", 0.125, (0, 0, 0.17), skin, scale=(0.9, 1.0, 1.1), segments=14, rings=9),
        kit.sphere("Nose", 0.025, (0, -0.125, 0.16), skin, segments=6, rings=4),
    ]
    for x in (0.045, -0.045):
        head_parts.append(kit.sphere("Eye", 0.018, (x, -0.11, 0.2), eyes, segments=6, rings=4))
    if p["style"] == "short":
        head_parts.append(kit.sphere("Hair", 0.13, (0, 0.02, 0.22), hair, scale=(0.95, 1.0, 0.75), segments=14, rings=8))
    elif p["style"] == "long":
        head_parts.append(kit.sphere("Hair", 0.135, (0, 0.02, 0.21), hair, scale=(0.98, 1.02, 0.85), segments=14, rings=8))
        head_parts.append(kit.box("Ponytail", (0.1, 0.08, 0.22), (0, 0.14, 0.08), hair, bevel=0.03))
    elif p["style"] == "cap":
        head_parts.append(kit.sphere("Cap", 0.132, (0, 0.0, 0.23), kit.material("Cap", "#c82828"), scale=(0.96, 1.0, 0.7), segments=14, rings=8))
        head_parts.append(kit.box("Peak", (0.2, 0.14, 0.02), (0, -0.14, 0.25), kit.material("Cap", "#c82828")))
    elif p["style"] == "helmet":
        head_parts.append(kit.sphere("Helmet", 0.15, (0, 0.01, 0.19), kit.material("Helmet", "#f0d020", roughness=0.2), scale=(1.0, 1.05, 1.0), segments=14, rings=9))
        head_parts.append(kit.box("Visor", (0.2, 0.04, 0.07), (0, -0.14, 0.2), kit.material("Visor", "#202a34", roughness=0.05)))
    head = kit.join("Head", head_parts)
    head.location = (0, 0, 0.88 + 0.52)

    for side, label in ((1, "L"), (-1, "R")):
        arm = kit.join("Arm" + label, [
            kit.box("Sleeve", (0.11, 0.11, 0.3), (0, 0, -0.13), shirt, bevel=0.03),
            kit.box("Forearm", (0.09, 0.09, 0.26), (0, 0, -0.4), skin, bevel=0.03),
            kit.sphere("Hand", 0.055, (0, -0.01, -0.57), skin, segments=8, rings=6),
        ])
        arm.location = (side * 0.24 * b, 0, 0.88 + 0.48)
        leg = kit.join("Leg" + label, [
            kit.box("Thigh", (0.15, 0.16, 0.44), (0, 0, -0.22), legs, bevel=0.03),
            kit.box("Shin", (0.13, 0.14, 0.38), (0, 0, -0.62), legs, bevel=0.03),
            kit.box("Shoe", (0.13, 0.26, 0.08), (0, -0.05, -0.84), shoes, bevel=0.03),
        ])
        leg.location = (side * 0.1, 0, 0.88)
    kit.export(f"models/drivers/{name}.glb")


for name, looks in PEOPLE.items():
    person(name, looks)
