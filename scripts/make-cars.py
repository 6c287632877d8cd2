#!/usr/bin/env python3
"""Writes the five car models as prefabs from the table below.

Each model gives two prefabs:
  content/prefabs/NAME.json      the drivable car (physics, handling, gameplay components)
  content/prefabs/NAMEBody.json  its looks (Paint, Cabin and the details), shared with the show
                                 cars of vehicle selection and the end cut-scenes
and, with --scenes, the cars and drivers of the scenes: the line-up of vehicle selection (ten
cars: the five models in paint 0, then in paint 1; their ratings are kept, they are measured and
written by the car handling test), and in the gameplay scene the cars at the spawn, the driver
line-up, the walking drivers and the two end cut-scenes. Each of those is an object found by its
id and replaced; the rest of the scene file is left as it is.

The object names are kept stable for the model swap: Body (the collider), Look/Paint (the
painted body), Look/Cabin, FL/FR/RL/RR with WheelModel children, Seat, Door, Handle, SitZone.

Run: python3 scripts/make-cars.py --scenes   (then the ratings: see README, "Cars")
"""
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PREFABS = os.path.join(ROOT, "content", "prefabs")

GROUND = -0.59  # where every wheel touches at full extension, below the car's root
WHEEL_PREFAB_RADIUS = 0.34

# Handling: the CarController and Rigidbody fields of each model. Looks: the boxes of its body.
MODELS = [
    {
        "name": "Hatch", "paints": ["#d23a2a", "#f0f0f0"],
        "mass": 1100, "drive": 0,
        "car": {"maxspeed": 175, "engineTorque": 1450, "brakeTorque": 5000, "steerAngle": 36,
                "highSpeedSteerAngle": 8, "grip": 1.5, "steerGripLimit": 11, "yawStability": 6,
                "suspensionStiffness": 30, "suspensionCompression": 6.0, "suspensionRelaxation": 4.5,
                "rollInfluence": 0.1, "centerOfMass": [0, -0.25, 0.1], "downforce": 1.0, "airDrag": 0.36},
        "size": [1.7, 0.62, 3.9], "bodyY": 0.2, "wheel": 0.34, "travel": 0.25, "wheelbase": 2.5, "track": 0.75,
        "hinge": [0.85, -0.85, 0.3], "seatAt": [0.4, 0.05], "seatY": -0.62,
    },
    {
        "name": "Coupe", "paints": ["#2a64d2", "#202020"],
        "mass": 1300, "drive": 1,
        "car": {"maxspeed": 205, "engineTorque": 2080, "brakeTorque": 6500, "steerAngle": 32,
                "highSpeedSteerAngle": 7, "grip": 1.65, "steerGripLimit": 12, "yawStability": 5,
                "suspensionStiffness": 38, "suspensionCompression": 6.5, "suspensionRelaxation": 5.0,
                "rollInfluence": 0.08, "centerOfMass": [0, -0.3, 0.0], "downforce": 1.3, "airDrag": 0.32},
        "size": [1.8, 0.55, 4.3], "bodyY": 0.18, "wheel": 0.35, "travel": 0.22, "wheelbase": 2.6, "track": 0.78,
        "hinge": [0.9, -0.7, 0.25], "seatAt": [0.42, 0.25], "seatY": -0.72,
    },
    {
        "name": "Pickup", "paints": ["#3a7d3a", "#c8a050"],
        "mass": 1900, "drive": 2,
        "car": {"maxspeed": 170, "engineTorque": 2870, "brakeTorque": 8500, "steerAngle": 32,
                "highSpeedSteerAngle": 7, "grip": 1.4, "steerGripLimit": 10, "yawStability": 6,
                "suspensionStiffness": 26, "suspensionCompression": 5.5, "suspensionRelaxation": 4.0,
                "rollInfluence": 0.18, "centerOfMass": [0, -0.15, 0.1], "downforce": 0.8, "airDrag": 0.45},
        "size": [1.95, 0.7, 5.0], "bodyY": 0.35, "wheel": 0.42, "travel": 0.3, "wheelbase": 3.1, "track": 0.83,
        "hinge": [0.98, -0.75, 0.45], "seatAt": [0.42, -0.05], "seatY": -0.45,
    },
    {
        "name": "Muscle", "paints": ["#e8b020", "#8a1a1a"],
        "mass": 1650, "drive": 1,
        "car": {"maxspeed": 225, "engineTorque": 3530, "brakeTorque": 8000, "steerAngle": 29,
                "highSpeedSteerAngle": 6, "grip": 1.4, "steerGripLimit": 10.5, "yawStability": 4,
                "suspensionStiffness": 32, "suspensionCompression": 6.0, "suspensionRelaxation": 4.5,
                "rollInfluence": 0.12, "centerOfMass": [0, -0.25, 0.15], "downforce": 1.0, "airDrag": 0.36},
        "size": [1.9, 0.65, 4.7], "bodyY": 0.22, "wheel": 0.37, "travel": 0.25, "wheelbase": 2.8, "track": 0.81,
        "hinge": [0.95, -0.45, 0.3], "seatAt": [0.42, 0.45], "seatY": -0.65,
    },
    {
        "name": "Buggy", "paints": ["#ff6a00", "#20a0a0"],
        "mass": 900, "drive": 2,
        "car": {"maxspeed": 180, "engineTorque": 2570, "brakeTorque": 4500, "steerAngle": 38,
                "highSpeedSteerAngle": 9, "grip": 1.75, "steerGripLimit": 13, "yawStability": 6,
                "suspensionStiffness": 30, "suspensionCompression": 5.0, "suspensionRelaxation": 3.5,
                "rollInfluence": 0.1, "centerOfMass": [0, -0.3, -0.1], "downforce": 1.4, "airDrag": 0.4},
        "size": [1.75, 0.4, 3.5], "bodyY": 0.15, "wheel": 0.4, "travel": 0.38, "wheelbase": 2.3, "track": 0.81,
        "hinge": [0.85, -0.5, 0.25], "seatAt": [0.38, 0.25], "seatY": -0.6,
    },
]


def box(name, position, scale, colour, **extra):
    o = {"name": name, "position": position, "scale": scale,
         "components": [{"type": "MeshRenderer", "mesh": "box", "materials": [colour]}]}
    o.update(extra)
    return o


def model_file(m):
    return "models/cars/%s.glb" % m["name"]


def wheel_mounts(m):
    y = round(m["travel"] + m["wheel"] + GROUND, 3)
    half = m["wheelbase"] / 2
    t = m["track"]
    return {"FL": [-t, y, half], "FR": [t, y, half], "RL": [-t, y, -half], "RR": [t, y, -half]}


def look_height(m):
    """Where the wheel centres rest below the car's root: the model's origin goes there. The
    springs (stiffness per unit of mass) carry a quarter of the weight each: g / (4 k)."""
    mount = wheel_mounts(m)["FL"][1]
    sag = 9.81 / (4 * m["car"]["suspensionStiffness"])
    return round(mount - m["travel"] + sag, 3)


def body_prefab(m):
    """The looks: Paint, the model's body, which takes the paint in its first material slot."""
    return {"name": m["name"] + "Body", "children": [
        {"name": "Paint", "position": [0, look_height(m), 0],
         "components": [{"type": "MeshRenderer", "model": model_file(m), "node": "Body", "materials": [m["paints"][0]]}]}]}


def wheel_model(m, id_=None, position=None):
    o = {"prefab": "Wheel"}
    if id_:
        o["id"] = id_
    if position:
        o["position"] = position
    o["overrides"] = [{"path": "Tyre", "component": "MeshRenderer", "fields": {"model": model_file(m)}}]
    return o


def engine_power(m):
    """kW that hold the car at its top speed against the air and the body's damping with a quarter
    to spare, so each car reaches its limit within half a minute on the flat."""
    v = m["car"]["maxspeed"] / 3.6
    damping = -math.log(1 - 0.02)  # the Rigidbody's drag, as a rate
    resist = m["car"]["airDrag"] * v * v + damping * m["mass"] * v
    return round(1.25 * resist * v / 1000, 1)


# The car's effects. The nitro flame: a short blue-white jet going orange, carried along with
# the car (inheritVelocity) so that it stays at the exhaust at speed. The tyre smoke: one emitter
# for the four wheels, fed by TyreSmoke at the wheels that slide; it rises a little and slows.
NITRO_FLAME = {"type": "ParticleSystem", "additive": True, "emissionRate": 90, "startLifetime": 0.13,
               "startSpeed": 7, "startSize": 0.32, "endSize": 0.45, "spreadAngle": 7, "direction": [0, 0, -1],
               "startColor": [0.35, 0.55, 1, 0.75], "endColor": [1, 0.4, 0.05, 0], "inheritVelocity": 1,
               "maxParticles": 24}
TYRE_SMOKE = {"type": "ParticleSystem", "playOnAwake": False, "loop": False, "emissionRate": 0, "startLifetime": 1.4,
              "startSpeed": 0.8, "startSize": 0.5, "endSize": 3.6, "spreadAngle": 70, "gravity": -0.03, "drag": 1.2,
              "startColor": [0.72, 0.72, 0.74, 0.32], "endColor": [0.8, 0.8, 0.82, 0], "maxParticles": 64,
              "lit": True}


def car_prefab(m):
    w, h, l = m["size"]
    mounts = wheel_mounts(m)
    half_w = max(w / 2, m["track"] + 0.05)
    collider = [round(2 * half_w, 3), round(h + 0.08, 3), l]
    rear = -(l / 2 + 0.1)
    car = {"FrontLeft": "FL", "FrontRight": "FR", "RearLeft": "RL", "RearRight": "RR", "driveWheels": m["drive"]}
    car.update(m["car"])
    car["enginePower"] = engine_power(m)
    children = [
        {"name": "Body", "position": [0, m["bodyY"], 0], "components": [{"type": "BoxCollider", "size": collider}]},
        {"prefab": m["name"] + "Body", "name": "Look"},
    ]
    for key in ["FL", "FR", "RL", "RR"]:
        children.append({"id": key, "name": key, "position": mounts[key],
                         "components": [{"type": "WheelCollider", "radius": m["wheel"],
                                         "suspensionDistance": m["travel"], "wheelModel": key + "Model"}],
                         "children": [wheel_model(m, key + "Model")]})
    side = -(half_w + 0.65)
    look = look_height(m)
    hx, hy, hz = m["hinge"]
    children += [
        {"id": "sitZone", "name": "SitZone", "tag": "HandleTrigger", "active": False, "position": [side - 0.5, 0.4, 0.4],
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.6, 2.0, 1.6]}]},
        {"id": "handle", "name": "Handle", "position": [side, -0.53, 0.4], "rotation": [0, 90, 0]},
        {"id": "door", "name": "Door", "position": [-hx, round(hz + look, 3), -hy],
         "components": [{"type": "MeshRenderer", "model": model_file(m), "node": "Door", "materials": [m["paints"][0]]},
                        {"type": "MaterialFollower", "source": "Look/Paint"}]},
        {"id": "seat", "name": "Seat", "position": [-m["seatAt"][0], round(m["seatY"] + look, 3), -m["seatAt"][1]]},
        {"id": "doorOpen", "name": "DoorOpenSfx",
         "components": [{"type": "AudioSource", "playOnAwake": False, "clip": "door_open"}]},
        {"id": "doorClose", "name": "DoorCloseSfx",
         "components": [{"type": "AudioSource", "playOnAwake": False, "clip": "door_close"}]},
        {"id": "sideCam", "name": "SideCam", "active": False, "components": [{"type": "Camera", "depth": 2}]},
        {"id": "smokeL", "name": "SmokeL", "active": False, "position": [-0.6, 0, rear],
         "components": [{"type": "ParticleSystem", "startColor": [0.8, 0.8, 0.8, 0.6], "endColor": [0.8, 0.8, 0.8, 0]}]},
        {"id": "smokeR", "name": "SmokeR", "active": False, "position": [0.6, 0, rear],
         "components": [{"type": "ParticleSystem", "startColor": [0.8, 0.8, 0.8, 0.6], "endColor": [0.8, 0.8, 0.8, 0]}]},
        {"id": "nitroFx", "name": "NitroFx", "children": [
            {"name": "FlameL", "active": False, "position": [-0.4, 0.1, rear], "components": [NITRO_FLAME]},
            {"name": "FlameR", "active": False, "position": [0.4, 0.1, rear], "components": [NITRO_FLAME]}]},
        {"id": "tyreSmoke", "name": "TyreSmoke", "components": [TYRE_SMOKE]},
        {"id": "skidMarks", "name": "SkidMarks", "components": [{"type": "StripMesh"}]},
        {"id": "nitroWaves", "name": "NitroWaves", "active": False},
        {"id": "nitroSound", "name": "NitroSound",
         "components": [{"type": "AudioSource", "playOnAwake": False, "loop": True}]},
    ]
    return {
        "name": m["name"], "tag": "Player",
        "components": [
            {"type": "Rigidbody", "mass": m["mass"], "drag": 0.02, "angularDrag": 0.05},
            dict({"type": "CarController"}, **car),
            {"type": "CarUserControl"},
            {"type": "NosBoost", "nitroGroup": "nitroFx", "wavesGroup": "nitroWaves", "nitroAudioSource": "nitroSound",
             "nitroSound": "nitro"},
            {"type": "CarDetector", "Smoke": ["smokeL", "smokeR"], "SideCam": "sideCam"},
            {"type": "CarComponents", "sitZone": "sitZone", "handleTrigger": "handle", "door": "door",
             "sitPoint": "seat", "closeDoor": "doorClose", "openDoor": "doorOpen", "driving": True},
            {"type": "AIVehicle"},
            {"type": "BarrelRoller"},
            {"type": "EnforcedAntiRoll", "groundLayer": -1, "fixAutomatically": True,
             "airTimeRequiredForActivation": 0.5},
            {"type": "TyreSmoke", "smoke": "tyreSmoke"},
            {"type": "SkidMarks", "strips": "skidMarks"},
        ],
        "children": children,
    }


def show_car(m, id_, paint_id, paint, position, rotation):
    """A car to look at: its body, its door shut and four still wheels, standing on the ground
    `position` names (the root is raised so that the tyres touch it)."""
    mounts = wheel_mounts(m)
    look = look_height(m)
    hx, hy, hz = m["hinge"]
    children = [{"prefab": m["name"] + "Body", "id": paint_id + "Look", "name": "Look",
                 "overrides": [{"path": "Paint", "component": "MeshRenderer", "fields": {"materials": [paint]}}]},
                {"name": "Door", "position": [-hx, round(hz + look, 3), -hy],
                 "components": [{"type": "MeshRenderer", "model": model_file(m), "node": "Door", "materials": [paint]},
                                {"type": "MaterialFollower", "source": "Look/Paint"}]}]
    for key in ["FL", "FR", "RL", "RR"]:
        x, y, z = mounts[key]
        children.append(wheel_model(m, position=[x, look, z]))
    x, y, z = position
    o = {"id": id_, "name": m["name"], "position": [x, round(y - look + m["wheel"], 3), z]}
    if rotation:
        o["rotation"] = rotation
    o["children"] = children
    return o


def compact(value, indent=0):
    """JSON in the repository's style: small objects and lists on one line."""
    text = json.dumps(value)
    if len(text) + indent <= 110:
        return text
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        # Short fields share a line; long ones get their own.
        lines, line = [], ""
        for k, v in value.items():
            item = json.dumps(k) + ": " + compact(v, indent + 2)
            if "\n" in item or len(pad) + len(line) + len(item) + 2 > 110:
                if line:
                    lines.append(pad + line.rstrip(" ,") + ",")
                    line = ""
                if "\n" in item:
                    lines.append(pad + item + ",")
                    continue
            line += item + ", "
        if line:
            lines.append(pad + line.rstrip(" ,") + ",")
        lines[-1] = lines[-1][:-1]
        return "{\n" + "\n".join(lines) + "\n" + " " * indent + "}"
    if isinstance(value, list):
        items = [pad + compact(v, indent + 2) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    return text


# The ten selectable cars: model index, paint index, name, price in coins. The first is free.
LINE_UP = [(0, 0, "Hatch", 0), (1, 0, "Coupe", 2500), (2, 0, "Pickup", 4000), (3, 0, "Muscle", 7000),
           (4, 0, "Buggy", 10000), (0, 1, "Hatch White", 1000), (1, 1, "Coupe Black", 3500),
           (2, 1, "Pickup Sand", 5000), (3, 1, "Muscle Maroon", 8500), (4, 1, "Buggy Teal", 12000)]

# The four drivers, each a skinned model made by the Blender script (scripts/assets/).
DRIVERS = [{"name": "Driver" + letter, "model": "models/drivers/Driver%d.glb" % (i + 1)}
           for i, letter in enumerate("ABCD")]


def driver_looks(d):
    """The override that makes a Driver or DriverFigure prefab this driver."""
    return [{"component": "AnimatedSkin", "fields": {"model": d["model"]}}]


def driver_figure(d, name, position=None, rotation=None, animator=None):
    """A driver who only stands and poses (the line-up, the end cut-scenes): no body or controls.
    `animator` names the controller that poses it when it is not the walking driver's (which
    stands idle)."""
    figure = {"prefab": "DriverFigure", "name": name}
    if position is not None:
        figure["position"] = position
    if rotation is not None:
        figure["rotation"] = rotation
    figure["overrides"] = driver_looks(d)
    if animator:
        figure["overrides"].append({"component": "Animator", "fields": {"controller": animator}})
    return figure


def walking_driver(d, i):
    """The driver who walks to the car: the Driver prefab with this driver's skinned model."""
    return {"prefab": "Driver", "id": "driver" + "ABCD"[i], "name": d["name"], "active": False,
            "position": [-6, 0.02, 0.4], "rotation": [0, 90, 0], "overrides": driver_looks(d)}


def line_up():
    # The row runs towards -x, the way the line-up's next button moves the camera; the camera
    # looks along -z so that -x is on the right and the next driver stands on the side of the
    # next arrow. The drivers face it.
    children = [driver_figure(d, d["name"], [-4 * i, 0, 0], [0, 0, 0]) for i, d in enumerate(DRIVERS)]
    children += [
        # Wide and deep enough to fill the view below the horizon at either end of the row.
        {"name": "Floor", "position": [-6, -0.1, 0], "scale": [28, 0.2, 14],
         "components": [{"type": "MeshRenderer", "mesh": "box", "materials": ["#3a3f4a"]}]},
        # Far enough back that the neighbours on either side (4 m away) are seen whole, not cut
        # by the screen's edge.
        {"id": "lineUpCam", "name": "LineUpCam", "position": [0, 1.5, 9.5], "rotation": [5, 180, 0],
         "components": [{"type": "Camera", "depth": 5, "fieldOfView": 40}]},
    ]
    return {"id": "lineUp", "name": "LineUp", "position": [100, 0, 0],
            "components": [{"type": "CharacterSelection", "PrevBtn": "lineUpPrev", "NextBtn": "lineUpNext",
                            "CharCam": "lineUpCam", "CharIndex": 0, "totalCharNo": len(DRIVERS), "speed": 4}],
            "children": children}


def player_car(m):
    return {"prefab": m["name"], "id": m["name"].lower(), "active": False,
            "position": [30 + 6 * MODELS.index(m), 0.55, -40],
            "overrides": [
                {"component": "CarDetector",
                 "fields": {"wavesGroup": "waves", "SpeedTxt": "speedTxt", "coinFx": "coinFx",
                            "checkpointFx": "checkpointFx", "hitFx": "hitFx", "WoohoFx": "woohoFx"}},
                {"component": "CarUserControl", "fields": {"controls": "controlls"}},
                # Out of the car the player walks (and the car, without its controls, takes no
                # input); seated again, the player drives. The walking controls bring a pause
                # button of their own to where the heads-up display has its, which goes meanwhile.
                {"component": "AIVehicle",
                 "fields": {"onEmpty": [{"target": "controlls", "method": "SetActive", "arg": False},
                                        {"target": "hudPause", "method": "SetActive", "arg": False},
                                        {"target": "walkControls", "method": "SetActive", "arg": True}],
                            "onDriven": [{"target": "walkControls", "method": "SetActive", "arg": False},
                                         {"target": "hudPause", "method": "SetActive", "arg": True},
                                         {"target": "controlls", "method": "SetActive", "arg": True}]}},
                {"component": "BarrelRoller", "fields": {"playerCam": "rig"}}]}


# Confetti colours: each piece takes one.
CONFETTI = [[1, 0.25, 0.3, 1], [1, 0.85, 0.2, 1], [0.3, 0.85, 0.4, 1], [0.3, 0.6, 1, 1], [0.9, 0.4, 1, 1],
            [1, 1, 1, 1]]

# Degrees a second that the second cut-scene's fireworks circle its podium.
FIREWORKS_ORBIT = 30

# The two end cut-scenes: where they stand, the stage and the camera, and what else is in view.
CUT_SCENES = [
    {"id": "endCut", "name": "EndCutScene", "prefix": "cut", "position": [0, 0, -400], "driver": [-2.2, 0, 1.2],
     # The built-in cylinder is two units tall: half a unit of scale puts its top at the cars' tyres.
     "stage": {"name": "Stage", "position": [0, -0.5, 0], "scale": [30, 0.5, 30],
               "components": [{"type": "BoxCollider", "size": [1, 2, 1]},
                              {"type": "MeshRenderer", "mesh": "cylinder", "materials": ["#404858"]}]},
     "camera": {"position": [0, 2.2, -7], "rotation": [10, 0, 0], "fieldOfView": 45, "speed": 5},
     "props": [
         {"name": "Confetti", "position": [0, 4, 0],
          "components": [{"type": "ParticleSystem", "emissionRate": 40, "startColor": [1, 1, 1, 1],
                          "endColor": [1, 1, 1, 0], "startSize": 0.22, "endSize": 1, "startLifetime": 3,
                          "startSpeed": 6, "spreadAngle": 60, "gravity": 0.2, "drag": 1.2, "maxParticles": 150,
                          "palette": CONFETTI}]}]},
    # A podium under a finish arch, with fireworks either side circling it, and a slower, lower orbit.
    # The driver stands on the podium on the camera's side of the car, to its right, where the car hides
    # none of the cheering.
    {"id": "endCut2", "name": "EndCutScene2", "prefix": "cut2", "position": [250, 0, -400], "driver": [2.8, 0.02, -1.2],
     "stage": {"name": "Stage", "position": [0, -0.5, 0], "scale": [40, 1, 40],
               "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "box", "materials": ["#2d4a32"]}]},
     "camera": {"position": [4, 1.4, -6], "rotation": [4, -30, 0], "fieldOfView": 50, "speed": 3},
     "props": [
         # Its top two centimetres over the stage's (level with it, the two flickered in turn).
         box("Podium", [0, -0.03, 0], [6, 0.1, 8], "#d8d8d8"),
         box("ArchL", [-4.5, 2.5, 3], [0.4, 5, 0.4], "#c02020"),
         box("ArchR", [4.5, 2.5, 3], [0.4, 5, 0.4], "#c02020"),
         box("Banner", [0, 5.2, 3], [9.4, 0.9, 0.2], "#f0f0f0"),
         {"name": "FireworksL", "position": [-6, 3, 6],
          "components": [{"type": "RotateArounder", "target": "cut2Stage", "speed": FIREWORKS_ORBIT},
                         {"type": "ParticleSystem", "emissionRate": 60, "startColor": [0.3, 0.8, 1, 1],
                          "endColor": [0.9, 0.2, 1, 0], "additive": True}]},
         {"name": "FireworksR", "position": [6, 3, 6],
          "components": [{"type": "RotateArounder", "target": "cut2Stage", "speed": FIREWORKS_ORBIT},
                         {"type": "ParticleSystem", "emissionRate": 60, "startColor": [1, 0.9, 0.3, 1],
                          "endColor": [1, 0.3, 0.1, 0], "additive": True}]}]},
]


def cut_scene(c):
    p = c["prefix"]
    cars = []
    for m in MODELS:
        car = show_car(m, p + m["name"], p + m["name"], m["paints"][0], [0, 0, 0], None)
        car["active"] = False
        cars.append(car)
    drivers = [{"id": p + "Driver" + "ABCD"[i], "name": d["name"], "active": False, "position": c["driver"],
                # The won level's driver jumps for joy beside the car.
                "children": [driver_figure(d, "Figure", rotation=[0, 200, 0], animator="Celebrate")]}
               for i, d in enumerate(DRIVERS)]
    cam = c["camera"]
    children = [c["stage"]] + cars + drivers + [
        {"id": p + "Stage", "name": "Centre", "position": [0, 0.8, 0]},
        {"name": "EndCam", "position": cam["position"], "rotation": cam["rotation"],
         "components": [{"type": "Camera", "depth": 4, "fieldOfView": cam["fieldOfView"]},
                        {"type": "CamRotate", "vehicleRoot": p + "Stage", "cameraRotateSpeed": cam["speed"]}]},
    ] + c["props"]
    return {
        "id": c["id"], "name": c["name"], "active": False, "position": c["position"],
        "components": [
            {"type": "EndCutSceneHandler", "PlayerCharacters": [p + "Driver" + "ABCD"[i] for i in range(len(DRIVERS))],
             "PlayerCars": [{"PlayerObject": p + m["name"], "Mats": m["paints"],
                             "BodyObj": c["name"] + "/" + m["name"] + "/Look/Paint"} for m in MODELS],
             "AnimDuration": 10},
            {"type": "EnableDisableEventHandler",
             "onEnableEvent": [{"target": "GameController", "component": "_GameController", "method": "ShowInstruction"}]}],
        "children": children,
    }


def object_span(text, object_id):
    """Start and end of the JSON object whose "id" is object_id (its braces included)."""
    key = '"id": "%s"' % object_id
    at = text.find(key)
    if at < 0:
        raise SystemExit("no object with id " + object_id)
    start = text.rfind("{", 0, at)
    depth = 0
    for i in range(start, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return start, i + 1
    raise SystemExit("unbalanced braces after " + object_id)


def replace_objects(text, first_id, last_id, objects):
    """Replaces the objects from first_id to last_id (neighbours in one list) with `objects`."""
    start, _ = object_span(text, first_id)
    _, end = object_span(text, last_id)
    indent = start - text.rfind("\n", 0, start) - 1
    joined = (",\n" + " " * indent).join(compact(o, indent) for o in objects)
    return text[:start] + joined + text[end:]


def ids_in(text, candidates):
    return [c for c in candidates if '"id": "%s"' % c in text]


def write_vehicle_selection():
    path = os.path.join(ROOT, "content", "scenes", "VehicleSelection.json")
    text = open(path).read()
    old = {}
    for entry in json.loads(_players_json(text)):
        old[entry["PlayerObject"]] = entry
    cars = [show_car(MODELS[mi], "car%d" % i, "car%d" % i, MODELS[mi]["paints"][pi], [0, -0.2, 0],
                     [0, 215, 0]) for i, (mi, pi, _, _) in enumerate(LINE_UP)]
    present = ids_in(text, ["car%d" % i for i in range(10)])
    text = replace_objects(text, present[0], present[-1], cars)
    players = []
    for i, (mi, pi, name, price) in enumerate(LINE_UP):
        keep = old.get("car%d" % i, {})
        players.append('{"Name": "%s", "PlayerObject": "car%d", "Speed": %d, "Handling": %d, "Grip": %d, "Torque": %d, '
                       '"Locked": %s, "CoinsPrice": %d}' % (name, i, keep.get("Speed", 50), keep.get("Handling", 50),
                                                            keep.get("Grip", 50), keep.get("Torque", 50),
                                                            "false" if price == 0 else "true", price))
    start = text.index('"Players": [')
    end = _list_end(text, start)
    indent = start - text.rfind("\n", 0, start) - 1
    pad = "\n" + " " * (indent + 2)
    text = text[:start] + '"Players": [' + pad + ("," + pad).join(players) + "\n" + " " * indent + text[end:]
    open(path, "w").write(text)


def _list_end(text, start):
    """Index of the ] that closes the list opened after `start`."""
    depth = 0
    for i in range(text.index("[", start), len(text)):
        if text[i] == "[":
            depth += 1
        elif text[i] == "]":
            depth -= 1
            if depth == 0:
                return i
    raise SystemExit("unbalanced list")


def _players_json(text):
    start = text.index('"Players": [')
    return text[text.index("[", start): _list_end(text, start) + 1]


def write_gameplay():
    path = os.path.join(ROOT, "content", "scenes", "GamePlay.json")
    text = open(path).read()
    cars = ids_in(text, [m["name"].lower() for m in MODELS])
    text = replace_objects(text, cars[0], cars[-1], [player_car(m) for m in MODELS])
    walkers = ids_in(text, ["driver" + "ABCD"[i] for i in range(len(DRIVERS))])
    text = replace_objects(text, walkers[0], walkers[-1], [walking_driver(d, i) for i, d in enumerate(DRIVERS)])
    text = replace_objects(text, "lineUp", "lineUp", [line_up()])
    cuts = ids_in(text, [c["id"] for c in CUT_SCENES])
    text = replace_objects(text, cuts[0], cuts[-1], [cut_scene(c) for c in CUT_SCENES])
    # The lists that name them.
    start = text.index('"allPlayers": [')
    end = _list_end(text, start)
    indent = start - text.rfind("\n", 0, start) - 1
    pad = "\n" + " " * (indent + 2)
    entries = ("," + pad).join('{"PlayerObject": "%s", "Mats": %s, "BodyObj": "%s/Look/Paint"}'
                               % (m["name"].lower(), json.dumps(m["paints"]), m["name"]) for m in MODELS)
    text = text[:start] + '"allPlayers": [' + pad + entries + "\n" + " " * indent + text[end:]
    start = text.index('"Characters": [')
    end = _list_end(text, start)
    text = text[:start] + '"Characters": [' + ", ".join('"driver%s"' % "ABCD"[i] for i in range(len(DRIVERS))) + text[end:]
    text = text.replace('"EndCutObject": ["endCut"]', '"EndCutObject": [%s]' % ", ".join('"%s"' % c["id"] for c in CUT_SCENES))
    open(path, "w").write(text)


def main():
    for m in MODELS:
        with open(os.path.join(PREFABS, m["name"] + ".json"), "w") as f:
            f.write(compact(car_prefab(m)) + "\n")
        with open(os.path.join(PREFABS, m["name"] + "Body.json"), "w") as f:
            f.write(compact(body_prefab(m)) + "\n")
    print("wrote", ", ".join(m["name"] for m in MODELS))
    if "--scenes" in sys.argv:
        write_vehicle_selection()
        write_gameplay()
        print("wrote the cars and drivers of VehicleSelection and GamePlay")


if __name__ == "__main__":
    main()
