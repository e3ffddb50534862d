"""Towers and what the hero picks up: the crossbow turret, the parts every buildable tower carries,
the equipped kinds' previews, the power stones in their three colours,
keys, a health potion, armor and scrap."""
from templates import death
from templates.common import SPRITE_SCALE, Template, data, write

# The power stone's template is known by this GUID (content/Resources/ResourceDatabase.json): a
# stone saved with a level is made again from it.
POWER_STONE = "PowerStoneTemplate"
STONE_COLOURS = {"Green": [0.45, 1, 0.45, 1], "Yellow": [1, 1, 1, 1], "Blue": [0.45, 0.7, 1, 1]}
# The gem drawn for each colour: the cyan gem tints to green and blue, the coin is yellow already.
STONE_SPRITES = {"Green": "Sprites/Pickups/Gem", "Yellow": "Sprites/Pickups/Coin", "Blue": "Sprites/Pickups/Gem"}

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
    return [t.comp("DropLoot", LootTable=refund), t.comp("RecallIndicator", Indicator={"$ref": mark["id"]})], \
        [mark, solid]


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
        t.comp("FireProjectileTimer", Delay=TURRET_FIRE_DELAY)], position=[0, 0.5, 0], scale=SPRITE_SCALE)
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
