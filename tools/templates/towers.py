"""Towers and what the hero picks up: the crossbow turret, the parts every buildable tower carries,
the equipped kinds' previews, the recall puff and the smoke of a damaged tower, the power stones in
their three colours and their off-screen icon, keys, a health potion, armor, scrap and a collectible."""
import json
import os

from templates import common, death, upgrades
from templates.common import SPRITE_SCALE, Template, data, write

# The power stone's template is known by this GUID (content/Resources/ResourceDatabase.json): a
# stone saved with a level is made again from it.
POWER_STONE = "PowerStoneTemplate"
STONE_COLOURS = {"Green": [0.45, 1, 0.45, 1], "Yellow": [1, 1, 1, 1], "Blue": [0.45, 0.7, 1, 1]}
# The gem drawn for each colour: the cyan gem tints to green and blue, the coin is yellow already.
STONE_SPRITES = {"Green": "Sprites/Pickups/Gem", "Yellow": "Sprites/Pickups/Coin", "Blue": "Sprites/Pickups/Gem"}

RECALL = "Prefabs/Effects/TowerRecallTemplate"
# The three smoke stages of a damaged tower: light (70 % health), moderate (50 %) and heavy (30 %).
SMOKES = {"Light": [0.92, 0.92, 0.92, 0.8], "Moderate": [1, 0.6, 0.25, 0.8], "Heavy": [0.9, 0.2, 0.15, 0.85]}
STONE_ICON = "Prefabs/UI/PowerStoneIconTemplate"
# The GUIDs of the pickup templates (content/Resources/ResourceDatabase.json), under which a pickup
# dropped in a level is saved with it and made again.
PICKUP_GUIDS = {
    "PowerStoneTemplate": "cc86a243b2287a8449beedca1f48cc03",
    "YellowPowerStoneTemplate": "4f1c9e2a7b3d4c5e8a6f0b1d2c3e4f5a",
    "BluePowerStoneTemplate": "9a8b7c6d5e4f40312a1b0c9d8e7f6a5b",
    "ScrapTemplate": "8e647de237c211745ac25840861bd2ad",
    "GoldKeyTemplate": "2d7e41c08b5a4f9e93c6a1b0d4e5f607",
    "SilverKeyTemplate": "6e1f0a9b8c7d4e5fa0b1c2d3e4f50617",
    "HealthPotionTemplate": "b3c4d5e6f708492a1b2c3d4e5f607182",
    "ArmorTemplate": "c8d9e0f1a2b34c5d6e7f8091a2b3c4d5",
}

# Seconds between the crossbow's shots while its timer fires it (until its attack animation does).
TURRET_FIRE_DELAY = 0.8

# The kinds the first towers save equips (the arsenal writes the three beside the crossbow).
EQUIPPED_KINDS = ["CrossbowTurret", "ScattershotTurret", "ChakramTurret", "MortarTurret"]


# What every buildable tower carries beside its weapon: the refund its loot drop throws (the first
# entry, pinned by the build), the mark that lights while a held recall would take it, and the
# collider that turns solid for walkers once the hero is off it (the hero dashes through). Returns
# the root's components and children.
def build_parts(t):
    mark = t.obj("Recall Mark", [t.comp("SpriteRenderer", sprite={"$asset": "Sprites/Tiles/White"},
                                        sortingLayerName="Entities", sortingOrder=-1, color=[1, 0.85, 0.3, 0.45])],
                 scale=[0.9, 0.9, 1])
    mark["active"] = False
    solid = t.obj("Solid", [t.comp("CircleCollider2D", radius=0.4), t.comp("TowerCollider")])
    solid["layer"] = 29
    refund = {"LootDrops": [{"LootTemplate": {"$asset": "Prefabs/Loot/" + POWER_STONE}, "Chance": 1,
                             "Amount": {"Min": 1, "Max": 1}}]}
    smoke = t.comp("StructureSmoke", **{"%sSmokeParticleTemplate" % stage: {"$asset": smoke_path(stage)}
                                          for stage in SMOKES})
    return [t.comp("DropLoot", LootTable=refund), t.comp("RecallIndicator", Indicator={"$ref": mark["id"]}),
            smoke], [mark, solid]


def smoke_path(stage):
    return "Prefabs/Effects/%sSmokeTemplate" % stage


# The puff a recalled tower leaves, and the smoke that rises from a damaged one while it stands.
def effects():
    write(RECALL[len("Prefabs/"):], death.particles("TowerRecallTemplate", [0.75, 0.9, 1, 1], 24, 2.2, 0.5, 0))
    for stage, colour in SMOKES.items():
        main = {"duration": 1, "loop": True, "startLifetime": 1.2, "startSpeed": 0.6, "startSize": 0.22,
                "startColor": colour, "maxParticles": 40, "playOnAwake": True}
        write(smoke_path(stage)[len("Prefabs/"):], death.particles(
            stage + "SmokeTemplate", colour, 40, 0.6, 1.2, 0,
            {"main": main, "emission": {"rateOverTime": 8 + 6 * list(SMOKES).index(stage)},
             "sortingLayerName": "Entities"}))


# The crossbow turret: a base that stands, a head that turns to its target and shoots on a timer,
# its detection ring, its health and death, and the build's parts.
def crossbow_turret():
    kind = "CrossbowTurret"
    d = data("TowerData", kind)
    t = Template()
    head = t.obj("Head", [
        t.sprite("Sprites/Towers/CrossbowTurretHead", 2),
        t.comp("LookAt2D", Instant=d["LookAtInstantly"]),
        t.comp("FireProjectile", Team="Hero", ProjectileTemplate=d["ProjectileTemplate"],
               TravelSpeed=d["TravelSpeed"], MaxDistance=d["MaxDistance"], Damage=d["Damage"],
               MaxProjectiles=d.get("MaxProjectiles", 0), IsSingleTarget=d["IsSingleTarget"]),
        upgrades.tower_animator(t), t.comp("FireProjectileTimer", Delay=TURRET_FIRE_DELAY)], position=[0, 0.5, 0], scale=SPRITE_SCALE)
    base = t.obj("Base", [t.sprite("Sprites/Towers/CrossbowTurretBase", 1)], scale=SPRITE_SCALE)
    # Its bolts fly over pits and water, so it shoots what stands or flies over them.
    ring = t.obj("Range", [t.trigger(d["Range"]), t.comp("Attack", Team="Hero", LineOfSight=d["LineOfSight"],
                                                         CanAttackOverPit=True)])
    parts, children = build_parts(t)
    write("Towers/%sTemplate" % kind, t.obj(kind + "Template", [
        t.comp("Entity"), t.trigger(0.45),
        t.comp("Health", Team="Hero", MaxHealth=d["Health"], DefenseTypes="Turret", takeDamageSound=d["HitSound"]),
        t.comp("EntityAnimator", EntityName="TurretCrossbowTurret"),
        death.tower_die(t), *parts], [base, head, ring, *children], tag="Tower"))


# The ghost of a kind, drawn where a point-and-click build would put it, tinted by whether it can.
def preview(kind):
    t = Template()
    picture = t.comp("SpriteRenderer", sprite={"$asset": "Sprites/Towers/" + kind}, sortingLayerName="Entities",
                     sortingOrder=30, color=[1, 1, 1, 0.5])
    write("Towers/%sPreviewTemplate" % kind, t.obj(kind + "PreviewTemplate", [
        picture, t.comp("RTSBuildPreview", Sprite={"$ref": picture["id"]}, CanBuildColor=[1, 1, 1, 0.5],
                        CannotBuildColor=[1, 0.2, 0.2, 0.5])]))


# A power stone of the colour: a pickup on the collectible layer unless a tower drops it.
def power_stone(colour):
    t = Template()
    name = POWER_STONE if colour == "Green" else colour + POWER_STONE
    sprite = t.obj("Sprite", [t.comp("SpriteRenderer", sprite={"$asset": STONE_SPRITES[colour]},
                                     sortingLayerName="Entities", sortingOrder=5, color=STONE_COLOURS[colour])],
                   scale=[0.8, 0.8, 1])
    root = t.obj(name, [t.trigger(0.25), t.comp("PowerStone", Type=colour, IsPickup=True),
                        t.comp("PowerStoneIndicator", EdgeBuffer=36, IconTemplate={"$asset": STONE_ICON}),
                        t.comp("SaveInstantiation", TemplateGuid=PICKUP_GUIDS[name])], [sprite])
    root["layer"] = 17
    write("Loot/" + name, root)


# The icon under the level's canvas that points at a stone flying home off screen.
def stone_icon():
    t = Template()
    write(STONE_ICON[len("Prefabs/"):], t.obj("PowerStoneIconTemplate", [
        t.comp("RectTransform", anchorMin=[0, 0], anchorMax=[0, 0], pivot=[0.5, 0.5], anchoredPosition=[0, 0],
               sizeDelta=[28, 28]),
        t.comp("Image", sprite={"$asset": STONE_SPRITES["Green"]}, color=STONE_COLOURS["Green"],
               raycastTarget=False)]))


# A pickup on the collectible layer: the picture, a trigger the loot magnet meets, its part, and the
# template its saved copies are made from (set up only once dropped: the part adds its savers).
def pickup(name, sprite, colour, part, **fields):
    t = Template()
    picture = t.obj("Sprite", [t.comp("SpriteRenderer", sprite={"$asset": sprite}, sortingLayerName="Entities",
                                      sortingOrder=5, color=colour)], scale=[0.8, 0.8, 1])
    saved = [t.comp("SaveInstantiation", TemplateGuid=PICKUP_GUIDS[name])] if name in PICKUP_GUIDS else []
    root = t.obj(name, [t.trigger(0.25), t.comp(part, **fields)] + saved, [picture])
    root["layer"] = 17
    write("Loot/" + name, root)


# The hero of the pointer fixture: the fixtures' hero (fight.py, written first) building at the pointer
# and walking there or by the keys. Its build keys would take back each selection the wheel makes,
# and the controller manager would switch the pointer's mover off.
def pointer_hero():
    with open(os.path.join(common.CONTENT, "Resources", "Prefabs", "Characters", "FixtureHeroTemplate.json")) as f:
        root = json.load(f)["objects"][0]
    keys = {"RPGBuildController", "MovementControllerManager"}
    root["components"] = [c for c in root["components"] if c["type"] not in keys]
    next_id = max_id(root) + 1
    for i, kind in enumerate(["RTSMovementController", "RTSBuildController", "RTSBuildPreviewer"]):
        root["components"].append({"type": kind, "id": next_id + i})
    # Its root keeps the hero's name: the copy is "Hero", under which the scene-object registry finds it.
    write("Characters/PointerHeroTemplate", root)


# The hero of the camera fixture: the fixtures' hero carrying the main camera, which shows a part of
# the level around him as he walks, so that what lies away from him is off screen.
def camera_hero():
    with open(os.path.join(common.CONTENT, "Resources", "Prefabs", "Characters", "FixtureHeroTemplate.json")) as f:
        root = json.load(f)["objects"][0]
    next_id = max_id(root) + 1
    camera = {"id": next_id, "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
              "components": [{"type": "Camera", "id": next_id + 1,
                              "fields": {"orthographicSize": 4.5, "backgroundColor": [0.08, 0.09, 0.12, 1]}}]}
    root["children"] = root.get("children", []) + [camera]
    write("Characters/CameraHeroTemplate", root)


def max_id(o):
    ids = [o.get("id", 0)] + [c.get("id", 0) for c in o.get("components", [])]
    return max(ids + [max_id(child) for child in o.get("children", [])])


def write_all():
    pointer_hero()
    camera_hero()
    effects()
    stone_icon()
    crossbow_turret()
    for kind in EQUIPPED_KINDS:
        preview(kind)
    for colour in STONE_COLOURS:
        power_stone(colour)
    white = [1, 1, 1, 1]
    pickup("GoldKeyTemplate", "Sprites/Pickups/Key", white, "Key", Type="Gold")
    pickup("SilverKeyTemplate", "Sprites/Pickups/Key", [0.75, 0.8, 0.9, 1], "Key", Type="Silver")
    pickup("HealthPotionTemplate", "Sprites/Pickups/Potion", white, "HealthPotion")
    pickup("ArmorTemplate", "Sprites/Pickups/Heart", [0.55, 0.7, 1, 1], "Armor")
    # Under the scrap GUID of the default loot tables (content/Resources/ResourceDatabase.json).
    pickup("ScrapTemplate", "Sprites/Pickups/Scrap", white, "Scrap")
    # A puzzle part the hero collects like loot; its interaction is the scene's.
    pickup("CollectibleTemplate", "Sprites/Pickups/Coin", [0.8, 0.5, 1, 1], "Collectible",
           OnCollectSoundEffect="ObjectCollectibleCollect")
