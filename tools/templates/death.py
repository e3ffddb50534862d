"""Death and what it leaves: the loot a fighter drops, its death's parts, its corpse, die particles
and splashes."""
import json
import os

from templates import common
from templates.common import Template, write


SCRAP = {"$asset": "Prefabs/Loot/ScrapTemplate"}
CORPSE_TEMPLATE = "ResourceDatabaseResources/Templates/CorpseTemplate"
CORPSE_GUID = "0088972a887c5d741a7d560b5636017c"
BLOOD = "Prefabs/Effects/BloodSplatterTemplate"
SPLASH = "Prefabs/Effects/WaterSplashTemplate"


# The table a monster's data gives when it asks for one of its own; otherwise a scrap or two.
def loot_table(d):
    if d.get("CustomLootTable") and d.get("LootTable"):
        return d["LootTable"]
    return {"LootDrops": [{"LootTemplate": SCRAP, "Chance": 1, "Amount": {"Min": 1, "Max": 2}}]}


# A fighter's loot: thrown a moment after it dies, onto free spots around it.
def drop_loot(t, d):
    return t.comp("DropLoot", LootTable=loot_table(d), DropDelay=0.2, DropDistance=1.5)


# A monster's death: blood that stays on the floor, a splash when it falls into water, and the
# entity gone once its delayed parts are done (its corpse stays). Its lists of parts are gathered
# when it starts.
def monster_die(t):
    return t.comp("Die", DieParticleTemplate={"$asset": BLOOD}, FreezeParticles=True,
                  SplashEffectTemplate={"$asset": SPLASH}, DestroyOnDie=True)


# A tower's death: no blood, a dimmed corpse, and gone.
def tower_die(t):
    return t.comp("Die", DestroyOnDie=True)


# The hero's death restarts the level; it leaves no corpse, its own sprite is dimmed instead.
def hero_die(t):
    return t.comp("Die", DoNotSpawnCorpse=True)


def particles(name, colour, count, speed, lifetime, end_alpha, extra=None):
    t = Template()
    main = {"duration": lifetime, "loop": False, "startLifetime": lifetime, "startSpeed": speed,
            "startSize": 0.16, "startColor": colour, "maxParticles": count, "playOnAwake": False}
    fields = dict(main=main, emission={"rateOverTime": 0, "bursts": [{"time": 0, "count": count}]},
                  shape={"shapeType": "Circle", "radius": 0.15}, sprite={"$asset": "Sprites/Tiles/White"},
                  endSizeMultiplier=0.8, endAlphaMultiplier=end_alpha, sortingLayerName="OnGround")
    fields.update(extra or {})
    return t.obj(name, [t.comp("ParticleSystem", **fields)])


def corpse_template():
    t = Template()
    root = t.obj("CorpseTemplate", [
        t.comp("SpriteRenderer", sortingLayerName="OnGround"),
        t.comp("FadeSpriteRenderer", enabled=False, FadeDuration=1.0),
        t.comp("Corpse")])
    path = os.path.join(common.CONTENT, "Resources", CORPSE_TEMPLATE + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump({"$guid": CORPSE_GUID, "objects": [root]}, f, indent=1)
        f.write("\n")


def material(name, colour):
    path = os.path.join(common.CONTENT, "Resources", "Materials", name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump({"$type": "Material", "shader": "Sprites/Default", "colors": {"_Color": colour}}, f)
        f.write("\n")


def write_all():
    # Blood slows to a stop and keeps its colour, so that frozen it lies on the floor.
    write(BLOOD[len("Prefabs/"):], particles("BloodSplatterTemplate", [0.55, 0.05, 0.08, 1], 14, 2.5, 0.35, 1))
    write(SPLASH[len("Prefabs/"):], particles("WaterSplashTemplate", [0.7, 0.85, 1, 1], 18, 3, 0.5, 0))
    corpse_template()
    material("CorpseMaterial_Character", [0.6, 0.52, 0.52, 1])
    material("CorpseMaterial_Structure", [0.45, 0.45, 0.48, 1])
