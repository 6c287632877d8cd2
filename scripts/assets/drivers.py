# The four drivers: content/models/drivers/DriverN.glb, each one skinned mesh ("Body") on an
# armature ("Rig") with the clips the driver's animator plays: Idle, Walk, Run, Airborne, and
# for boarding OpenDoor (reach for the handle), GetIn (climb in and sit down), RollDoor (pull
# the door shut), Sit (hands on the wheel), GetOut and CloseDoor, and Cheer (arms up, jumping
# for joy: the won level's cut-scene). AnimatedSkin plays the clip
# named like the animator's motion at the motion's normalised time, so a clip's length here
# only sets how finely it is keyed.
#
# Joints (Blender axes: the person faces -Y, the game's +Z, left at +X, up +Z; metres above the
# feet): hips 0.88; the spine from the hips; neck 1.40; shoulders 1.36, 0.24 out; elbows 1.08;
# hip joints 0.1 out; knees 0.45. Every part of the body follows one joint (rigid skinning:
# the figures are low-poly solids, as the cars and the scenery are). Seated, the hips drop
# 0.18 onto the car's seat point and the thighs run forward.
#   blender -b --python scripts/assets/drivers.py
import math
import os
import sys

import bpy
from mathutils import Euler, Matrix, Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kit  # noqa: E402

# skin, outfit, trousers, shoes, hair, hair style, build (shoulder width scale)
PEOPLE = {
    "Driver1": dict(skin="#f0c8a0", shirt="#e0a040", legs="#2e3a58", shoes="#222222", hair="#3a2614", style="short", build=1.0),
    "Driver2": dict(skin="#8d5a3c", shirt="#40a0e0", legs="#3a3a3a", shoes="#f2f2f2", hair="#111111", style="cap", build=1.08),
    "Driver3": dict(skin="#e8b48a", shirt="#d84a6a", legs="#4a3020", shoes="#5a2a1a", hair="#c8902a", style="long", build=0.92),
    "Driver4": dict(skin="#c89070", shirt="#48a050", legs="#202830", shoes="#101010", hair="#9a9a9a", style="helmet", build=1.0),
}

FPS = 30
SEAT_DROP = 0.18


def bones(b):
    """name: (head, tail, parent)"""
    s = 0.24 * b
    return {
        "Hips": ((0, 0, 0.88), (0, 0, 1.0), None),
        "Spine": ((0, 0, 0.88), (0, 0, 1.36), "Hips"),
        "Head": ((0, 0, 1.40), (0, 0, 1.66), "Spine"),
        "UpperArmL": ((s, 0, 1.36), (s, 0, 1.08), "Spine"),
        "ForeArmL": ((s, 0, 1.08), (s, 0, 0.79), "UpperArmL"),
        "UpperArmR": ((-s, 0, 1.36), (-s, 0, 1.08), "Spine"),
        "ForeArmR": ((-s, 0, 1.08), (-s, 0, 0.79), "UpperArmR"),
        "ThighL": ((0.1, 0, 0.88), (0.1, 0, 0.45), "Hips"),
        "ShinL": ((0.1, 0, 0.45), (0.1, 0, 0.06), "ThighL"),
        "ThighR": ((-0.1, 0, 0.88), (-0.1, 0, 0.45), "Hips"),
        "ShinR": ((-0.1, 0, 0.45), (-0.1, 0, 0.06), "ThighR"),
    }


def body_parts(p):
    """(bone, object) pairs: each part of the person and the joint it follows."""
    shirt = kit.material("Outfit", p["shirt"], roughness=0.8)
    skin = kit.material("Skin", p["skin"], roughness=0.7)
    legs = kit.material("Trousers", p["legs"], roughness=0.85)
    shoes = kit.material("Shoes", p["shoes"], roughness=0.6)
    hair = kit.material("Hair", p["hair"], roughness=0.9)
    eyes = kit.material("Eyes", "#101418", roughness=0.3)
    b = p["build"]
    parts = [
        ("Hips", kit.box("Pelvis", (0.36 * b, 0.22, 0.18), (0, 0, 0.90), legs, bevel=0.03)),
        ("Spine", kit.box("Torso", (0.38 * b, 0.22, 0.42), (0, 0, 1.18), shirt, bevel=0.05, taper=(1.12, 1.0))),
        ("Spine", kit.box("Belt", (0.37 * b, 0.23, 0.06), (0, 0, 0.98), legs)),
        ("Head", kit.cylinder("Neck", 0.05, 0.08, (0, 0, 1.41), skin, axis="Z", segments=8)),
        ("Head", kit.sphere("Head", 0.125, (0, 0, 1.57), skin, scale=(0.9, 1.0, 1.1), segments=14, rings=9)),
        ("Head", kit.sphere("Nose", 0.025, (0, -0.125, 1.56), skin, segments=6, rings=4)),
    ]
    if p["style"] == "helmet":
        parts.append(("Spine", kit.box("Stripe", (0.39 * b, 0.225, 0.05), (0, 0, 1.24), kit.material("Stripe", "#f2f2f2"))))
    for x in (0.045, -0.045):
        parts.append(("Head", kit.sphere("Eye", 0.018, (x, -0.11, 1.60), eyes, segments=6, rings=4)))
    z = 1.40
    if p["style"] == "short":
        parts.append(("Head", kit.sphere("Hair", 0.13, (0, 0.02, z + 0.22), hair, scale=(0.95, 1.0, 0.75), segments=14, rings=8)))
    elif p["style"] == "long":
        parts.append(("Head", kit.sphere("Hair", 0.135, (0, 0.02, z + 0.21), hair, scale=(0.98, 1.02, 0.85), segments=14, rings=8)))
        parts.append(("Head", kit.box("Ponytail", (0.1, 0.08, 0.22), (0, 0.14, z + 0.08), hair, bevel=0.03)))
    elif p["style"] == "cap":
        cap = kit.material("Cap", "#c82828")
        parts.append(("Head", kit.sphere("Cap", 0.132, (0, 0.0, z + 0.23), cap, scale=(0.96, 1.0, 0.7), segments=14, rings=8)))
        parts.append(("Head", kit.box("Peak", (0.2, 0.14, 0.02), (0, -0.14, z + 0.25), cap)))
    elif p["style"] == "helmet":
        parts.append(("Head", kit.sphere("Helmet", 0.15, (0, 0.01, z + 0.19), kit.material("Helmet", "#f0d020", roughness=0.2),
                                         scale=(1.0, 1.05, 1.0), segments=14, rings=9)))
        parts.append(("Head", kit.box("Visor", (0.2, 0.04, 0.07), (0, -0.14, z + 0.2), kit.material("Visor", "#202a34", roughness=0.05))))
    for side, label in ((1, "L"), (-1, "R")):
        x = side * 0.24 * b
        parts += [
            ("UpperArm" + label, kit.box("Sleeve", (0.11, 0.11, 0.3), (x, 0, 1.23), shirt, bevel=0.03)),
            ("ForeArm" + label, kit.box("Forearm", (0.09, 0.09, 0.26), (x, 0, 0.96), skin, bevel=0.03)),
            ("ForeArm" + label, kit.sphere("Hand", 0.055, (x, -0.01, 0.79), skin, segments=8, rings=6)),
            ("Thigh" + label, kit.box("Thigh", (0.15, 0.16, 0.44), (side * 0.1, 0, 0.66), legs, bevel=0.03)),
            ("Shin" + label, kit.box("Shin", (0.13, 0.14, 0.38), (side * 0.1, 0, 0.26), legs, bevel=0.03)),
            ("Shin" + label, kit.box("Shoe", (0.13, 0.26, 0.08), (side * 0.1, -0.05, 0.04), shoes, bevel=0.03)),
        ]
    return parts


# Poses: degrees per joint, about the armature's axes at rest (X: positive swings a hanging
# limb backwards and tips the spine forward; Y: the arms out from the body), and the hips' drop
# (and, crouching, how far back they go).
def pose(**joints):
    return joints


STAND = pose(UpperArmL=(0, -4, 0), UpperArmR=(0, 4, 0), ForeArmL=(-6, 0, 0), ForeArmR=(-6, 0, 0))
REACH = pose(UpperArmL=(-4, -4, 0), UpperArmR=(-70, 6, 0), ForeArmL=(-6, 0, 0), ForeArmR=(-15, 0, 0))
SEATED = pose(drop=SEAT_DROP, ThighL=(-88, 0, 0), ThighR=(-88, 0, 0), ShinL=(62, 0, 0), ShinR=(62, 0, 0),
              Spine=(-6, 0, 0), UpperArmL=(-50, -8, 0), UpperArmR=(-50, 8, 0), ForeArmL=(-22, 0, 0), ForeArmR=(-22, 0, 0))


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    out = {}
    for k in set(a) | set(b):
        if k in ("drop", "back"):
            out[k] = a.get(k, 0.0) * (1 - t) + b.get(k, 0.0) * t
            continue
        va, vb = a.get(k, (0, 0, 0)), b.get(k, (0, 0, 0))
        out[k] = tuple(x * (1 - t) + y * t for x, y in zip(va, vb))
    return out


def smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def add(p, **joints):
    out = dict(p)
    for k, v in joints.items():
        base = out.get(k, (0, 0, 0))
        out[k] = tuple(x + y for x, y in zip(base, v))
    return out


def walk(stride, arm, lean, bob):
    def at(t):
        s = math.sin(2 * math.pi * t)
        # The knee bends as the leg swings through (and not on the stance leg).
        knee_l = max(0.0, math.sin(2 * math.pi * t + 0.6)) * stride * 1.3
        knee_r = max(0.0, -math.sin(2 * math.pi * t + 0.6)) * stride * 1.3
        p = add(STAND, ThighL=(-stride * s, 0, 0), ThighR=(stride * s, 0, 0), ShinL=(knee_l, 0, 0), ShinR=(knee_r, 0, 0),
                UpperArmL=(arm * s, 0, 0), UpperArmR=(-arm * s, 0, 0), ForeArmL=(-arm * 0.6, 0, 0), ForeArmR=(-arm * 0.6, 0, 0),
                Spine=(lean, 0, 0))
        p["drop"] = bob * (1 - abs(math.cos(2 * math.pi * t)))
        return p
    return at


def crouch(degrees):
    """Knees bent by `degrees` with the feet flat where they stood: the thighs tip forward, the
    shins stay upright, the hips sink and move back by what the thighs (0.43 m) give, and the
    back leans forward to keep the balance."""
    a = math.radians(degrees)
    return dict(ThighL=(-degrees, 0, 0), ThighR=(-degrees, 0, 0), ShinL=(degrees, 0, 0), ShinR=(degrees, 0, 0),
                Spine=(0.5 * degrees, 0, 0), drop=0.43 * (1 - math.cos(a)), back=0.43 * math.sin(a))


def cheer(t):
    """One jump for joy a loop: crouch, spring up with the arms high in a V, land, stand."""
    if t < 0.2:
        legs, lift = crouch(35 * smooth(t / 0.2)), 0.0
    elif t < 0.3:
        legs, lift = crouch(35 * (1 - smooth((t - 0.2) / 0.1))), 0.0
    elif t < 0.65:
        k = (t - 0.3) / 0.35
        legs = crouch(18 * math.sin(math.pi * k))
        legs["drop"] = legs["back"] = 0.0  # in the air the legs tuck under a body that does not sink
        lift = 0.35 * math.sin(math.pi * k)
    elif t < 0.8:
        legs, lift = crouch(30 * math.sin(math.pi * (t - 0.65) / 0.15)), 0.0
    else:
        legs, lift = crouch(0), 0.0
    pump = 8 * math.cos(2 * math.pi * t)
    # Raised, an arm leans out the other way round the Y axis from a hanging one.
    p = add(pose(UpperArmL=(-166 + pump, 27, 0), UpperArmR=(-166 + pump, -27, 0), ForeArmL=(-12, 0, 0), ForeArmR=(-12, 0, 0),
                 Head=(-10, 0, 0), Spine=(-4 * math.sin(math.pi * t), 0, 0)),
            **{k: v for k, v in legs.items() if k not in ("drop", "back")})
    p["drop"] = legs["drop"] - lift
    p["back"] = legs["back"]
    return p


# clip name: (seconds, pose at the clip's normalised time t)
CLIPS = {
    "Idle": (2.0, lambda t: add(STAND, Spine=(1.5 * math.sin(2 * math.pi * t), 0, 0),
                                UpperArmL=(0, -1.5 * math.sin(2 * math.pi * t), 0), UpperArmR=(0, 1.5 * math.sin(2 * math.pi * t), 0),
                                Head=(0, 0, 4 * math.sin(2 * math.pi * t)))),
    "Walk": (1.0, walk(stride=28, arm=22, lean=3, bob=0.025)),
    "Run": (0.7, walk(stride=44, arm=38, lean=9, bob=0.05)),
    "Airborne": (0.8, lambda t: pose(ThighL=(-25, 0, 0), ThighR=(10, 0, 0), ShinL=(30, 0, 0), ShinR=(20, 0, 0),
                                     UpperArmL=(-40, -25, 0), UpperArmR=(-40, 25, 0), Spine=(4, 0, 0))),
    "OpenDoor": (1.0, lambda t: mix(STAND, REACH, smooth(t * 2))),
    "GetIn": (1.3, lambda t: mix(REACH, SEATED, smooth(t))),
    "RollDoor": (0.8, lambda t: mix(SEATED, add(SEATED, UpperArmR=(-20, 30, 0)), math.sin(math.pi * t))),
    "Sit": (1.0, lambda t: add(SEATED, UpperArmL=(2 * math.sin(2 * math.pi * t), 0, 0), UpperArmR=(-2 * math.sin(2 * math.pi * t), 0, 0))),
    "GetOut": (1.3, lambda t: mix(SEATED, REACH, smooth(t))),
    "CloseDoor": (1.0, lambda t: mix(REACH, STAND, smooth(t))),
    "Cheer": (1.2, cheer),
}


def rig(b):
    data = bpy.data.armatures.new("Rig")
    arm = bpy.data.objects.new("Rig", data)
    bpy.context.scene.collection.objects.link(arm)
    bpy.context.view_layer.objects.active = arm
    bpy.ops.object.mode_set(mode="EDIT")
    for name, (head, tail, parent) in bones(b).items():
        e = data.edit_bones.new(name)
        e.head, e.tail, e.roll = head, tail, 0
        if parent:
            e.parent = data.edit_bones[parent]
    bpy.ops.object.mode_set(mode="OBJECT")
    return arm


def key_pose(arm, p, frame):
    for pb in arm.pose.bones:
        rest = pb.bone.matrix_local.to_3x3()
        # A turn about the armature's axes at the joint, in the bone's own frame.
        rx, ry, rz = (math.radians(a) for a in p.get(pb.name, (0, 0, 0)))
        turn = Euler((rx, ry, rz), "XYZ").to_matrix()
        pb.rotation_mode = "QUATERNION"
        pb.rotation_quaternion = (rest.inverted() @ turn @ rest).to_quaternion()
        pb.keyframe_insert("rotation_quaternion", frame=frame)
        if pb.name == "Hips":
            # The hips sink by "drop" and move back (+Y, the person faces -Y) by "back".
            pb.location = rest.inverted() @ Vector((0, p.get("back", 0.0), -p.get("drop", 0.0)))
            pb.keyframe_insert("location", frame=frame)


def person(name, p):
    kit.reset()
    kit.clear_materials()
    bpy.context.scene.render.fps = FPS
    arm = rig(p["build"])
    parts = body_parts(p)
    groups = [bone for bone, _ in parts]
    counts = [len(obj.data.vertices) for _, obj in parts]
    body = kit.join("Body", [obj for _, obj in parts])
    # join keeps the vertices in the order of the objects joined: each run goes to its joint.
    at = 0
    for bone, n in zip(groups, counts):
        g = body.vertex_groups.get(bone) or body.vertex_groups.new(name=bone)
        g.add(list(range(at, at + n)), 1.0, "REPLACE")
        at += n
    body.parent = arm
    mod = body.modifiers.new("Armature", "ARMATURE")
    mod.object = arm

    arm.animation_data_create()
    for clip, (seconds, at_time) in CLIPS.items():
        action = bpy.data.actions.new(clip)
        action.use_fake_user = True
        arm.animation_data.action = action
        frames = max(2, round(seconds * FPS))
        for f in range(frames + 1):
            key_pose(arm, at_time(f / frames), f)
        track = arm.animation_data.nla_tracks.new()
        track.name = clip
        track.strips.new(clip, 0, action)
        arm.animation_data.action = None
    # The rest pose is standing: the mesh is bound as it was built.
    path = os.path.join(kit.CONTENT, f"models/drivers/{name}.glb")
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_apply=True, export_yup=True,
                              export_texcoords=True, export_normals=True, export_materials="EXPORT",
                              export_colors=False, export_cameras=False, export_lights=False,
                              export_skins=True, export_animations=True, export_nla_strips=True,
                              export_force_sampling=True, export_frame_range=False,
                              export_optimize_animation_size=True)
    print("wrote", path)


for name, looks in PEOPLE.items():
    person(name, looks)
