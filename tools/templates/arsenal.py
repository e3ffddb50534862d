"""The arsenal: the towers that fire the other projectile kinds (shells, fans, discs, chained axes,
lightning, harpoons and the laser), their projectiles and beams, the ranged monsters' grenades,
bombs and heals, and the shielded guard. A tower's weapon is the one its kind's name says; its
launcher, range and health come from its kind's data asset."""
from templates import death, upgrades
from templates.towers import build_parts
from templates.common import SPRITE_SCALE, Template, data, write

SHADOW = [0, 0, 0, 0.35]

# Seconds between each kind's shots while its timer fires it (until attack animations do).
FIRE_DELAYS = {"MortarTurret": 1.6, "ScattershotTurret": 1.4, "ChakramTurret": 2.0, "AxeTurret": 1.2,
               "TeslaTurret": 2.2, "HarpoonTurret": 1.2, "SolarisTurret": 2.4}


def shadow(t, scale):
    return t.obj("Shadow", [t.comp("SpriteRenderer", sprite={"$asset": "Sprites/Tiles/White"}, color=SHADOW,
                                   sortingLayerName="Entities", sortingOrder=-1)], scale=scale)


# A tower of the kind: its base sprite, a head that turns to its target and fires its weapon on a
# timer, its detection ring, the health every tower has and the build's parts.
def tower(kind):
    d = data("TowerData", kind)
    t = Template()
    head = t.obj("Head", [
        t.comp("LookAt2D", Instant=d["LookAtInstantly"]),
        t.comp("FireProjectile", Team="Hero", ProjectileTemplate=d["ProjectileTemplate"],
               TravelSpeed=d["TravelSpeed"], MaxDistance=d["MaxDistance"], Damage=d["Damage"],
               MaxProjectiles=d.get("MaxProjectiles", 0), IsSingleTarget=d["IsSingleTarget"]),
        upgrades.tower_animator(t), t.comp("FireProjectileTimer", Delay=FIRE_DELAYS[kind])], position=[0, 0.5, 0])
    base = t.picture("Sprites/Towers/" + kind)
    ring = t.obj("Range", [t.trigger(d["Range"]), t.comp("Attack", Team="Hero", LineOfSight=d["LineOfSight"])])
    parts, children = build_parts(t)
    write("Towers/%sTemplate" % kind, t.obj(kind + "Template", [
        t.comp("Entity"), t.trigger(0.45),
        t.comp("Health", Team="Hero", MaxHealth=d["Health"], DefenseTypes="Turret"),
        death.tower_die(t), *parts], [base, head, ring, *children], tag="Tower"))


def damage(t, attack_types="Default", impact=None, radius=0.15, enabled=True, over_time=None):
    comps = [t.trigger(radius, enabled=enabled)]
    fields = {"AttackTypes": attack_types}
    if impact:
        fields["ImpactEffectTemplate"] = {"$asset": "Prefabs/Effects/%sTemplate" % impact}
    comps.append(t.comp("Damage", **fields))
    if over_time:
        comps.append(t.comp("DamageOverTime", Delay=over_time))
    return comps


# A shell that flies over the ground in an arc above its shadow and bursts where it lands.
def arched(name, sprite, kind="ArchedProjectile", radius=0.6, **fields):
    t = Template()
    picture = t.obj("Sprite", [t.sprite("Sprites/Projectiles/" + sprite, 20)], scale=SPRITE_SCALE)
    shade = shadow(t, [0.35, 0.2, 1])
    write("Projectiles/%sTemplate" % name, t.obj(name + "Template", [
        t.comp("Entity"), t.kinematic(), *damage(t, impact="ArrowImpact", radius=radius),
        t.comp(kind, SpriteTransform={"$ref": picture["id"]}, ShadowTransform={"$ref": shade["id"]}, **fields)],
        [shade, picture], tag="Projectile"))


def straight(name, sprite, attack_types="Arrow", kind="Projectile", **fields):
    t = Template()
    write("Projectiles/%sTemplate" % name, t.obj(name + "Template", [
        t.comp("Entity"), t.kinematic(), *damage(t, attack_types, "ArrowImpact", 0.12),
        t.comp(kind, **fields)], [t.picture("Sprites/Projectiles/" + sprite, order=20)], tag="Projectile"))


# A fan of pellets: the carrier stands where it was fired and its nozzle fires the children.
def scattershot():
    straight("Pellet", "Pellet")
    t = Template()
    nozzle = t.obj("Nozzle", [t.comp("FireProjectile", Team="Hero",
                                     ProjectileTemplate={"$asset": "Prefabs/Projectiles/PelletTemplate"})])
    write("Projectiles/ScattershotTemplate", t.obj("ScattershotTemplate", [
        t.comp("Entity"), t.comp("SpreadProjectile", ProjectileTemplate={"$asset": "Prefabs/Projectiles/PelletTemplate"},
                                 NumProjectiles=5, SpreadAngle=60, RandomVariance=4)], [nozzle]))


# A disc the physics moves: a solid circle that bounces off walls, and a trigger that cuts.
def chakram():
    t = Template()
    blade = t.obj("Blade", damage(t, "Chakram", "ArrowImpact", 0.25))
    write("Projectiles/ChakramTemplate", t.obj("ChakramTemplate", [
        t.comp("Entity"), t.comp("Rigidbody2D", drag=0, freezeRotation=True),
        t.comp("CircleCollider2D", radius=0.2),
        t.comp("BounceOffWallsProjectile", BounceSound="TurretChakramBounce")],
        [blade, t.picture("Sprites/Projectiles/Chakram", order=20)], tag="Projectile"))


# A beam's look: a line with a head sprite and a tail; with a material, the line repeats its texture
# every `repeat` units (which a scrolling renderer moves along).
def beam_look(name, width, colour, head, renderer="SimpleBeamRenderer", t=None, children=(), material=None,
              repeat=1.0, **fields):
    t = t or Template()
    moving = t.obj("HeadMoving", [t.sprite("Sprites/Projectiles/" + head, 21)], scale=[1, 1, 1])
    collide = t.obj("HeadCollide", [t.sprite("Sprites/Projectiles/" + head, 21)], scale=[1.4, 1.4, 1])
    falloff = t.obj("HeadFalloff", [t.sprite("Sprites/Projectiles/" + head, 21)], scale=[0.7, 0.7, 1])
    tail = t.obj("Tail", [t.sprite("Sprites/Projectiles/SolarOrb", 21)], scale=[0.6, 0.6, 1])
    line = t.comp("LineRenderer", startWidth=width, endWidth=width * 0.7, startColor=colour, endColor=colour,
                  sortingLayerName="Entities", sortingOrder=19)
    if material:
        line["fields"].update(sharedMaterial={"$asset": "Materials/" + material}, textureRepeatLength=repeat)
    beam = t.comp(renderer, **fields)
    write("Projectiles/%sTemplate" % name, t.obj(name + "Template", [
        line, beam, t.comp("BeamHeadTailRenderer", BeamHeadMoving={"$ref": moving["id"]},
                           BeamHeadCollide={"$ref": collide["id"]}, BeamHeadFalloff={"$ref": falloff["id"]},
                           BeamTail={"$ref": tail["id"]})], [moving, collide, falloff, tail, *children]))


def lightning_link():
    t = Template()
    write("Projectiles/LightningLinkTemplate", t.obj("LightningLinkTemplate", [
        t.comp("LineRenderer", startWidth=0.08, endWidth=0.05, startColor=[0.6, 0.9, 1, 1], endColor=[0.9, 1, 1, 0.9],
               sortingLayerName="Entities", sortingOrder=19),
        t.comp("LightningBeamRenderer")]))


# The tesla's lightning: a chain of links that zaps each target its link has reached.
def tesla():
    lightning_link()
    t = Template()
    write("Projectiles/TeslaLightningTemplate", t.obj("TeslaLightningTemplate", [
        t.comp("Entity"), *damage(t, "Electricity", "ArrowImpact", 0.05, over_time=0.6),
        t.comp("BeamPathRenderer", BounceTemplate={"$asset": "Prefabs/Projectiles/LightningLinkTemplate"}),
        t.comp("LightningBeamProjectile", BounceCount=3, BounceDistance=4, Lifespan=1.5)]))


# The harpoon: a line from the tower whose head, the hook, hurts for a second when it arrives.
def harpoon():
    line = Template()
    hook = line.obj("Hook", [line.kinematic(), *damage(line, "Harpoon", "ArrowImpact", 0.25)])
    beam_look("HarpoonLine", 0.1, [0.85, 0.85, 0.92, 1], "Harpoon", t=line, children=[hook])
    t = Template()
    write("Projectiles/HarpoonTemplate", t.obj("HarpoonTemplate", [
        t.comp("Entity"), t.comp("HarpoonProjectile", UseTransforms=True, Duration=6, HoldDuration=1.5,
                                 BeamTemplate={"$asset": "Prefabs/Projectiles/HarpoonLineTemplate"})],
        tag="Projectile"))


# The solaris laser: a scrolling beam to the first wall behind its target, hurting along its box.
def solaris():
    beam_look("SolarisBeam", 0.22, [1, 0.85, 0.3, 0.9], "SolarOrb", material="SolarisBeamMaterial", repeat=0.5,
              Scrolls=True, ScrollSpeed=2)
    t = Template()
    burn = t.obj("Burn", [t.comp("BoxCollider2D", isTrigger=True, size=[1, 0.2])])
    write("Projectiles/SolarisLaserTemplate", t.obj("SolarisLaserTemplate", [
        t.comp("Entity"), t.kinematic(), t.comp("Damage", AttackTypes="Default"), t.comp("DamageOverTime", Delay=0.4),
        t.comp("LaserBeamProjectile", ExtendToMaxDistance=True, Duration=1.2,
               BeamTemplate={"$asset": "Prefabs/Projectiles/SolarisBeamTemplate"})], [burn], tag="Projectile"))


# The ranged monsters' throws: a grenade lobbed at a spot near its target, a sapper's bomb that
# ends the sapper, and a shaman's heal that mends its side.
def monster_throws():
    arched("Grenade", "MortarShell", NullTargetFallbackMin=1, NullTargetFallbackMax=3)
    t = Template()
    write("Projectiles/SapperBombTemplate", t.obj("SapperBombTemplate", [
        t.comp("Entity"), t.kinematic(), *damage(t, "TurretDestroyer", "ArrowImpact", 1.2),
        t.comp("BombProjectile")], [t.picture("Sprites/Projectiles/Fireball", order=20)], tag="Projectile"))
    t = Template()
    write("Projectiles/ShamanHealTemplate", t.obj("ShamanHealTemplate", [
        t.comp("Entity"), t.kinematic(), t.trigger(1.5), t.comp("Heal"),
        t.comp("HealProjectile", DamageOverTime=True, Duration=1)], tag="Projectile"))


# A guard behind a shield of four parts (left, right, up, down); shown, a part knocks arrows away.
# The guard raises the part facing its target each time its attack chooses one.
def gnobling_guard():
    d = data("MonsterData", "GnoblingGuard")
    t = Template()
    parts = [t.obj(side, [t.sprite("Sprites/Projectiles/Spear", 5),
                          t.comp("BoxCollider2D", isTrigger=True, size=[0.5, 0.5]), t.comp("ShieldPart")],
                   position=pos) for side, pos in
             (("Left", [-0.4, 0, 0]), ("Right", [0.4, 0, 0]), ("Up", [0, 0.4, 0]), ("Down", [0, -0.4, 0]))]
    for p in parts:
        p["components"][2]["fields"] = {"Sprite": {"$ref": p["components"][0]["id"]},
                                        "Trigger": {"$ref": p["components"][1]["id"]}}
        # One part stands at a time: the shield raises the one facing what its attack chose.
        p["active"] = p["name"] == "Down"
    bite = t.obj("Bite", [t.trigger(0.5, enabled=False), t.comp("Damage", team=d["Team"], Amount=d["Damage"])])
    ring = t.obj("Range", [t.trigger(d["Range"]), t.comp("Attack", Team=d["Team"])])
    picture = t.picture("Sprites/Monsters/GnoblingGuard")
    write("Monsters/GnoblingGuardTemplate", t.obj("GnoblingGuardTemplate", [
        t.comp("Entity"), t.kinematic(), t.trigger(0.4),
        t.comp("Health", Team=d["Team"], MaxHealth=d["Health"], DefenseTypes="Shielded",
               takeDamageSound=d["TakeDamageSound"]),
        t.hit(picture), t.comp("Shield"), death.monster_die(t)], [picture, bite, ring, *parts], tag="Monster"))


def write_all():
    arched("MortarShell", "MortarShell")
    tower("MortarTurret")
    scattershot()
    tower("ScattershotTurret")
    chakram()
    tower("ChakramTurret")
    straight("ThrownAxe", "Axe", kind="BounceToNearbyTargetProjectile", BounceCount=2, CustomBounceDistance=True,
             CustomMaxDistance=4)
    tower("AxeTurret")
    tesla()
    tower("TeslaTurret")
    harpoon()
    tower("HarpoonTurret")
    solaris()
    tower("SolarisTurret")
    monster_throws()
    gnobling_guard()
