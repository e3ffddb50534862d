"""Spawners of each kind and the six monster dens, each with a default wave of the first fight's
monsters. A level places them under a battle area, whose statistics size the spawn pool."""
from templates import death
from templates.common import Template, write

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


# A den buried under its mask until triggered; it rises, then sends slimes out of its sides, throwing
# up dust as it climbs.
def garrison(kind, sides):
    t = Template()
    picture = t.picture("Sprites/Garrisons/" + kind, [2, 2, 1])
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
    for kind, sides in GARRISONS:
        garrison(kind, sides)
