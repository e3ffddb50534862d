"""Towers and what the hero picks up: the equipped kinds' towers (placeholders that fire the
crossbow's arrow until their weapons exist) and previews, the power stones in their three colours,
keys, a health potion, armor and scrap."""
from templates.common import SPRITE_SCALE, Template, data, write

# The power stone's template is known by this GUID (content/Resources/ResourceDatabase.json): a
# stone saved with a level is made again from it.
POWER_STONE = "PowerStoneTemplate"
STONE_COLOURS = {"Green": [0.45, 1, 0.45, 1], "Yellow": [1, 1, 1, 1], "Blue": [0.45, 0.7, 1, 1]}
# The gem drawn for each colour: the cyan gem tints to green and blue, the coin is yellow already.
STONE_SPRITES = {"Green": "Sprites/Pickups/Gem", "Yellow": "Sprites/Pickups/Coin", "Blue": "Sprites/Pickups/Gem"}

# Seconds between a placeholder turret's shots (the crossbow's, until the animator fires them).
TURRET_FIRE_DELAY = 0.8

# The kinds the first towers save equips; each fires the arrow for now, under its own name.
PLACEHOLDER_KINDS = ["CrossbowTurret", "ScattershotTurret", "ChakramTurret", "MortarTurret"]


def pictures(t, kind):
    if kind == "CrossbowTurret":
        return ([t.obj("Base", [t.sprite("Sprites/Towers/CrossbowTurretBase", 1)], scale=SPRITE_SCALE)],
                "Sprites/Towers/CrossbowTurretHead")
    return [], "Sprites/Towers/" + kind


# A turret: the picture, a head that turns to its target and shoots on a timer, its detection ring,
# its health and death, the refund its loot drop throws (the first entry, pinned by the build) and
# the mark that lights while a held recall would take it.
def turret(kind):
    d = data("TowerData", kind)
    t = Template()
    below, head_sprite = pictures(t, kind)
    head = t.obj("Head", [
        t.sprite(head_sprite, 2),
        t.comp("LookAt2D", Instant=d["LookAtInstantly"]),
        t.comp("FireProjectile", Team="Hero", ProjectileTemplate=d["ProjectileTemplate"],
               TravelSpeed=d["TravelSpeed"], MaxDistance=d["MaxDistance"], Damage=d["Damage"],
               MaxProjectiles=d.get("MaxProjectiles", 0), IsSingleTarget=d["IsSingleTarget"]),
        t.comp("FireProjectileTimer", Delay=TURRET_FIRE_DELAY)],
        position=[0, 0.5 if below else 0.25, 0], scale=SPRITE_SCALE)
    ring = t.obj("Range", [t.trigger(d["Range"]), t.comp("Attack", Team="Hero", LineOfSight=d["LineOfSight"])])
    mark = t.obj("Recall Mark", [t.comp("SpriteRenderer", sprite={"$asset": "Sprites/Tiles/White"},
                                        sortingLayerName="Entities", sortingOrder=-1, color=[1, 0.85, 0.3, 0.45])],
                 scale=[0.9, 0.9, 1])
    mark["active"] = False
    # Solid for walkers once the hero is off it; the hero dashes through.
    solid = t.obj("Solid", [t.comp("CircleCollider2D", radius=0.4), t.comp("TowerCollider")])
    solid["layer"] = 29
    refund = {"LootDrops": [{"LootTemplate": {"$asset": "Prefabs/Loot/" + POWER_STONE}, "Chance": 1,
                             "Amount": {"Min": 1, "Max": 1}}]}
    write("Towers/%sTemplate" % kind, t.obj(kind + "Template", [
        t.comp("Entity"), t.trigger(0.45),
        t.comp("Health", Team="Hero", MaxHealth=d["Health"], DefenseTypes="Turret", takeDamageSound=d["HitSound"]),
        # The placeholders sound like the crossbow until their own sounds exist.
        t.comp("EntityAnimator", EntityName="TurretCrossbowTurret"),
        t.comp("Die"), t.comp("DropLoot", LootTable=refund),
        t.comp("RecallIndicator", Indicator={"$ref": mark["id"]})], [*below, head, ring, mark, solid], tag="Tower"))


# The ghost of a kind, drawn where a point-and-click build would put it.
def preview(kind):
    t = Template()
    write("Towers/%sPreviewTemplate" % kind, t.obj(kind + "PreviewTemplate", [
        t.comp("SpriteRenderer", sprite={"$asset": "Sprites/Towers/" + kind}, sortingLayerName="Entities",
               sortingOrder=30, color=[1, 1, 1, 0.5])]))


# A power stone of the colour: a pickup on the collectible layer unless a tower drops it.
def power_stone(colour):
    t = Template()
    name = POWER_STONE if colour == "Green" else colour + POWER_STONE
    sprite = t.obj("Sprite", [t.comp("SpriteRenderer", sprite={"$asset": STONE_SPRITES[colour]},
                                     sortingLayerName="Entities", sortingOrder=5, color=STONE_COLOURS[colour])],
                   scale=[0.8, 0.8, 1])
    root = t.obj(name, [t.trigger(0.25), t.comp("PowerStone", Type=colour, IsPickup=True)], [sprite])
    root["layer"] = 17
    write("Loot/" + name, root)


# A pickup on the collectible layer: the picture, a trigger the loot magnet meets, and its part.
def pickup(name, sprite, colour, part, **fields):
    t = Template()
    picture = t.obj("Sprite", [t.comp("SpriteRenderer", sprite={"$asset": sprite}, sortingLayerName="Entities",
                                      sortingOrder=5, color=colour)], scale=[0.8, 0.8, 1])
    root = t.obj(name, [t.trigger(0.25), t.comp(part, **fields)], [picture])
    root["layer"] = 17
    write("Loot/" + name, root)


def write_all():
    for kind in PLACEHOLDER_KINDS:
        turret(kind)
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
