#!/usr/bin/env python3
"""Writes assets/levels/gym.json: the gym's layout, its purchase spots and the order they are offered in.

The level is data; this script is where its design lives, so a change of layout or prices is one edit
here and one run:  python3 tools/levels/make_gym.py

  --out FILE         write somewhere else (to try a variant with `pumped sim --level FILE`)
  --set NAME=VALUE   override one of the tuning numbers in TUNING, e.g. --set plateau=300
  --check FILE       write nothing; fail unless FILE is what this script writes (the suite checks
                     assets/levels/gym.json so)
  --level N          which gym: 1 (the default) writes gym.json, 2 the second gym, gym2.json, behind
                     the first one's portal; "list" writes levels.json, the game's list of gyms with
                     what joins them (the first gym's portal, each gym's earnings)

Numbers that the game's code also needs (the camera's view of a place, the places round a machine) are
read from the code, their one home.
"""
import argparse
import json
import math
import os
import re
import sys

SRC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src")


def code_constant(header, name):
    """A number (`name = 12.5f;`) or a vector (`name{-2.0f, 0, 1.2f};`) defined in src/header."""
    with open(os.path.join(SRC, header)) as f:
        text = f.read()
    m = re.search(r"\b%s\s*(?:=\s*([-+0-9.]+)f?\s*;|\{([^}]*)\})" % re.escape(name), text)
    if not m:
        raise SystemExit("make_gym: src/%s defines no constant %s" % (header, name))
    if m.group(1) is not None:
        return float(m.group(1))
    return [float(x.strip().rstrip("f")) for x in m.group(2).split(",")]


HALL = (26, 22)          # the main hall, x by z, centred on the origin; the entrance is at -z
SIDE = (16, 22)          # the east and west rooms, beside the hall at +x and -x
NORTH = (26, 12)         # the north room, behind the hall's back wall
WALLS = {"East": 5, "West": 5, "North": 6}   # wall segments between the hall and each room
# The price label over each kind of machine's spot (the level names the label kinds of LabelEnum).
LABEL = {"WeightBar_Bench": "UnlockBenchPressLabel", "Shower": "UnlockShowerLabel", "Tredmil": "UnlockTredMilLabel",
         "DumbelBench": "UnlockDumbelBenchLabel", "PullUp": "UnlockPullUpLabel", "Bicycle": "UnlockBicycleLabel",
         "BackMachine": "UnlcokBackMachineLabel"}
ROOM_LABEL = "UnlockAreaLabel"
# The tutorial's arrows face the camera and bob without turning, so they always read as arrows.
ARROW = {"m_Rotation": [0, 0, 0]}
# The camera looks at a place from this height, this far south of it (as the progression's flights do).
VIEW_HEIGHT = code_constant("economy/GameProgressionManager.h", "kViewHeight")
VIEW_BACK = code_constant("economy/GameProgressionManager.h", "kViewBack")

# Tuning. The price of the i-th spot in the order the gym grows: growing by a factor while income is
# small, then by a fixed step while the first staff are hired and income catches up, then a slow climb
# once the desk is the limit (a customer every few seconds, 6-7 coins a second), kept low enough that
# something is always within about a minute of income. Checked with `pumped sim --minutes 120`.
TUNING = {
    "first": 10,         # the first spot: the starting money pays it
    "growth": 1.19,      # early prices grow by this factor per spot
    "knee": 150,         # from this price on they grow by a fixed step instead, while income catches up
    "kneeStep": 15,
    "plateau": 300,      # where the early growth stops
    "last": 480,         # the price of the last spot
    "customerEvery": 3,  # seconds between customers coming in while the queue has room
    # Uses before a breakdown, drawn between the two: repairs punctuate the game without taking it over.
    "wear": [8, 14],
    "showerWear": [6, 10],
    # Each worker's hire and two upgrades, in the same band as the spots.
    "Receptionist": [120, 280, 380],
    "Plumber": [180, 300, 400],
    "Trainer": [220, 320, 400],
}

objects = []
order = []      # (spot path, [prerequisite spot paths])
prices = []     # filled by price(): the spots' prices in growth order, for the report
placed = []     # (machine, x, z, yaw): checked against the floor
floors = []     # walkable rectangles (centre x, centre z, size x, size z)


def obj(**o):
    objects.append(o)
    return o


def price():
    i = len(prices)
    t = TUNING
    knee = next(k for k in range(200) if t["first"] * t["growth"] ** k >= t["knee"])
    flat = knee + math.ceil((t["plateau"] - t["knee"]) / t["kneeStep"])
    if i < knee:
        p = t["first"] * t["growth"] ** i
    elif i < flat:
        p = t["knee"] + t["kneeStep"] * (i - knee)
    else:
        p = t["plateau"] + (t["last"] - t["plateau"]) * (i - flat) / max(1, SPOTS - 1 - flat)
    p = int(round(p / 5.0)) * 5
    prices.append(p)
    return p


def machine(name, kind, x, z, owned=False, yaw=None):
    """A machine on the floor; a purchase spot builds it unless it is there from the start."""
    if yaw is None:
        yaw = 180 if kind != "Shower" else 0
    placed.append((name, x, z, yaw))
    m = {"name": name, "prefab": kind, "position": [x, 0, z], "rotation": [0, yaw, 0],
         # Wear: a machine lasts some trainings before it needs a repair, a shower some stays.
         "components": {("Shower" if kind == "Shower" else "WeightBarBench"):
                        dict(zip(("m_MinUsableObject", "m_MaxUsableObject"), TUNING["showerWear" if kind == "Shower" else "wear"]))}}
    if not owned:
        m["active"] = False
    obj(**m)
    return name


def spot(name, builds, label, x, z, after=(), shower=False, extra=None):
    fields = {"m_PurchareCost": price(), "m_LabenEnum": label, "m_LabelManager": "Gym/PriceLabels"}
    if builds:
        fields["m_UnlockObject"] = "Gym/" + builds
    if shower:
        fields["m_IsShowers"] = True
    if extra:
        fields.update(extra)
    obj(name=name, prefab="PurchaseSpot", position=[x, 0, z], saveId="spot." + name,
        components={"PurchareArea": fields})
    order.append(("Gym/" + name, ["Gym/" + a for a in after]))
    return name


def buy(kind, name, x, z, after=(), extra=None, yaw=None):
    machine(name, kind, x, z, yaw=yaw)
    return spot(name + "Spot", name, LABEL[kind], x, z - 1.8, after=after, shower=kind == "Shower", extra=extra)


def view(x, z):
    """The camera position that shows the floor at (x, z)."""
    return [x, VIEW_HEIGHT, z - VIEW_BACK]


# Where a room's purchase spot and machines stand, gym by gym: a side room's rows of machines (x from
# the hall's edge) with its shower row along the front, the north room's rows (z from the hall's
# back wall); `kindShift` starts the north room's machines further along the gym's list of kinds.
ROOMS = {
    1: {"side": {"spotZ": -6, "rows": [8, 4, 0, -4], "cols": 5, "colX": (1.8, 2.75), "showerRow": 1,
                 "showerX": (2, 3.6), "showerZ": -8},
        "north": {"spot": (10.5, 9.4), "rows": [2.5, 6.25, 10], "cols": 5, "colX": (-9.5, 4.75), "kindShift": 3}},
    2: {"side": {"spotZ": -7.5, "rows": [10, 6, 2, -2, -6], "cols": 5, "colX": (2, 3.2), "showerRow": 2,
                 "showerX": (2.4, 4), "showerZ": -10.2},
        "north": {"spot": (12.5, 11.6), "rows": [2.5, 6.75, 11], "cols": 6, "colX": (-12.5, 5), "kindShift": 2}},
}


def side_room(side, sign, after, kinds, layout):
    """A room beside the hall, bought as a whole (its wall sinks), then filled machine by machine."""
    hw, room = HALL[0] / 2, layout["side"]
    floor = side + "Floor"
    cx = sign * (hw + SIDE[0] / 2)
    obj(name=floor, prefab="RoomFloor", position=[cx, 0, 0], scale=[SIDE[0] / 8, 1, SIDE[1] / 8])
    previous = spot(side + "RoomSpot", floor, ROOM_LABEL, sign * (hw - 2), room["spotZ"], after=after,
                    extra={"m_DisableWallTargets": ["Gym/%sWall%d" % (side, i) for i in range(WALLS[side])]})
    x0, step = room["colX"]
    sx0, sstep = room["showerX"]
    k = 0
    for row, z in enumerate(room["rows"]):
        for col in range(room["cols"]):
            kind = kinds[k % len(kinds)]
            previous = buy(kind, "%s%s%d" % (side, kind, k), sign * (hw + x0 + col * step), z, after=[previous])
            k += 1
        if row == room["showerRow"]:
            # The room's shower row along its front: the far half comes midway, the near half last.
            for j in (3, 2):
                previous = buy("Shower", "%sShower%d" % (side, j + 1), sign * (hw + sx0 + j * sstep), room["showerZ"],
                               after=[previous])
    for j in (1, 0):
        previous = buy("Shower", "%sShower%d" % (side, j + 1), sign * (hw + sx0 + j * sstep), room["showerZ"],
                       after=[previous])
    return previous


def north_room(after, kinds, layout):
    """The room behind the hall, bought as a whole, then filled row by row."""
    hw, hd, room = HALL[0] / 2, HALL[1] / 2, layout["north"]
    cz = hd + NORTH[1] / 2
    obj(name="NorthFloor", prefab="RoomFloor", position=[0, 0, cz], scale=[NORTH[0] / 8, 1, NORTH[1] / 8])
    previous = spot("NorthRoomSpot", "NorthFloor", ROOM_LABEL, *room["spot"], after=after,
                    extra={"m_DisableWallTargets": ["Gym/NorthWall%d" % i for i in range(WALLS["North"])]})
    x0, step = room["colX"]
    k = 0
    for row, dz in enumerate(room["rows"]):
        for col in range(room["cols"]):
            kind = kinds[(k + room["kindShift"]) % len(kinds)]
            previous = buy(kind, "North%s%d" % (kind, k), x0 + col * step, hd + dz, after=[previous])
            k += 1
        if row < 2:
            # A shower at each end of the front row; the west one is turned round so that its
            # repair place is on the room's side.
            sign = 1 if row == 0 else -1
            previous = buy("Shower", "NorthShower%d" % (row + 1), sign * (hw - 1.2), hd + 3,
                           after=[previous], yaw=0 if sign > 0 else 180)
    return previous


# The systems every gym needs, each an object of its own.
SYSTEMS = [("Systems", "VisitSystems"), ("Labels", "LabelManager"), ("PriceLabels", "PriceLabels"),
           ("MoneyPool", "MoneyPool"), ("MoneyHud", "MoneyHud"), ("CameraHolder", "CameraHolder"),
           ("CameraTransition", "CameraTransition"), ("UnlockCount", "UnlockCount"),
           ("ControlHint", "ControlHint"), ("RewardManager", "RewardManager"), ("RewardPanel", "RewardPanel")]


def building(desk, tv, office, shower_corner, stretch_z, desk_fields, saved_systems=()):
    """A gym's building and the systems every game needs: the hall and its floors, the entrance with
    its desk, the bag spots, the walls that sink when a room is bought, and the floors that change
    the sound. `saved_systems` are more systems, each with its save identifier."""
    hw, hd = HALL[0] / 2, HALL[1] / 2
    # The entrance path, and the three rooms (their walls stand until they are bought).
    extra = [[0, -hd - 2.5, 4, 5], [hw + SIDE[0] / 2, 0, SIDE[0], SIDE[1]],
             [-hw - SIDE[0] / 2, 0, SIDE[0], SIDE[1]], [0, hd + NORTH[1] / 2, NORTH[0], NORTH[1]]]
    floors.extend([[0, 0, HALL[0], HALL[1]]] + extra)
    obj(name="Hall", prefab="GymHall", components={"WalkableFloor": {
        "m_Size": list(HALL), "m_SideWalls": False, "m_BackWall": False, "m_Extra": extra}})
    for name, prefab in SYSTEMS:
        obj(name=name, prefab=prefab)
    for name, prefab, save_id in saved_systems:
        obj(name=name, prefab=prefab)["saveId"] = save_id
    obj(name="Spawner", prefab="CustomerSpawner", position=[0, 0, -hd - 4])
    obj(name="Door", prefab="EntranceDoor", position=[0, 0, -hd])
    obj(name="Reception", prefab="ReceptionDesk", position=[desk[0], 0, desk[1]], rotation=[0, 180, 0],
        components={"ReceptionDesk": desk_fields})
    obj(name="Tv", prefab="TvPanel", position=[tv[0], 0, tv[1]], rotation=[0, 90, 0])
    for i, (x, z) in enumerate(BAG_SPOTS):
        obj(name="BagSpot%d" % i, prefab="RewardSpawnPoint", position=[x, 0, z])

    # The walls between the hall and its rooms sink when the room is bought.
    # A wall segment is 4 long; each is stretched to close the row.
    for side, x in (("East", hw + 0.2), ("West", -hw - 0.2)):
        for i in range(WALLS[side]):
            length = HALL[1] / WALLS[side]
            obj(name="%sWall%d" % (side, i), prefab="SinkingWall", position=[x, 0, -hd + length * (i + 0.5)],
                rotation=[0, 90, 0], scale=[length / 4, 1, 1])
    length = HALL[0] / WALLS["North"]
    for i in range(WALLS["North"]):
        obj(name="NorthWall%d" % i, prefab="SinkingWall", position=[-hw + length * (i + 0.5), 0, hd + 0.2],
            scale=[length / 4, 1, 1])

    # The floors that change the sound: the office, and the shower corner of the hall.
    obj(name="Office", prefab="OfficeFloor", position=[office[0], 0, office[1]], scale=[5, 1, 4])
    (cx, cz), corner_depth = shower_corner
    obj(name="ShowerCorner", prefab="ShowerFloor", position=[cx, 0, cz], scale=[3.0, 1, corner_depth])
    # Mats: one inside the entrance, two for stretching by the office.
    for name, x, z in (("WelcomeMat", 0, -hd + 1.4), ("StretchMat1", 1.4, stretch_z), ("StretchMat2", 3.2, stretch_z)):
        obj(name=name, prefab="Mat", position=[x, 0, z])


def build():
    hw, hd = HALL[0] / 2, HALL[1] / 2

    building((-6, -3), (-12, -7), (8, -8), ((11.3, -0.4), 11.0), -8.6,
             {"m_ClientSpawnTime": TUNING["customerEvery"]})

    # ---- what the gym has on the first day ----
    machine("BenchPress", "WeightBar_Bench", -9, 7, owned=True)
    machine("Shower1", "Shower", 11, -6, owned=True)

    # ---- the main hall, in the order it grows ----
    # The first spot belongs to the tutorial: buying it offers nothing new until the tutorial's step
    # there has shown the way on and hands the gym over to the progression.
    first = buy("Tredmil", "Treadmill1", -5, 7, extra={"m_Tutorial": True})
    buy("DumbelBench", "Dumbbell1", -1, 7, after=[first])
    buy("Bicycle", "Bicycle1", 3, 7, after=[first])
    buy("Shower", "Shower2", 11, -1, after=["Dumbbell1Spot"])
    buy("PullUp", "PullUp1", 7, 7, after=["Bicycle1Spot"])
    buy("BackMachine", "Back1", -9, 1.5, after=["Dumbbell1Spot", "Bicycle1Spot"])
    buy("Tredmil", "Treadmill2", -5, 1.5, after=["PullUp1Spot"])
    buy("WeightBar_Bench", "Bench2", -1, 1.5, after=["Back1Spot"])
    buy("Bicycle", "Bicycle2", 3, 1.5, after=["Treadmill2Spot"])
    buy("Shower", "Shower3", 11, 4, after=["Shower2Spot", "Bench2Spot"])
    buy("PullUp", "PullUp2", 7, 1.5, after=["Bicycle2Spot"])

    # ---- the rooms: each is bought as a whole (its wall sinks), then filled machine by machine ----
    kinds = ["Tredmil", "DumbelBench", "PullUp", "BackMachine", "Bicycle", "WeightBar_Bench"]

    east = side_room("East", 1, ["PullUp2Spot", "Shower3Spot"], kinds, ROOMS[1])
    north = north_room([east], kinds, ROOMS[1])
    side_room("West", -1, [north], kinds, ROOMS[1])

    # ---- the office, where the staff are hired and trained, and the staff themselves ----
    obj(name="UpgradeZone", prefab="GymUpgradeZone", position=[8, 0, -8])
    obj(name="Receptionist", prefab="Receptionist", position=[-8.5, 0, -1])
    obj(name="Trainer", prefab="Trainer", position=[0, 0, 3.5])
    obj(name="Plumber", prefab="Plumber", position=[5, 0, -8])
    obj(name="UpgradePanel", prefab="UpgradePanel", components={
        "Window/Holder/%sRow:WorkerUpgrade" % w: {"m_IWorker": "Gym/" + w, "m_ButtonCosts": TUNING[w]}
        for w in ("Receptionist", "Trainer", "Plumber")})

    obj(name="Progression", prefab="GameProgressionManager", components={"GameProgressionManager": {
        "m_UnlockPurchareAreas": [s for s, _ in order], "m_NeedToBeUnlocked": [p for _, p in order]}})

    # ---- the tutorial: the starting money lands, then arrows lead to the desk, to the first
    # purchase and to the first customer's training; the last step marks it passed. ----
    desk_zone = (-6, -1.6)               # where the player stands to serve (the desk faces the entrance)
    first_spot = (-5, 7 - 1.8)           # the treadmill's spot
    first_training = (-9, 7 - 1.6)       # the bench press's coaching place, where the first customer trains
    obj(name="Tutorial", prefab="TutorialManager", saveId="Tutorial", children=[
        {"name": "StartingMoney", "prefab": "StartingMoney", "position": [-3, 0, -2.2],
         "components": {"MoneyTutorialAnimation": {"m_FirstTutorial": "Gym/Tutorial/ToTheDesk"}}},
        {"name": "ToTheDesk", "prefab": "TutorialStep", "position": [desk_zone[0], 0, desk_zone[1]], "active": False,
         "components": {"TutorialArrow:ArrowAnimation": ARROW, "Tutorial": {"m_ReceptionDesk": "Gym/Reception", "m_GameObjectsTargets": ["Gym/Tutorial/ToTheFirstPurchase"],
                                     "m_CameraMovePosition": view(*first_spot), "m_CameraMoveTime": 0.9,
                                     "m_CameraMoveDelayForward": 0.3, "m_CameraMoveDelayBackward": 0.8}}},
        {"name": "ToTheFirstPurchase", "prefab": "TutorialStep", "position": [first_spot[0], 0, first_spot[1]], "active": False,
         "components": {"TutorialArrow:ArrowAnimation": ARROW, "Tutorial": {"m_PurchareArea": "Gym/Treadmill1Spot", "m_GameObjectsTargets": ["Gym/Tutorial/ToTheFirstTraining"],
                                     "m_UnlockAreasTarget": "Gym/Progression",
                                     "m_CameraMovePosition": view(*first_training), "m_CameraMoveTime": 0.8,
                                     "m_CameraMoveDelayForward": 0.6, "m_CameraMoveDelayBackward": 0.8}}},
        {"name": "ToTheFirstTraining", "prefab": "TutorialStep", "position": [first_training[0], 0, first_training[1]], "active": False,
         "components": {"TutorialArrow:ArrowAnimation": ARROW, "Tutorial": {"m_TrainingArea": "Gym/BenchPress/TrainingArea", "m_TutorialPassedTarget": "Gym/Tutorial"}}},
    ])

    obj(name="Player", prefab="Player", position=[0, 0, -1.5], saveId="Player")
    obj(name="MainCamera", prefab="MainCamera")


# ---- the second gym, behind the first one's portal ----
# A bigger building with rooms that open in their own order (west, north, east), the same kinds of
# machines at higher prices, a dearer desk, and its own staff to hire. The player comes in through
# its portal back to the first gym, wallet in hand; its saved records are its own ("gym2." ahead of
# every save identifier), the wallet and the level counter are the game's.
SECOND = {
    "hall": (32, 26), "side": (18, 26), "north": (32, 14), "walls": {"East": 6, "West": 6, "North": 8},
    "savePrefix": "gym2.",
}
# Checked with `pumped sweep --minutes 180` (200 seeds): the first purchase there within 60 s of walking
# in, never more than 90 s with nothing affordable, the last spot 60 to 120 minutes after the first.
TUNING2 = {
    "first": 10,         # what a player carries through the door after paying for it, or the first customer's fee
    "growth": 1.2,
    "knee": 250,
    "kneeStep": 20,
    "plateau": 470,
    "last": 780,
    "customerEvery": 2.5,
    "gymCost": 16,       # coins a customer pays at the desk, per bundle (the first gym's desk asks 5)
    "wear": [8, 14],
    "showerWear": [6, 10],
    "Receptionist": [400, 700, 950],
    "Plumber": [500, 750, 1000],
    "Trainer": [600, 850, 1000],
}
# The door between the gyms: where the first gym's portal stands, its spot and its price, and the
# second gym's door back.
PORTAL = {"first": (-4, -10.3), "firstSpot": (-4, -8.2), "price": 600, "second": (-5, -12.3)}
PORTAL_TIMES = {"fadeOutTime": 1.0, "fadeInTime": 2.0, "fadeWaitTime": 0.5}
GAME_SCENE = 1      # the build index of the game scene (after the loading scene)


def portal_door(name, at, level, active):
    """A door the player walks through to the gym at `level` of the list; the player is put on its
    "Arrival" mark (in front of it) before the gym is saved, so a return finds them there."""
    door = {"name": name, "prefab": "PortalDoor", "position": [at[0], 0, at[1]],
            "components": {"Way:Portal": dict(PORTAL_TIMES, sceneToLoad=GAME_SCENE, m_Level=level,
                                          spawnPoint="Gym/%s/Arrival" % name),
                           "Sign:PortalSign": {"m_Gym": level + 1}}}
    if not active:
        door["active"] = False
    return door


def build_second():
    global HALL, SIDE, NORTH, WALLS, BAG_SPOTS, WORK_PLACES
    HALL, SIDE, NORTH, WALLS = SECOND["hall"], SECOND["side"], SECOND["north"], SECOND["walls"]
    hw, hd = HALL[0] / 2, HALL[1] / 2
    desk = (-7, -4)
    WORK_PLACES = {"the desk's serving zone": (desk[0], desk[1] + 1.4), "the reception desk": desk,
                   "the upgrade zone": (10, -9.5), "the portal": PORTAL["second"]}
    BAG_SPOTS = [(x, z) for z in (5.3, 11.0) for x in (-10, -6, -2, 2, 6)] + \
                [(-11.5, -8.5), (-2.5, -7.5), (3.5, -6), (7.5, -4.5)]

    building(desk, (-15, -8), (10, -9.5), ((14.3, -0.5), 13.0), -10.6,
             {"m_ClientSpawnTime": TUNING["customerEvery"], "m_GymCost": TUNING["gymCost"]},
             [("Earnings", "GymEarnings", "earnings")])

    # ---- what the second gym has when the player first walks in ----
    machine("BenchPress", "WeightBar_Bench", -12, 9, owned=True)
    machine("Shower1", "Shower", 14, -7, owned=True)

    # ---- the hall: two rows of six, back row first, and three more showers ----
    cols = [-12, -8, -4, 0, 4, 8]
    hall = [("Tredmil", "Treadmill1", 1, 0), ("DumbelBench", "Dumbbell1", 2, 0), ("Bicycle", "Bicycle1", 3, 0),
            ("PullUp", "PullUp1", 4, 0), ("BackMachine", "Back1", 5, 0), ("Tredmil", "Treadmill2", 0, 1),
            ("WeightBar_Bench", "Bench2", 1, 1), ("Bicycle", "Bicycle2", 2, 1), ("DumbelBench", "Dumbbell2", 3, 1),
            ("PullUp", "PullUp2", 4, 1), ("BackMachine", "Back2", 5, 1)]
    previous = None
    showers = {2: (14, -2), 6: (14, 3), 9: (14, 8)}
    for i, (kind, name, col, row) in enumerate(hall):
        previous = buy(kind, name, cols[col], (9, 3.5)[row], after=[previous] if previous else ())
        if i in showers:
            previous = buy("Shower", "Shower%d" % (len([k for k in showers if k <= i]) + 1), *showers[i], after=[previous])

    kinds = ["BackMachine", "Bicycle", "Tredmil", "WeightBar_Bench", "PullUp", "DumbelBench"]

    west = side_room("West", -1, [previous], kinds, ROOMS[2])
    north = north_room([west], kinds, ROOMS[2])
    side_room("East", 1, [north], kinds, ROOMS[2])

    obj(name="UpgradeZone", prefab="GymUpgradeZone", position=[10, 0, -9.5])
    obj(name="Receptionist", prefab="Receptionist", position=[desk[0] - 2.5, 0, desk[1] + 2])
    obj(name="Trainer", prefab="Trainer", position=[0, 0, 5.5])
    obj(name="Plumber", prefab="Plumber", position=[7, 0, -9.5])
    obj(name="UpgradePanel", prefab="UpgradePanel", components={
        "Window/Holder/%sRow:WorkerUpgrade" % w: {"m_IWorker": "Gym/" + w, "m_ButtonCosts": TUNING[w]}
        for w in ("Receptionist", "Trainer", "Plumber")})
    obj(name="Progression", prefab="GameProgressionManager", components={"GameProgressionManager": {
        "m_UnlockPurchareAreas": [s for s, _ in order], "m_NeedToBeUnlocked": [p for _, p in order]}})

    # The way back to the first gym, open from the start; the player walks in in front of it.
    obj(**portal_door("PortalBack", PORTAL["second"], 0, True))
    obj(name="Player", prefab="Player", position=[PORTAL["second"][0], 0, PORTAL["second"][1] + 2.5], saveId="Player")
    obj(name="MainCamera", prefab="MainCamera")


def first_gym_additions():
    """What the level list adds to the first gym: the portal (hidden until the gym is full, then on
    offer at its spot), and the gym's earnings while the player is away. Kept out of gym.json, which
    stays the gym it always was."""
    build()
    last = order[-1][0]
    door = portal_door("GymPortal", PORTAL["first"], 1, False)
    spot_fields = {"m_PurchareCost": PORTAL["price"], "m_LabenEnum": ROOM_LABEL, "m_LabelManager": "Gym/PriceLabels",
                   "m_UnlockObject": "Gym/GymPortal", "m_CountsAsLevel": False}
    x, z = PORTAL["firstSpot"]
    return [door,
            {"name": "PortalSpot", "prefab": "PurchaseSpot", "position": [x, 0, z], "saveId": "spot.PortalSpot",
             "components": {"PurchareArea": spot_fields}},
            {"name": "PortalOpener", "prefab": "PortalOpener",
             "components": {"PortalOpener": {"m_PurchareArea": "Gym/PortalSpot", "m_NeedToBeUnlocked": [last]}}},
            {"name": "Earnings", "prefab": "GymEarnings", "saveId": "earnings"}]


def check_spot_overlaps():
    """Two spots closer than a player's stance would take the player's coins for both at once."""
    spots = [(o["name"], o["position"][0], o["position"][2]) for o in objects if o.get("prefab") == "PurchaseSpot"]
    problems = []
    for i, (a, ax, az) in enumerate(spots):
        for b, bx, bz in spots[i + 1:]:
            if abs(ax - bx) < SPOT_APART and abs(az - bz) < SPOT_APART:
                problems.append("%s and %s: %.1f apart, closer than %.1f" % (a, b, math.hypot(ax - bx, az - bz), SPOT_APART))
    return problems


SPOT_APART = 2.0     # spots' centres at least this far apart along x or z


# Where a money bag may come out (the one nearest the player is used): in the hall's aisles, clear
# of the machines and of every place where the player stands still to work, so that a bag neither
# sits inside a machine nor turns up under a player who is paying, serving, coaching or repairing.
BAG_SPOTS = [(-7, 3.3), (-3, 3.3), (1, 3.3), (5, 3.3), (-7, 9.0), (-3, 9.0), (1, 9.0), (5, 9.0),
             (-8.5, -6.5), (-2.5, -6), (3, -4.5), (6.5, -3.5)]
BAG_CLEAR_OF_MACHINE = 2.0   # from a machine's centre: its body and the bag's trigger do not meet
BAG_CLEAR_OF_WORK = 2.5      # from a place where the player stands: the two triggers do not meet
COACHING = 1.6               # a machine's coaching place is this far in front of it
WORK_PLACES = {"the desk's serving zone": (-6, -1.6), "the reception desk": (-6, -3),
               "the upgrade zone": (8, -8)}

SPOTS = 0
# The places around a machine that someone must walk to, from the machine (as the machine prefabs
# put them): its repair place and where tips land for the player and for the trainer (x and z); and
# how far inside the floor each must be for a walker to stand in it.
REACHED = {what: tuple(code_constant("content/prefabs/MachinePlaces.h", name)[0::2])
           for what, name in (("repair place", "kMachineRepairPlace"), ("player's tips", "kMachinePlayerTip"),
                              ("trainer's tips", "kMachineTrainerTip"))}
MARGIN = 0.9


def check_floor():
    """Every machine's repair place and every spot must be well inside the floor: a repair nobody can
    reach leaves the machine broken for good and its customers waiting."""
    def on_floor(x, z):
        return any(abs(x - r[0]) <= r[2] / 2 and abs(z - r[1]) <= r[3] / 2 for r in floors)

    def inside(x, z):
        return all(on_floor(x + dx, z + dz) for dx in (-MARGIN, 0, MARGIN) for dz in (-MARGIN, 0, MARGIN))

    problems = []
    for name, x, z, yaw in placed:
        a = math.radians(yaw)
        for what, (ox, oz) in REACHED.items():
            rx, rz = x + ox * math.cos(a) + oz * math.sin(a), z - ox * math.sin(a) + oz * math.cos(a)
            if not inside(rx, rz):
                problems.append("%s: its %s (%.1f, %.1f) is off the floor" % (name, what, rx, rz))
    for o in objects:
        if o.get("prefab") == "PurchaseSpot" and not inside(o["position"][0], o["position"][2]):
            problems.append("%s: off the floor" % o["name"])
    problems += bag_spot_problems()
    problems += check_spot_overlaps()
    if problems:
        raise SystemExit("the gym's layout has problems:\n  " + "\n  ".join(problems))


def bag_spot_problems():
    """Every bag spot must be on the floor and clear of machines and of the places the player works at."""
    work = dict(WORK_PLACES)
    machines = {}
    for name, x, z, yaw in placed:
        machines[name] = (x, z)
        a = math.radians(yaw)
        ox, oz = REACHED["repair place"]
        work[name + "'s repair place"] = (x + ox * math.cos(a) + oz * math.sin(a), z - ox * math.sin(a) + oz * math.cos(a))
        if not name.startswith(("Shower", "EastShower", "WestShower", "NorthShower")):
            work[name + "'s coaching place"] = (x + COACHING * math.sin(a), z + COACHING * math.cos(a))
    for o in objects:
        if o.get("prefab") == "PurchaseSpot":
            work[o["name"]] = (o["position"][0], o["position"][2])
    problems = []
    for i, (x, z) in enumerate(BAG_SPOTS):
        if not all(abs(x - r[0]) <= r[2] / 2 - MARGIN and abs(z - r[1]) <= r[3] / 2 - MARGIN for r in floors[:1]):
            problems.append("BagSpot%d (%.1f, %.1f): not inside the hall" % (i, x, z))
        for what, places, clear in (("machine", machines, BAG_CLEAR_OF_MACHINE), ("work", work, BAG_CLEAR_OF_WORK)):
            for name, at in places.items():
                if math.hypot(x - at[0], z - at[1]) < clear:
                    problems.append("BagSpot%d (%.1f, %.1f): %.1f from %s, closer than %.1f" %
                                    (i, x, z, math.hypot(x - at[0], z - at[1]), name, clear))
    return problems


def main():
    global SPOTS, TUNING
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    levels = os.path.join(here, "..", "..", "assets", "levels")
    parser.add_argument("--out")
    parser.add_argument("--set", action="append", default=[], metavar="NAME=VALUE")
    parser.add_argument("--check", metavar="FILE")
    parser.add_argument("--level", default="1", choices=["1", "2", "list"])
    args = parser.parse_args()
    if args.level == "2":
        TUNING = TUNING2
    for item in args.set:
        name, _, value = item.partition("=")
        if name not in TUNING:
            parser.error("no tuning number called %r (there are: %s)" % (name, ", ".join(TUNING)))
        TUNING[name] = json.loads(value)
    if args.level == "list":
        out = args.out or os.path.join(levels, "levels.json")
        # The list names each gym's file beside it; the first gym gets its portal and earnings here.
        build()
        SPOTS = len(prices)
        objects.clear(), order.clear(), prices.clear(), placed.clear(), floors.clear()
        document = {"levels": [{"file": "gym.json", "add": first_gym_additions()},
                               {"file": "gym2.json"}]}
    else:
        make = build if args.level == "1" else build_second
        out = args.out or os.path.join(levels, "gym.json" if args.level == "1" else "gym2.json")
        # Count the spots first (the price curve needs to know where it ends), then build for real.
        make()
        SPOTS = len(prices)
        objects.clear(), order.clear(), prices.clear(), placed.clear(), floors.clear()
        make()
        check_floor()
        document = {"name": "Gym", "objects": objects}
        if args.level == "2":
            document = {"name": "Gym", "saveIdPrefix": SECOND["savePrefix"], "objects": objects}
    text = json.dumps(document, indent=1)
    if args.check:
        with open(args.check) as f:
            if f.read() != text:
                sys.exit("%s is not what tools/levels/make_gym.py writes: run it and commit the level" % args.check)
        print("%s is what the generator writes" % args.check)
        return
    with open(out, "w") as f:
        f.write(text)
    if args.level == "list":
        print("the level list: %s" % ", ".join(l["file"] for l in document["levels"]))
    else:
        print("%d purchase spots, %d coins in all; prices: %s" % (len(prices), sum(prices), " ".join(map(str, prices))))


if __name__ == "__main__":
    main()
