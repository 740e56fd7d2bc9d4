#!/usr/bin/env python3
"""Writes scenes/liner/Ambient.json: the liner scenes' ambient life and background traffic.

The output is built, not hand-edited: change this script and run it again (python3 tools/make_ambient.py),
then tools/format_scene.py scenes. Positions are in world units: the sea surface at y = -0.05, the liner
about 3 units long at the origin heading +z; the clouds are lifted to height 4 when the scene starts.

Templates:
  AmbientLife     the object "PARTICALcontrol": the ambient manager with its clouds ("Clouds"), gulls
                  ("Animal") and their "FLY" points, and the dolphins ("SeaCre") with the points they follow.
  AmbientTraffic  the small vessels with their waypoints, the aircraft spawner and the ground "NEArea1".
  Aircraft        the aircraft the spawner copies (it removes itself after its lifetime).
A scene places one instance of each and points the references outside them at its own objects.
"""

import json
import math
import os
import random

OUT = os.path.join(os.path.dirname(__file__), "..", "scenes", "liner", "Ambient.json")
SEA = -0.05
rng = random.Random(1912)

CLOUDS = 70
GULLS = 90
FLY_POINTS = 14
DOLPHINS = 48
SEA_POINTS = 12


def r(v, n=3):
    return [round(c, n) for c in v]


def ring(rmin, rmax):
    a = rng.uniform(0, 2 * math.pi)
    d = rng.uniform(rmin, rmax)
    return math.sin(a) * d, math.cos(a) * d


ASSETS = [
    {"name": "AmbientSphere", "type": "mesh", "primitive": "sphere"},
    {"name": "AmbientBox", "type": "mesh", "primitive": "box"},
    {"name": "CloudWhite", "type": "material", "shader": "Unlit", "blend": "alpha", "color": "#FFFFFFFF"},
    {"name": "GullWhite", "type": "material", "shader": "Unlit", "color": "#F2F2EE"},
    {"name": "GullGrey", "type": "material", "shader": "Unlit", "color": "#3C3F44"},
    {"name": "DolphinGrey", "type": "material", "shader": "Standard", "color": "#3E4A55"},
    {"name": "BoatHull", "type": "material", "shader": "Standard", "color": "#2E2620"},
    {"name": "BoatCabin", "type": "material", "shader": "Standard", "color": "#D9D2C3"},
    {"name": "PlaneBody", "type": "material", "shader": "Standard", "color": "#6B6450"},
    {"name": "FlyShadow", "type": "material", "shader": "Unlit", "blend": "alpha", "color": "#00000040"},
    {"name": "PlaneFlyover", "type": "sound", "file": "assets/sounds/plane_flyover.wav"},
]


def box(name, pos, scale, material, rot=None):
    o = {"name": name, "position": r(pos, 4), "scale": r(scale, 4)}
    if rot:
        o["rotation"] = rot
    o["components"] = [{"type": "MeshRenderer", "fields": {"mesh": "AmbientBox", "materials": [material],
                                                          "castShadows": False}}]
    return o


TEMPLATES = [
    {
        "name": "Cloud", "tag": "Clouds",
        "components": [{"type": "MeshRenderer", "fields": {"mesh": "AmbientSphere", "materials": ["CloudWhite"],
                                                           "castShadows": False, "receiveShadows": False}}],
    },
    {
        # A gull: wings across x, flying along +z; the ambient manager flies it, BirdFly turns it.
        "name": "Gull", "tag": "Animal",
        "components": [{"type": "BirdFly", "fields": {"FlowOfset": 0.8}}],
        "children": [
            box("Wings", [0, 0, 0], [0.09, 0.004, 0.022], "GullWhite"),
            box("Tips", [0, 0.001, -0.004], [0.096, 0.004, 0.01], "GullGrey"),
            box("Body", [0, 0, 0.004], [0.012, 0.01, 0.04], "GullWhite"),
        ],
    },
    {"name": "FlyPoint", "tag": "FLY"},
    {
        # A dolphin: it swims just under the surface and comes up near the points it follows.
        "name": "Dolphin", "tag": "SeaCre",
        "components": [
            {"type": "FollowMotion", "fields": {"RandomAddspeed": 0.02, "FollowOfset": 0.7, "AlitOfset": 0.03,
                                                "FollowTag": "SeaPoint"}},
            {"type": "MeshRenderer", "fields": {"mesh": "AmbientBox", "materials": ["DolphinGrey"],
                                                "castShadows": False}},
        ],
        "scale": [0.014, 0.012, 0.06],
    },
    {"name": "SeaPoint", "tag": "SeaPoint"},
    {
        "name": "SmallVessel",
        "components": [{"type": "ShipFollow", "fields": {"mySpeed": 0.06, "RandomAddspeed": 0.03,
                                                         "FollowOfset": 1.5}}],
        "children": [
            box("Hull", [0, 0.01, 0], [0.07, 0.04, 0.3], "BoatHull"),
            box("Cabin", [0, 0.045, -0.03], [0.05, 0.035, 0.09], "BoatCabin"),
            box("Funnel", [0, 0.075, -0.03], [0.018, 0.04, 0.018], "BoatHull"),
        ],
    },
]

AIRCRAFT = {
    "name": "Aircraft",
    "components": [
        {"type": "PlaneController", "fields": {"s": 1.2}},
        {"type": "DestroyObjectTimer", "fields": {"DeleteTime": 200}},
    ],
    "children": [
        box("Fuselage", [0, 0, 0], [0.09, 0.09, 0.7], "PlaneBody"),
        box("Wing.Upper", [0, 0.06, 0.12], [0.9, 0.015, 0.13], "PlaneBody"),
        box("Wing.Lower", [0, -0.04, 0.12], [0.9, 0.015, 0.13], "PlaneBody"),
        box("Tail", [0, 0.05, -0.32], [0.3, 0.012, 0.08], "PlaneBody"),
        {
            "name": "Shadow", "scale": [0.9, 0.01, 0.7],
            "components": [
                {"type": "FlyShaddow", "fields": {"myTarget": "plane"}},
                {"type": "MeshRenderer", "fields": {"mesh": "AmbientBox", "materials": ["FlyShadow"],
                                                    "castShadows": False}},
            ],
        },
    ],
    "id": "plane",
}
TEMPLATES.append(AIRCRAFT)


def ambient_life():
    clouds = []
    for i in range(CLOUDS):
        x, z = ring(9, 45)
        w = rng.uniform(3, 7)
        clouds.append({"template": "Cloud", "name": f"Cloud.{i + 1}", "position": r([x, 4, z], 2),
                       "scale": r([w, rng.uniform(0.6, 1.3), w * rng.uniform(0.45, 0.8)], 2)})
    fly = []
    for i in range(FLY_POINTS):
        x, z = ring(1.5, 7.0)
        fly.append({"template": "FlyPoint", "name": f"FLY.{i + 1}", "position": r([x, rng.uniform(0.9, 1.5), z])})
    gulls = []
    for i in range(GULLS):
        x, z = ring(0.8, 7.0)
        gulls.append({"template": "Gull", "name": f"Gull.{i + 1}", "position": r([x, rng.uniform(0.7, 1.4), z]),
                      "rotation": [0, round(rng.uniform(0, 360), 1), 0]})
    sea_points = []
    for i in range(SEA_POINTS):
        x, z = ring(1.5, 8.0)
        sea_points.append({"template": "SeaPoint", "name": f"SeaPoint.{i + 1}", "position": r([x, SEA - 0.01, z])})
    dolphins = []
    for i in range(DOLPHINS):
        x, z = ring(1.5, 8.0)
        dolphins.append({"template": "Dolphin", "name": f"Dolphin.{i + 1}",
                         "position": r([x, SEA - rng.uniform(0.01, 0.05), z]),
                         "rotation": [0, round(rng.uniform(0, 360), 1), 0]})
    return {
        "name": "AmbientLife",
        "components": [{"type": "ParticalLookAt", "fields": {
            "mySpeed": 0.15, "PosChangeAmount": 4, "MaxDistanceFromPlayer": 9, "DAY": True,
            "FadeDistanceThreshold": 15}}],
        "children": [
            {"name": "Clouds.Sky", "children": clouds},
            {"name": "Gulls", "children": gulls},
            {"name": "Gull.Points", "children": fly},
            {"name": "Dolphins", "children": dolphins},
            {"name": "Dolphin.Points", "children": sea_points},
        ],
    }


def ambient_traffic():
    vessels, points = [], []
    spots = [[-12, SEA, 14], [13, SEA, 9], [10, SEA, -13], [-14, SEA, -8]]
    for i in range(3):
        starts = [r([x + rng.uniform(-2, 2), SEA, z + rng.uniform(-2, 2)], 2) for x, _, z in spots]
        rng.shuffle(starts)
        wp = f"wp{i + 1}"
        points.append({"name": f"Vessel.Waypoint.{i + 1}", "id": wp, "position": r(rng.choice(spots), 2)})
        fields = {"Target": wp}
        for k, v in zip(["V1", "V2", "V3", "V4"], spots):
            fields[k] = v
        for k, v in zip(["SP1", "SP2", "SP3", "SP4"], starts):
            fields[k] = v
        vessels.append({"template": "SmallVessel", "name": f"Small.Vessel.{i + 1}",
                        "rotation": [0, round(rng.uniform(0, 360), 1), 0],
                        "set": [{"type": "ShipFollow", "fields": fields}]})
    return {
        "name": "AmbientTraffic",
        "children": vessels + points + [
            {"name": "AIRCRAFT.SPAWNER", "components": [{"type": "ChangePos", "fields": {
                "planeTemplate": {"template": "Aircraft"}, "Soundlevel": 0.5, "playsound": ["PlaneFlyover"]}}]},
            {"name": "NEArea1", "position": [0, SEA, 0]},
        ],
    }


TEMPLATES += [ambient_life(), ambient_traffic()]

with open(OUT, "w") as f:
    json.dump({"assets": ASSETS, "templates": TEMPLATES}, f, indent=2)
    f.write("\n")
print(OUT)
