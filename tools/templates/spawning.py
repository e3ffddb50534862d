"""Spawners of each kind and the six monster dens, each with a default wave of the first fight's
monsters. A level places them under a battle area, whose statistics size the spawn pool."""
from templates import death
from templates.common import Template, write
from templates.monsterai import write_json

SLIME = ("Slime", "Prefabs/Monsters/SlimeTemplate")
DART_SPITTER = ("GnoblingDartSpitter", "Prefabs/Monsters/GnoblingDartSpitterTemplate")

# The dens' sides (SpawnDirection flags: Down 1, Left 2, Right 4, Up 8, All 15).
GARRISONS = [("SpiderDen", 15), ("TrollHut", 6), ("RatCrack", 1), ("GnoblingHut", 15), ("BeefairyHive", 9),
             ("RootDen", 15)]


def span(low, high=None):
    return {"Min": low, "Max": low if high is None else high}


# Amount bursts of burst monsters, in list order.
def wave(monsters, amount, burst, start_delay=0.0, delay=0.0):
    return {"Amount": span(amount), "Burst": span(burst), "StartDelay": span(start_delay), "Delay": span(delay),
            "Spawns": [m for m, _ in monsters], "SpawnTemplates": [{"$asset": t} for _, t in monsters]}


def spawner(t, kind, waves, **fields):
    return t.comp(kind, SpawnWaves=waves, **fields)


def marker(t, name, x, y):
    return t.obj(name, [], position=[x, y, 0])


def kinds():
    t = Template()
    write("Spawners/LocationSpawnerTemplate", t.obj("LocationSpawnerTemplate", [
        spawner(t, "LocationSpawner", [wave([SLIME], 2, 2, 0.5, 1.5)], Offset=span(0, 1))]))
    t = Template()
    write("Spawners/DropSpawnerTemplate", t.obj("DropSpawnerTemplate", [
        spawner(t, "DropSpawner", [wave([SLIME], 3, 1, 0.5, 0.8)], Offset=span(1.5, 3))]))
    # Two markers and a group of two: the group's own place is never used.
    t = Template()
    write("Spawners/PatternSpawnerTemplate", t.obj("PatternSpawnerTemplate", [
        spawner(t, "PatternSpawner", [wave([SLIME], 1, 4, 0.5)])], [
        marker(t, "Marker 1", -1.5, 0), marker(t, "Marker 2", 1.5, 0),
        t.obj("Markers", [], [marker(t, "Marker 3", 0, 1.5), marker(t, "Marker 4", 0, -1.5)], position=[0, 0, 0])]))
    # A ring of four: a blocked one moves its monster to the nearest free ring around it.
    t = Template()
    write("Spawners/SummonSpawnerTemplate", t.obj("SummonSpawnerTemplate", [
        spawner(t, "SummonSpawner", [wave([SLIME], 1, 4, 0.5)])],
        [marker(t, "Ring %d" % (i + 1), x, y) for i, (x, y) in enumerate([(1, 0), (0, 1), (-1, 0), (0, -1)])]))
    t = Template()
    write("Spawners/ZoneSpawnerTemplate", t.obj("ZoneSpawnerTemplate", [
        spawner(t, "ZoneSpawner", [wave([DART_SPITTER], 2, 1, 0.5, 0.6)], Size=[4, 3])]))


DEN_DUST = "Prefabs/Effects/DenSpawnDustTemplate"


# Earth thrown up along the den's width while it rises; the den's rising gives the system its
# duration and start delay, so it only needs a steady rate here.
def den_dust():
    write(DEN_DUST[len("Prefabs/"):], death.particles(
        "DenSpawnDustTemplate", [0.55, 0.42, 0.3, 1], 60, 1.6, 0.6, 0,
        {"emission": {"rateOverTime": 40}, "shape": {"shapeType": "Circle", "radius": 1.1},
         "sortingLayerName": "Entities"}))


DEN_CONTROLLER = "Controllers/Objects/Den"
# The state of the den's controller that each moment of a den plays, as its kind's data names them.
DEN_STATES = {"SpawnAnimation": "Rise", "IdleAnimation": "Idle", "SpawnMonsterAnimation": "Spawn",
              "DieAnimation": "Done"}


# Scale keys of the den's picture (its own scale is 2): (time, x, y) triples.
def scale_curves(keys):
    return [{"component": "Transform", "member": "localScale." + axis,
             "keys": [[k[0], k[1 + i]] for k in keys]}
            for i, axis in enumerate("xy")]


# One controller for every den, moving the den's own picture: it rumbles while it rises, breathes
# while it stands, swells and spits as a monster leaves it and slumps flat when it is done. The
# dens' code plays the states by name; no parameter drives them.
def den_controller():
    clips = {
        "Rise": {"length": 0.3, "loop": True, "curves": scale_curves(
            [(0, 2, 2), (0.075, 2.12, 1.9), (0.15, 2, 2), (0.225, 1.9, 2.1), (0.3, 2, 2)])},
        "Idle": {"length": 1.6, "loop": True, "curves": scale_curves(
            [(0, 2, 2), (0.8, 1.96, 2.08), (1.6, 2, 2)])},
        "Spawn": {"length": 0.45, "loop": False, "curves": scale_curves(
            [(0, 2, 2), (0.12, 1.8, 2.35), (0.26, 2.25, 1.8), (0.45, 2, 2)])},
        "Done": {"length": 0.6, "loop": False, "curves": scale_curves(
            [(0, 2, 2), (0.2, 2.2, 1.6), (0.6, 2.4, 0.7)])}}
    tags = {"Rise": "Spawn", "Idle": "Idle", "Done": "Die"}
    states = [dict(name=name, clip=name, **({"tag": tags[name]} if name in tags else {}))
              for name in ("Idle", "Rise", "Spawn", "Done")]
    write_json(DEN_CONTROLLER, {
        "$type": "AnimController", "parameters": [], "clips": clips,
        "layers": [{"defaultState": "Idle", "states": states,
                    "transitions": [{"from": "Spawn", "to": "Idle", "exitTime": 1}]}]})


# A den kind's data: its name, sounds, picture and the states of its controller.
def den_data(kind):
    write_json("Data/GarrisonData/%sData" % kind, {
        "$type": "GarrisonData", "DisplayName": kind, "SpawnSound": "GarrisonCommonSpawn",
        "DieSound": "GarrisonCommonDie", "Sprite": {"$asset": "Sprites/Garrisons/" + kind}, **DEN_STATES})


# A den buried under its mask until triggered; it rises, then sends slimes out of its sides, throwing
# up dust as it climbs.
def garrison(kind, sides):
    t = Template()
    picture = t.picture("Sprites/Garrisons/" + kind, [2, 2, 1])
    picture["components"].append(t.comp("Animator", controller={"$asset": DEN_CONTROLLER}))
    mask = t.obj("Mask", [t.comp("SpriteMask", sprite={"$asset": "Sprites/Garrisons/DenMask"})],
                 position=[0, -1.6, 0], scale=[3, 2.2, 1])
    den = t.obj("Garrison", [
        t.comp("Entity"), t.trigger(0.7),
        t.comp("Health", Team="Monster", MaxHealth=30),
        t.comp("DropLoot", DropDistance=1.5),
        spawner(t, "GarrisonSpawner", [wave([SLIME], 2, 2, 0.3, 1.2)], Type=kind, Direction=sides,
                StartDelay=span(0.3), SpawnTime=span(1.5)),
        t.comp("SpawnGarrisonSpawner", Mask={"$ref": mask["id"]}, SpawnParticleTemplate={"$asset": DEN_DUST}),
        t.hit(picture), t.comp("Die")], [picture], tag="Monster")
    write("Spawners/%sTemplate" % kind, t.obj(kind + "Template", [], [den, mask]))


def write_all():
    kinds()
    den_dust()
    den_controller()
    for kind, sides in GARRISONS:
        den_data(kind)
        garrison(kind, sides)
