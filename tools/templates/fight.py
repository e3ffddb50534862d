"""The first fight: the hero and his boomerang, the arrow, a biting and a dart-spitting monster, a bat, and the pooled
sparks of their hits. The towers are in towers.py and arsenal.py."""
from templates import death
from templates.common import Template, data, impact, projectile, write
from templates.monsterai import brain


# A monster that chases and bites; its attack animation opens its bite. `tree` and `controller` let a
# guard (monsterai.py) be a slime with a mind of its own.
def slime_body(t, name, tree="MeleeChaser", controller="Slime"):
    d = data("MonsterData", "Slime")
    # Its lunge reaches a body standing a node away.
    bite = t.obj("Bite", [t.trigger(0.9, enabled=False), t.comp("Damage", team=d["Team"], Amount=d["Damage"])])
    picture = t.picture("Sprites/Monsters/Slime")
    health = t.comp("Health", Team=d["Team"], MaxHealth=d["Health"], takeDamageSound=d["TakeDamageSound"])
    return t.obj(name, [
        t.comp("Entity"), t.kinematic(), t.trigger(0.4), health, t.hit(picture), death.drop_loot(t, d),
        death.monster_die(t)] + brain(t, d, controller, tree, "EnemySlime", health), [picture, bite],
        tag="Monster")


def slime():
    write("Monsters/SlimeTemplate", slime_body(Template(), "SlimeTemplate"))


# A monster that keeps its distance and spits darts at what its tree attacks, turning its aim to it;
# its attack animation fires.
def dart_spitter():
    d = data("MonsterData", "GnoblingDartSpitter")
    t = Template()
    aim = t.obj("Aim", [
        t.comp("LookAt2D", Instant=True),
        t.comp("FireProjectile", Team=d["Team"], ProjectileTemplate=d["ProjectileTemplate"],
               TravelSpeed=d["TravelSpeed"], MaxDistance=d["MaxDistance"], Damage=d["Damage"],
               MaxProjectiles=d["MaxProjectiles"], IsSingleTarget=True)], position=[0, 0.3, 0])
    picture = t.picture("Sprites/Monsters/GnoblingDartSpitter")
    health = t.comp("Health", Team=d["Team"], MaxHealth=d["Health"], takeDamageSound=d["TakeDamageSound"])
    write("Monsters/GnoblingDartSpitterTemplate", t.obj("GnoblingDartSpitterTemplate", [
        t.comp("Entity"), t.kinematic(), t.trigger(0.4), health, t.hit(picture), death.drop_loot(t, d),
        death.monster_die(t)] + brain(t, d, "GnoblingDartSpitter", "RangedAttacker", "EnemyGnoblingDartSpitter",
                                      health), [picture, aim],
        tag="Monster"))


# A monster that flies, and so may hover over a pit or water, into which it falls when it dies.
def giant_bat():
    d = data("MonsterData", "GiantBat")
    t = Template()
    picture = t.picture("Sprites/Monsters/GiantBat")
    write("Monsters/GiantBatTemplate", t.obj("GiantBatTemplate", [
        t.comp("Entity"), t.kinematic(), t.trigger(0.4),
        t.comp("Health", Team=d["Team"], MaxHealth=d["Health"], takeDamageSound=d["TakeDamageSound"]),
        t.hit(picture), death.drop_loot(t, d), death.monster_die(t)], [picture], tag="Monster"))


# The hero's animator (Controllers/Hero/Gravik): it stands until its attack chooses a target, then
# throws, the throw's "Fire" event launching the boomerang. The attack chooses none while the one
# boomerang is out (its launcher holds one at a time), so it is thrown again only once caught; the
# "Attack" bool is never set, since a state that set it would set it again on leaving, after a quick
# catch had cleared it, and the hero would never throw again. Its parameters are those its entity
# animator writes.
HERO_PARAMETERS = [("FacingX", "int"), ("FacingY", "int"), ("MovementX", "int"), ("MovementY", "int"),
                   ("AttackX", "int"), ("AttackY", "int"), ("Health", "int"), ("Speed", "float"),
                   ("Attack", "bool"), ("Hit", "trigger"), ("Dash", "bool"), ("Build", "trigger"),
                   ("Zapped", "bool"), ("Spawning", "bool"), ("HasHitAnimation", "bool")]


def hero_controller():
    from templates.monsterai import parameters, write_json
    # The arm's swing: the picture leans into the throw and back.
    lean = {"path": "Sprite", "component": "Transform", "member": "localEulerAngles.z",
            "keys": [[0, 0], [0.08, -25], [0.25, 0]]}
    throws = [{"from": "Idle", "to": "Throw", "conditions": [
        {"parameter": axis, "mode": "notEqual"}]} for axis in ("AttackX", "AttackY")]
    write_json("Controllers/Hero/Gravik", {
        "$type": "AnimController",
        "parameters": parameters(HERO_PARAMETERS),
        "clips": {"Idle": {"length": 1, "loop": True},
                  "Throw": {"length": 0.25, "loop": False, "curves": [lean],
                            "events": [{"time": 0.08, "function": "Fire"}]}},
        "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
            {"name": "Idle", "clip": "Idle", "tag": "Idle"},
            {"name": "Throw", "clip": "Throw", "tag": "Attack"}],
            "transitions": throws + [{"from": "Throw", "to": "Idle", "exitTime": 1}]}]})


# The boomerang the hero throws: it homes in on its target, turns back at the first hit, a wall or
# the end of its range, and is caught again; it spins as it flies.
def boomerang():
    t = Template()
    picture = t.obj("Sprite", [t.sprite("Sprites/Projectiles/Boomerang", order=20),
                               t.comp("Rotate", Speed=720)], scale=[1.2, 1.2, 1])
    write("Projectiles/BoomerangTemplate", t.obj("BoomerangTemplate", [
        t.comp("Entity"), t.kinematic(), t.trigger(0.2),
        t.comp("Damage", ImpactEffectTemplate={"$asset": "Prefabs/Effects/ArrowImpactTemplate"}),
        t.comp("BoomerangProjectile")], [picture], tag="Projectile"))


# The hero: its health, its build (which makes it entity 0) and build buttons, its movement, its
# animator, the damage of its dash, its boomerang (off until its upgrade is owned), its loot magnet.
# Named "Hero" when placed, under which the scene-object registry finds it. The movement's
# controllers come before its mover, so that a key's request reaches the mover in the frame the key
# goes down; the dash upgrade is not in the game yet, so the hero has its dash.
def hero():
    t = Template()
    # What the hero hurts as he dashes through it; on only while he dashes.
    dash = t.obj("Dash Damage", [t.trigger(0.5, enabled=False), t.comp("Damage", team="Hero", Amount=3),
                                 t.comp("DashDamage")])
    # The boomerang's reach: it is thrown at the nearest monster in sight within it.
    attack = t.comp("BoomerangAttack", Team="Hero", LineOfSight=True)
    thrower = t.obj("Boomerang", [t.trigger(4.0), attack, t.comp(
        "FireProjectile", Team="Hero", ProjectileTemplate={"$asset": "Prefabs/Projectiles/BoomerangTemplate"},
        TravelSpeed=9, MaxDistance=6, Damage=2, MaxProjectiles=1, IsSingleTarget=True)])
    thrower["active"] = False
    magnet = t.obj("Loot Magnet", [t.trigger(2.5), t.comp("CollectLoot", Acceleration=10)])
    # The cell where the held build button would put the tower, tinted by whether it can.
    marker = t.obj("Build Marker", [t.comp("SpriteRenderer", sprite={"$asset": "Sprites/Tiles/White"},
                                           sortingLayerName="Entities", sortingOrder=25, color=[1, 1, 1, 0.5]),
                                    t.comp("BuildPreviewer")])
    picture = t.picture("Sprites/Hero/Gravik_Down", [2, 2, 1])
    health = t.comp("HeroHealth", Team="Hero", MaxHealth=100, DefenseTypes="Hero", takeDamageSound="CharacterGravikHit")
    movement = t.comp("GridMovement", Speed=5, DashSpeed=20, DashLength=3, DashCooldown=1, IsDashEnabled=True)
    animator = t.comp("Animator", controller={"$asset": "Controllers/Hero/Gravik"})
    entity_animator = t.comp("EntityAnimator", EntityName="CharacterGravik", Attack={"$ref": attack["id"]},
                             Health={"$ref": health["id"]}, Movement={"$ref": movement["id"]},
                             Animator={"$ref": animator["id"]})
    children = [picture, dash, thrower, magnet, marker]
    root = t.obj("HeroTemplate", [
        t.comp("Entity"), t.comp("CacheObject", Mode="Name"), t.kinematic(), t.trigger(0.4), health,
        t.comp("Build", RecallParticleTemplate={"$asset": "Prefabs/Effects/TowerRecallTemplate"}),
        t.comp("RPGBuildController"), t.comp("Inventory"), t.comp("MovementControllerManager"),
        t.comp("RPGMovementController"), movement, animator,
        entity_animator, t.hit(picture), death.hero_die(t)], children, tag="Player")
    write("Characters/HeroTemplate", root)
    # The fixtures' hero, as the first level has him: without the boomerang, which their levels,
    # numbered in a chapter past the first, would otherwise own, so that what they play stays the
    # first level's. Its root keeps the hero's name, under which its copy is "Hero".
    root["children"] = [c for c in children if c is not thrower]
    del entity_animator["fields"]["Attack"]
    write("Characters/FixtureHeroTemplate", root)


def write_all():
    impact("ArrowImpact", [1, 0.85, 0.4, 1])
    impact("DartImpact", [0.5, 0.85, 0.3, 1])
    projectile("Arrow", "Arrow", "ArrowImpact")
    projectile("Dart", "Default", "DartImpact")
    slime()
    dart_spitter()
    giant_bat()
    hero_controller()
    boomerang()
    hero()
