#!/usr/bin/env python3
"""Writes assets/levels/gym.json: the gym's layout, its purchase spots and the order they are offered in.

The level is data; this script is where its design lives, so a change of layout or prices is one edit
here and one run:  python3 tools/levels/make_gym.py
"""
import json
import os

HALL = (26, 22)          # the main hall, x by z, centred on the origin; the entrance is at -z
EAST = (12, 22)          # the east room, bought as a whole, beside the hall at +x
WEST = (12, 22)          # the west room, at -x
LABEL = {"WeightBar_Bench": 1, "Shower": 2, "Tredmil": 3, "DumbelBench": 7, "PullUp": 8,
         "Bicycle": 9, "BackMachine": 10}

objects = []
order = []      # (spot path, [prerequisite spot paths])
# The price of each spot in the order the gym grows: small steps while income is small, so there is
# always something within reach, and a curve that rises with the income the gym has grown to.
PRICES = iter([min(560, int(round(10 * 1.19 ** i / 5.0)) * 5) for i in range(60)])


def obj(**o):
    objects.append(o)
    return o


def machine(name, kind, x, z, owned=False):
    """A machine on the floor; a purchase spot builds it unless it is there from the start."""
    yaw = 180 if kind != "Shower" else 0
    m = {"name": name, "prefab": kind, "position": [x, 0, z], "rotation": [0, yaw, 0],
         # Wear: a machine lasts a few trainings before it needs a repair, a shower a few stays.
         "components": {("Shower" if kind == "Shower" else "WeightBarBench"):
                        {"m_MinUsableObject": 3 if kind == "Shower" else 5, "m_MaxUsableObject": 6 if kind == "Shower" else 9}}}
    if owned:
        obj(**m)
        return None
    m["active"] = False
    obj(**m)
    return name


def spot(name, cost, builds, label, x, z, after=(), shower=False, extra=None, worker=None):
    fields = {"m_PurchareCost": cost, "m_LabenEnum": label, "m_LabelManager": "Gym/PriceLabels"}
    if builds:
        fields["m_UnlockObject"] = "Gym/" + builds
    if shower:
        fields["m_IsShowers"] = True
    if worker:
        fields["m_Worker"] = "Gym/" + worker
    if extra:
        fields.update(extra)
    obj(name=name, prefab="HireSpot" if worker else "PurchaseSpot", position=[x, 0, z], saveId="spot." + name,
        components={"PurchareArea": fields})
    order.append(("Gym/" + name, ["Gym/" + a for a in after]))
    return name


def buy(kind, name, cost, x, z, after=()):
    machine(name, kind, x, z)
    return spot(name + "Spot", cost, name, LABEL[kind], x, z - 1.8, after=[a for a in after], shower=kind == "Shower")


# ---- the building and the systems every game needs ----
hw, hd = HALL[0] / 2, HALL[1] / 2
obj(name="Hall", prefab="GymHall", components={"WalkableFloor": {
    "m_Size": list(HALL), "m_SideWalls": False,
    # The entrance path, and the two rooms (walkable only once their wall has sunk).
    "m_Extra": [[0, -hd - 2.5, 4, 5], [hw + EAST[0] / 2, 0, EAST[0], EAST[1]], [-hw - WEST[0] / 2, 0, WEST[0], WEST[1]]]}})
for name, prefab in [("Systems", "VisitSystems"), ("Labels", "LabelManager"), ("PriceLabels", "PriceLabels"),
                     ("MoneyPool", "MoneyPool"), ("MoneyHud", "MoneyHud"), ("CameraHolder", "CameraHolder"),
                     ("CameraTransition", "CameraTransition"), ("UnlockCount", "UnlockCount"),
                     ("ControlHint", "ControlHint"), ("RewardManager", "RewardManager"), ("RewardPanel", "RewardPanel")]:
    obj(name=name, prefab=prefab)
obj(name="Spawner", prefab="CustomerSpawner", position=[0, 0, -hd - 4])
obj(name="Door", prefab="EntranceDoor", position=[0, 0, -hd])
obj(name="Reception", prefab="ReceptionDesk", position=[-6, 0, -3], rotation=[0, 180, 0])
obj(name="Tv", prefab="TvPanel", position=[-9, 0, hd - 0.4])
for i, (x, z) in enumerate([(4, -6), (-10, 2), (10, 2)]):
    obj(name="BagSpot%d" % i, prefab="RewardSpawnPoint", position=[x, 0, z])

# The walls between the hall and its rooms sink when the room is bought.
for side, x in (("East", hw + 0.2), ("West", -hw - 0.2)):
    for i in range(4):
        z = -hd + 2.75 + i * 5.5
        obj(name="%sWall%d" % (side, i), prefab="SinkingWall", position=[x, 0, z], rotation=[0, 90, 0])
for side, x in (("East", hw + EAST[0] + 0.2), ("West", -hw - WEST[0] - 0.2)):
    pass  # the far walls of the rooms are the lawn's edge

# ---- what the gym has on the first day ----
machine("BenchPress", "WeightBar_Bench", -9, 7, owned=True)
machine("Shower1", "Shower", 11, -6, owned=True)

# ---- the main hall, in the order it grows ----
first = buy("Tredmil", "Treadmill1", next(PRICES), -5, 7)
buy("DumbelBench", "Dumbbell1", next(PRICES), -1, 7, after=[first])
buy("Bicycle", "Bicycle1", next(PRICES), 3, 7, after=[first])
buy("Shower", "Shower2", next(PRICES), 11, -1, after=["Dumbbell1Spot"])
buy("PullUp", "PullUp1", next(PRICES), 7, 7, after=["Bicycle1Spot"])
buy("BackMachine", "Back1", next(PRICES), -9, 1.5, after=["Dumbbell1Spot", "Bicycle1Spot"])
buy("Tredmil", "Treadmill2", next(PRICES), -5, 1.5, after=["PullUp1Spot"])
buy("WeightBar_Bench", "Bench2", next(PRICES), -1, 1.5, after=["Back1Spot"])
buy("Bicycle", "Bicycle2", next(PRICES), 3, 1.5, after=["Treadmill2Spot"])
buy("Shower", "Shower3", next(PRICES), 11, 4, after=["Shower2Spot", "Bench2Spot"])

# ---- the two rooms: each is bought as a whole (its wall sinks), then filled machine by machine ----
ROOM_KINDS = ["Tredmil", "DumbelBench", "PullUp", "BackMachine", "Bicycle", "WeightBar_Bench"]


def room(side, sign, size, after):
    floor = side + "Floor"
    cx = sign * (hw + size[0] / 2)
    obj(name=floor, prefab="RoomFloor", position=[cx, 0, 0], scale=[size[0] / 8, 1, size[1] / 8])
    door = spot(side + "RoomSpot", next(PRICES), floor, 0, sign * (hw - 2), -6, after=after,
                extra={"m_DisableWallTargets": ["Gym/%sWall%d" % (side, i) for i in range(4)]})
    previous = door
    k = 0
    for row, z in enumerate([8, 4, 0, -4]):
        for col in range(4):
            x = sign * (hw + 1.8 + col * 2.9)
            kind = ROOM_KINDS[k % len(ROOM_KINDS)]
            previous = buy(kind, "%s%s%d" % (side, kind, k), next(PRICES), x, z, after=[previous])
            k += 1
        if row == 1:
            previous = buy("Shower", side + "Shower1", next(PRICES), sign * (hw + size[0] - 1.5), -8.5, after=[previous])
    return buy("Shower", side + "Shower2", next(PRICES), sign * (hw + 5), -8.5, after=[previous])


last_east = room("East", 1, EAST, ["Bicycle2Spot", "Shower3Spot"])
room("West", -1, WEST, [last_east])

# ---- the office, where the staff are hired and trained, and the staff themselves ----
obj(name="Office", prefab="OfficeFloor", position=[8, 0, -8], scale=[5, 1, 4])
obj(name="UpgradeZone", prefab="GymUpgradeZone", position=[8, 0, -8])
obj(name="Receptionist", prefab="Receptionist", position=[-8.5, 0, -1])
obj(name="Trainer", prefab="Trainer", position=[0, 0, 3.5])
obj(name="Plumber", prefab="Plumber", position=[5, 0, -8])
obj(name="UpgradePanel", prefab="UpgradePanel", components={
    "Window/Holder/%sRow:WorkerUpgrade" % w: {"m_IWorker": "Gym/" + w} for w in ("Receptionist", "Trainer", "Plumber")})

obj(name="Progression", prefab="GameProgressionManager", components={"GameProgressionManager": {
    "m_UnlockPurchareAreas": [s for s, _ in order], "m_NeedToBeUnlocked": [p for _, p in order]}})
obj(name="Player", prefab="Player", position=[0, 0, -1.5], saveId="Player")
obj(name="MainCamera", prefab="MainCamera")

level = {"name": "Gym", "objects": objects}
here = os.path.dirname(os.path.abspath(__file__))
path = os.path.join(here, "..", "..", "assets", "levels", "gym.json")
with open(path, "w") as f:
    json.dump(level, f, indent=1)
    f.write("\n")
print("wrote %s: %d objects, %d purchase spots, %d coins in all" % (
    os.path.normpath(path), len(objects), len(order),
    sum(o["components"]["PurchareArea"]["m_PurchareCost"] for o in objects if o.get("prefab") in ("PurchaseSpot", "HireSpot"))))
