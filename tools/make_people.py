#!/usr/bin/env python3
"""Writes scenes/liner/People.json: the liner's passengers, their route points, doors, crowds and triggers.

The output is built, not hand-edited: change this script and run it again
(python3 tools/make_people.py). Positions are in the liner root's own frame ("Norvessa3"): x runs from
stern (-1.3) to bow (+1.3), y is up (the main deck's top at 0.123, the boat deck on the deckhouse roof at
0.2), z runs across the beam (the deckhouse walls at +-0.11, the rails at +-0.14).
"""

import json
import os
import random

DECK = 0.123
# Walkers' "MAN" colliders sit on a layer of their own that neither meets the sea nor one another, so that
# hundreds of moving triggers cost the physics step little; the liner's own triggers still meet them.
PEOPLE_LAYER = 12
SEA_LAYER = 4
BOAT = 0.2
OUT = os.path.join(os.path.dirname(__file__), "..", "scenes", "liner", "People.json")

rng = random.Random(1912)


def r3(v):
    return [round(c, 4) for c in v]


# ---- assets ------------------------------------------------------------------------------------------------

COATS = ["CoatBlack", "CoatNavy", "CoatBrown", "CoatGrey", "DressWhite", "DressRed", "DressGreen"]

ASSETS = [
    {"name": "PersonCapsule", "type": "mesh", "primitive": "capsule"},
    {"name": "PersonDress", "type": "mesh", "primitive": "cylinder"},
    {"name": "PeopleBox", "type": "mesh", "primitive": "box"},
    {"name": "CoatBlack", "type": "material", "shader": "Standard", "color": "#15151A"},
    {"name": "CoatNavy", "type": "material", "shader": "Standard", "color": "#1B2A4A"},
    {"name": "CoatBrown", "type": "material", "shader": "Standard", "color": "#4A3020"},
    {"name": "CoatGrey", "type": "material", "shader": "Standard", "color": "#55585E"},
    {"name": "DressWhite", "type": "material", "shader": "Standard", "color": "#F2EEE4"},
    {"name": "DressRed", "type": "material", "shader": "Standard", "color": "#8E1F24"},
    {"name": "DressGreen", "type": "material", "shader": "Standard", "color": "#2F5A3A"},
    {"name": "DoorPaint", "type": "material", "shader": "Standard", "color": "#5A3B22"},
    {"name": "TriggerMarker", "type": "material", "shader": "Unlit", "color": "#FF00FF"},
    {"name": "PassengerMotion", "type": "animator", "defaultState": "Walk",
     "parameters": [{"name": "StatusMode", "type": "int"}],
     "states": [{"name": "Walk"}, {"name": "Stand"}],
     "transitions": [
         {"from": "Walk", "to": "Stand", "conditions": [{"parameter": "StatusMode", "mode": "less", "threshold": 1}]},
         {"from": "Stand", "to": "Walk", "conditions": [{"parameter": "StatusMode", "mode": "greater", "threshold": 0}]}]},
    {"name": "DoorSwing", "type": "animator", "defaultState": "Shut",
     "parameters": [{"name": "OPEN", "type": "bool"}],
     "states": [
         {"name": "Shut", "clip": {"length": 0.8, "curves": [
             {"path": "Panel", "property": "localEulerAngles.y", "keys": [[0, 100], [0.8, 0]]}]}},
         {"name": "Opened", "clip": {"length": 0.8, "curves": [
             {"path": "Panel", "property": "localEulerAngles.y", "keys": [[0, 0], [0.8, 100]]}]}}],
     "transitions": [
         {"from": "Shut", "to": "Opened", "conditions": [{"parameter": "OPEN", "mode": "if"}]},
         {"from": "Opened", "to": "Shut", "conditions": [{"parameter": "OPEN", "mode": "ifNot"}]}]},
]

# ---- templates ---------------------------------------------------------------------------------------------

PASSENGER = {
    "name": "Passenger", "id": "man",
    "components": [
        {"type": "PassangerMove", "fields": {
            "moveSpeed": 0.004, "maxSpeed": 0.015, "animator": "man", "waitAtWaypoint5": 120,
            "ragdollTemplate": {"template": "Ragdoll"}}},
        {"type": "Animator", "fields": {"controller": "PassengerMotion"}}],
    "children": [
        # One renderer and no head: every component of a walker costs a little each frame, and at a few
        # pixels tall a figure reads by its coat alone.
        {"name": "Body", "id": "body", "position": [0, 0.009, 0], "scale": [0.0055, 0.009, 0.0045],
         "components": [
             {"type": "SkinnedMeshRenderer", "fields": {
                 "sharedMesh": "PersonCapsule", "materials": ["CoatBlack"], "castShadows": False,
                 "bones": [{"ref": "hips"}, {"ref": "spine"}, {"ref": "head"}]}}]},
        {"name": "Armature", "position": [0, 0.009, 0], "tag": "MAN", "layer": PEOPLE_LAYER, "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [0.006, 0.018, 0.006]}},
            {"type": "MANcontrol"}],
         "children": [
            {"name": "Hips", "id": "hips", "children": [{"name": "Spine", "id": "spine", "position": [0, 0.004, 0],
             "children": [{"name": "HeadBone", "id": "head", "position": [0, 0.005, 0]}]}]}]}]}

# A fallen figure where its walker stood. It stays put (kinematic): a falling body resting on the liner would
# press the liner's free-floating body down over the minutes of a run.
RAGDOLL = {
    "name": "Ragdoll",
    "components": [
        {"type": "Rigidbody", "fields": {"mass": 0.07, "isKinematic": True, "useGravity": False}},
        {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 0.004, "center": [0, 0.003, 0]}}],
    "children": [
        {"name": "Body", "position": [0, 0.003, 0], "rotation": [90, 0, 0], "scale": [0.0055, 0.0075, 0.0042],
         "components": [{"type": "SkinnedMeshRenderer", "fields": {
             "sharedMesh": "PersonCapsule", "materials": ["CoatGrey"], "castShadows": False}}]},
        {"name": "Armature", "children": [
            {"name": "Hips", "children": [{"name": "Spine", "children": [{"name": "HeadBone"}]}]}]}]}

DOOR = {
    "name": "DeckDoor", "tag": "Doors",
    "children": [
        {"name": "Door.Control", "tag": "Open", "components": [
            {"type": "Animator", "fields": {"controller": "DoorSwing"}},
            {"type": "DoorControl", "fields": {"closeDelay": 20}}],
         "children": [
             {"name": "Panel", "children": [
                 {"name": "Leaf", "position": [0.004, 0.007, 0], "scale": [0.008, 0.014, 0.001], "components": [
                     {"type": "MeshRenderer", "fields": {"mesh": "PeopleBox", "materials": ["DoorPaint"]}}]}]}]}]}

# ---- the route network ------------------------------------------------------------------------------------

doors = []    # (name, position, rotation)
gathers = []  # (name, position)

for i, x in enumerate([-0.75, -0.55, -0.35, -0.15, 0.05, 0.25, 0.45, 0.65]):
    doors.append(("Door.Port.%d" % (i + 1), [x, DECK, -0.111], [0, 180, 0]))
    doors.append(("Door.Starboard.%d" % (i + 1), [x, DECK, 0.111], [0, 0, 0]))
for i, x in enumerate([-0.7, -0.35, 0.0, 0.35]):
    doors.append(("Hatch.Boat.%d" % (i + 1), [x, BOAT, 0.0], [0, 90, 0]))
for i, z in enumerate([-0.05, 0.05]):
    doors.append(("Door.Fore.%d" % (i + 1), [0.752, DECK, z], [0, 90, 0]))
    doors.append(("Door.Aft.%d" % (i + 1), [-0.852, DECK, z], [0, -90, 0]))

for i, x in enumerate([-0.65, -0.45, -0.25, -0.05, 0.15, 0.35, 0.55]):
    gathers.append(("Gather.Port.%d" % (i + 1), [x, DECK, -0.127]))
    gathers.append(("Gather.Starboard.%d" % (i + 1), [x, DECK, 0.127]))
for i, x in enumerate([-0.7, -0.35, 0.0, 0.35]):
    gathers.append(("Gather.Boat.Port.%d" % (i + 1), [x + 0.08, BOAT, -0.07]))
    gathers.append(("Gather.Boat.Starboard.%d" % (i + 1), [x + 0.08, BOAT, 0.07]))
for i, p in enumerate([[0.95, 0], [1.1, -0.06], [1.1, 0.06]]):
    gathers.append(("Gather.Fore.%d" % (i + 1), [p[0], DECK, p[1]]))
for i, p in enumerate([[-1.0, 0], [-1.12, -0.06], [-1.12, 0.06]]):
    gathers.append(("Gather.Aft.%d" % (i + 1), [p[0], DECK, p[1]]))

# Lanes where walkers stroll: (name, y, x range, z range).
LANES = {
    "promenade.port": (DECK, (-0.8, 0.7), (-0.135, -0.116)),
    "promenade.starboard": (DECK, (-0.8, 0.7), (0.116, 0.135)),
    "boat": (BOAT, (-0.8, 0.6), (-0.1, 0.1)),
    "fore": (DECK, (0.8, 1.22), (-0.11, 0.11)),
    "aft": (DECK, (-1.22, -0.9), (-0.11, 0.11)),
}
FUNNELS = [0.52, 0.17, -0.18, -0.53]


def clear_of_funnels(p):
    if abs(p[1] - BOAT) > 1e-6:
        return True
    return all((p[0] - fx) ** 2 + p[2] ** 2 > 0.045 ** 2 for fx in FUNNELS) and not (0.64 < p[0] < 0.8)


def spot(lane, x_range=None):
    y, xr, zr = LANES[lane]
    xr = x_range or xr
    while True:
        p = [rng.uniform(*xr), y, rng.uniform(*zr)]
        if clear_of_funnels(p):
            return p


def stroll(lane, start, legs):
    """Points walked from `start` along the lane, each leg 0.04 to 0.12 long, turning back at the ends."""
    y, xr, zr = LANES[lane]
    points = []
    x, z = start[0], start[2]
    direction = rng.choice([-1, 1])
    for _ in range(legs):
        for _try in range(20):
            nx = x + direction * rng.uniform(0.04, 0.12)
            nz = min(max(z + rng.uniform(-0.03, 0.03), zr[0]), zr[1])
            if xr[0] <= nx <= xr[1] and clear_of_funnels([nx, y, nz]):
                break
            direction = -direction
        else:
            nx, nz = x, z
        x, z = nx, nz
        points.append([x, y, z])
    return points


def walker(name, lane, at, points, fields, kind, pick_skin=False):
    """A passenger instance at `at` with private points named as the fields that hold them."""
    coat = rng.choice(COATS)
    female = coat.startswith("Dress")
    fields = dict(fields)
    children = []
    for slot, p in points:
        children.append({"name": slot, "position": r3([p[i] - at[i] for i in range(3)])})
        fields[slot] = {"ref": name, "path": slot}
    # No rotation here: the private points are children placed by their offsets in the deck's own axes.
    body = {"materials": [coat]}
    if female and not pick_skin:
        body["sharedMesh"] = "PersonDress"
    inst = {"template": "Passenger", "name": name, "id": name, "position": r3(at),
            "children": children,
            "set": [{"type": "PassangerMove", "fields": fields},
                    {"path": "Body", "type": "SkinnedMeshRenderer", "fields": body}]}
    if pick_skin:
        # Crowd figures draw their body mesh when they first appear.
        inst["set"].append({"path": "Body", "components": [{"type": "RandomSkin", "fields": {
            "skinMeshes": ["PersonCapsule"], "skinMeshesFM": ["PersonDress"], "FemaleEnabled": female}}]})
    return inst


def stroller(name, lane, wait, x_range=None, random_start=True):
    at = spot(lane, x_range)
    pts = stroll(lane, at, 4)
    slots = list(zip(["waypoint3", "waypoint4", "waypoint5", "waypoint6"], [at] + pts[:3]))
    return walker(name, lane, at, slots, {"waitAtWaypoint5": round(wait, 1), "startAtRandomWaypoint": random_start},
                  "stroller", pick_skin=not random_start)


def stander(name, lane, ragdoll):
    at = spot(lane)
    y, xr, zr = LANES[lane]
    rail = [at[0] + rng.uniform(-0.04, 0.04), y, zr[1] if at[2] > 0 else zr[0]]
    if lane in ("fore", "aft"):
        rail = [at[0], y, 0.128 if at[2] > 0 else -0.128]
    if not clear_of_funnels(rail):
        rail = at
    slots = [("waypoint3", at), ("waypoint10", rail)]
    return walker(name, lane, at, slots, {"endAtWaypoint10": True, "startAtRandomWaypoint": True,
                                          "waitAtWaypoint5": 0}, "stander")


def leaver(name, lane, x_range):
    at = spot(lane, x_range)
    pts = stroll(lane, at, 3)
    slots = list(zip(["waypoint3", "waypoint4", "waypoint6"], [at] + pts[:2]))
    return walker(name, lane, at, slots, {"waitAtWaypoint5": 0, "useRagdoll": rng.random() < 0.2}, "leaver")


LANE_MIX = ["promenade.port", "promenade.starboard", "promenade.port", "promenade.starboard", "boat", "boat",
            "fore", "aft"]

# Strollers on deck from the start: they wander, wait once (one to eight minutes), then go in.
strollers = [stroller("Stroller.%03d" % (i + 1), LANE_MIX[i % len(LANE_MIX)], rng.uniform(60, 480))
             for i in range(240)]
# People at the rails: they walk to a spot and stay there.
standers = [stander("Rail.%03d" % (i + 1), LANE_MIX[i % len(LANE_MIX)], i % 8 == 0) for i in range(60)]
# Two crowds that come out of the doors one by one in the first minute.
crowd_promenade = [stroller("Crowd.Promenade.%02d" % (i + 1), ["promenade.port", "promenade.starboard"][i % 2],
                            rng.uniform(120, 450), random_start=False) for i in range(30)]
crowd_decks = [stroller("Crowd.Decks.%02d" % (i + 1), ["fore", "aft", "boat"][i % 3], rng.uniform(120, 450),
                        random_start=False) for i in range(30)]

# Crowd triggers on the hull, reached by the sea as the bow goes down, each releasing two groups that
# hurry to the nearest door; (name, trigger position, lane of its groups, x range of its groups).
TRIGGERS = [
    ("CROUD.TRIGGER.Bow", [1.2, 0.0, 0.145], "fore", None),
    ("CROUD.TRIGGER.Fore", [0.6, 0.04, -0.145], "boat", (-0.2, 0.6)),
    ("CROUD.TRIGGER.Midships", [0.0, 0.06, 0.145], "promenade.starboard", (-0.8, -0.2)),
    ("CROUD.TRIGGER.Aft", [-0.3, 0.06, -0.145], "aft", None),
]


def trigger_groups(tname, lane, x_range):
    groups = []
    for g in range(2):
        members = [leaver("%s.%d.Walker.%02d" % (tname, g + 1, i + 1), lane, x_range) for i in range(10)]
        groups.append({"name": "CROWD.GROUP.%s.%d" % (tname.split(".")[-1], g + 1), "id": "%s.g%d" % (tname, g),
                       "children": members})
    return groups


trigger_objects = []
group_objects = []
for tname, pos, lane, xr in TRIGGERS:
    groups = trigger_groups(tname, lane, xr)
    group_objects += groups
    trigger_objects.append({
        "name": tname, "position": r3(pos), "scale": [0.03, 0.02, 0.01],
        "components": [
            {"type": "MeshRenderer", "fields": {"mesh": "PeopleBox", "materials": ["TriggerMarker"]}},
            {"type": "BoxCollider", "fields": {"isTrigger": True}},
            {"type": "CROUDTriggers", "fields": {
                "CROWDS": [g["id"] for g in groups], "minDeployDelay": 5, "maxDeployDelay": 25,
                "Soundlevel": 0.4, "AutoFindOrigin": True}}]})


# ---- crowd agents ------------------------------------------------------------------------------------------

# A simple figure that walks one fixed path out of a door and stands at its end. Its path lies under the
# liner's people folder, so it rides with the deck.
CROWD_FIGURE = {
    "name": "CrowdFigure",
    "components": [{"type": "CrowdAgent", "fields": {"speed": 0.009}}],
    "children": [
        {"name": "Body", "position": [0, 0.009, 0], "scale": [0.0055, 0.009, 0.0045], "components": [
            {"type": "SkinnedMeshRenderer", "fields": {
                "sharedMesh": "PersonCapsule", "materials": ["CoatBlack"], "castShadows": False}}]},
        {"name": "Armature", "position": [0, 0.009, 0], "tag": "MAN", "layer": PEOPLE_LAYER, "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [0.006, 0.018, 0.006]}},
            {"type": "MANcontrol"}]}]}


def agent_path(name, points):
    """A path object at the folder's origin with its points as children, in the liner root's frame."""
    pid = name + ".path"
    children = [{"name": "P%d" % (i + 1), "id": "%s.p%d" % (pid, i + 1), "position": r3(p)}
                for i, p in enumerate(points)]
    return pid, {"name": name, "id": pid, "children": children, "components": [
        {"type": "AgentPath", "fields": {"waypoints": [c["id"] for c in children], "resolution": 60}}]}


def agent(name, pid, start):
    coat = rng.choice(COATS)
    body = {"materials": [coat]}
    if coat.startswith("Dress"):
        body["sharedMesh"] = "PersonDress"
    return {"template": "CrowdFigure", "name": name, "id": name, "position": r3(start),
            "set": [{"type": "CrowdAgent", "fields": {"path": {"ref": pid}, "speed": round(rng.uniform(0.007, 0.011), 4)}},
                    {"path": "Body", "type": "SkinnedMeshRenderer", "fields": body}]}


def agent_crowd(group, door_names, lane, count, out_z=None):
    """`count` agents, each from one of `door_names` out onto `lane` and a few legs along it."""
    by_name = {n: p for n, p, _ in doors}
    paths, members = [], []
    for i in range(count):
        door = by_name[door_names[i % len(door_names)]]
        if out_z is not None:
            step_out = [door[0] + rng.uniform(-0.01, 0.01), DECK, out_z * rng.uniform(0.92, 1.0)]
        else:
            step_out = [door[0] + (0.05 if door[0] > 0 else -0.05), DECK, door[2] + rng.uniform(-0.02, 0.02)]
        points = [list(door), step_out] + stroll(lane, step_out, 3)
        name = "%s.Agent.%02d" % (group, i + 1)
        pid, path = agent_path(name + ".Path", points)
        paths.append(path)
        members.append(agent(name, pid, door))
    return paths, members


agent_paths = []
agent_groups = []
for group, names, lane, count, out_z, first in [
        ("Port", ["Door.Port.%d" % (i + 1) for i in range(8)], "promenade.port", 12, -0.125, 6),
        ("Starboard", ["Door.Starboard.%d" % (i + 1) for i in range(8)], "promenade.starboard", 12, 0.125, 8),
        ("Fore", ["Door.Fore.1", "Door.Fore.2"], "fore", 8, None, 10),
        ("Aft", ["Door.Aft.1", "Door.Aft.2"], "aft", 8, None, 12)]:
    paths, members = agent_crowd(group, names, lane, count, out_z)
    agent_paths += paths
    agent_groups.append((group, members, first))


def crowd(name, members, fields):
    return {"name": name, "components": [{"type": "CROWDcontrols", "fields": dict(
        fields, Passengers=[m["id"] for m in members])}], "children": members}


route_points = []
for name, p, rot in doors:
    route_points.append({"template": "DeckDoor", "name": name, "position": r3(p), "rotation": rot})
for name, p in gathers:
    route_points.append({"name": name, "tag": "gather", "position": r3(p)})

# A lifeboat station on the boat deck: walkers who reach its gathering point stop there and stay with it.
STATION = [-0.62, BOAT, 0.07]
holder = [
    {"name": "PEOPLE HOLDER.Boat", "position": STATION},
    # A body of its own: colliders of one body (the liner's) never report contacts with each other.
    {"name": "PEOPLE HOLDER.Trigger", "position": [STATION[0], BOAT + 0.009, STATION[2]], "components": [
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [0.02, 0.018, 0.02]}},
        {"type": "TriggerParent", "fields": {"PeopleHolder": {"ref": "holder"}}}]},
]
holder[0]["id"] = "holder"

LINER_PEOPLE = {
    "name": "LinerPeople",
    "children": [
        {"name": "CHATTERpoints", "position": [0, 0.16, 0]},
        {"name": "PEOPLE.PHYSICS", "components": [
            {"type": "PhysicsSettings", "fields": {"ignoreLayerPairs": [PEOPLE_LAYER, SEA_LAYER, PEOPLE_LAYER, PEOPLE_LAYER]}}]},
        {"name": "ROUTE.POINTS", "children": route_points},
        {"name": "PEOPLE.HOLDERS", "children": holder},
        {"name": "CROUD.TRIGGERS", "children": trigger_objects},
    ] + strollers + standers + [
        crowd("CROWD.Promenade", crowd_promenade, {"FirstDelay": 2, "minDelay": 0.5, "maxDelay": 0.8}),
        crowd("CROWD.Decks", crowd_decks, {"FirstDelay": 4, "minDelay": 0.5, "maxDelay": 0.8, "Clone": True}),
    ] + group_objects + [{"name": "AGENT.PATHS", "children": agent_paths}] + [
        crowd("CROWD.Agents." + group, members, {"FirstDelay": first, "minDelay": 0.4, "maxDelay": 0.9})
        for group, members, first in agent_groups]}

scene = {"assets": ASSETS, "templates": [PASSENGER, RAGDOLL, DOOR, CROWD_FIGURE, LINER_PEOPLE]}


def dump(obj, indent=0):
    """JSON with one object per line where an object holds a long list of children, so diffs stay readable."""
    pad = " " * indent
    one = lambda v: json.dumps(v, separators=(", ", ": "))
    if isinstance(obj, dict) and (indent == 0 or len(obj.get("children", [])) > 3):
        items = []
        for k, v in obj.items():
            if isinstance(v, list) and (k in ("assets", "templates", "children")):
                body = ",\n".join(dump(e, indent + 4) for e in v)
                items.append(pad + "  " + json.dumps(k) + ": [\n" + body + "\n" + pad + "  ]")
            else:
                items.append(pad + "  " + json.dumps(k) + ": " + one(v))
        return pad + "{\n" + ",\n".join(items) + "\n" + pad + "}"
    return pad + one(obj)


with open(OUT, "w") as f:
    f.write(dump(scene) + "\n")
print("wrote", os.path.normpath(OUT), "with", len(strollers) + len(standers) + len(crowd_promenade) +
      len(crowd_decks) + sum(len(g["children"]) for g in group_objects), "passengers and",
      sum(len(m) for _, m, _ in agent_groups), "crowd agents")
