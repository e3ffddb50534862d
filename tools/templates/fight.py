"""The first fight: the hero, the arrow, a biting and a dart-spitting monster, and the pooled sparks
of their hits. The towers are in towers.py."""
from templates.common import Template, data, impact, projectile, write


# A monster that bites what its attack chooses; its bite stays shut until the entity animator
# opens it from its attack animation.
def slime():
    d = data("MonsterData", "Slime")
    t = Template()
    bite = t.obj("Bite", [t.trigger(0.5, enabled=False), t.comp("Damage", team=d["Team"], Amount=d["Damage"])])
    ring = t.obj("Range", [t.trigger(d["Range"]), t.comp("Attack", Team=d["Team"])])
    picture = t.picture("Sprites/Monsters/Slime")
    write("Monsters/SlimeTemplate", t.obj("SlimeTemplate", [
        t.comp("Entity"), t.kinematic(), t.trigger(0.4),
        t.comp("Health", Team=d["Team"], MaxHealth=d["Health"], takeDamageSound=d["TakeDamageSound"]),
        t.hit(picture), t.comp("Die")], [picture, bite, ring], tag="Monster"))


# A monster that spits darts at what its attack chooses, turning its aim to it.
def dart_spitter():
    d = data("MonsterData", "GnoblingDartSpitter")
    t = Template()
    aim = t.obj("Aim", [
        t.comp("LookAt2D", Instant=True),
        t.comp("FireProjectile", Team=d["Team"], ProjectileTemplate=d["ProjectileTemplate"],
               TravelSpeed=d["TravelSpeed"], MaxDistance=d["MaxDistance"], Damage=d["Damage"],
               MaxProjectiles=d["MaxProjectiles"], IsSingleTarget=True),
        t.comp("FireProjectileTimer", Delay=d["FireProjectileDelay"])], position=[0, 0.3, 0])
    ring = t.obj("Range", [t.trigger(d["Range"]), t.comp("Attack", Team=d["Team"], LineOfSight=d["LineOfSight"])])
    picture = t.picture("Sprites/Monsters/GnoblingDartSpitter")
    write("Monsters/GnoblingDartSpitterTemplate", t.obj("GnoblingDartSpitterTemplate", [
        t.comp("Entity"), t.kinematic(), t.trigger(0.4),
        t.comp("Health", Team=d["Team"], MaxHealth=d["Health"], takeDamageSound=d["TakeDamageSound"]),
        t.comp("EntityAnimator", EntityName="EnemyGnoblingDartSpitter"),
        t.hit(picture), t.comp("Die")], [picture, aim, ring], tag="Monster"))


# The hero: its health, its build (which makes it entity 0) and build buttons, its movement, its swing, what it attacks
# and its loot magnet. Named "Hero" when placed, under which the scene-object registry finds it. The
# movement's controllers come before its mover, so that a key's request reaches the mover in the frame
# the key goes down; the dash upgrade is not in the game yet, so the hero has its dash.
def hero():
    t = Template()
    swing = t.obj("Swing", [t.trigger(0.6, enabled=False), t.comp("Damage", team="Hero", Amount=3)])
    ring = t.obj("Range", [t.trigger(1.5), t.comp("Attack", Team="Hero")])
    magnet = t.obj("Loot Magnet", [t.trigger(2.5), t.comp("CollectLoot", Acceleration=10)])
    # The cell where the held build button would put the tower, tinted by whether it can.
    marker = t.obj("Build Marker", [t.comp("SpriteRenderer", sprite={"$asset": "Sprites/Tiles/White"},
                                           sortingLayerName="Entities", sortingOrder=25, color=[1, 1, 1, 0.5]),
                                    t.comp("BuildPreviewer")])
    picture = t.picture("Sprites/Hero/Gravik_Down", [2, 2, 1])
    write("Characters/HeroTemplate", t.obj("HeroTemplate", [
        t.comp("Entity"), t.comp("CacheObject", Mode="Name"), t.kinematic(), t.trigger(0.4),
        t.comp("HeroHealth", Team="Hero", MaxHealth=100, DefenseTypes="Hero", takeDamageSound="CharacterGravikHit"),
        t.comp("Build"), t.comp("RPGBuildController"), t.comp("Inventory"), t.comp("MovementControllerManager"),
        t.comp("RPGMovementController"),
        t.comp("GridMovement", Speed=5, DashSpeed=20, DashLength=3, DashCooldown=1, IsDashEnabled=True),
        t.hit(picture)], [picture, swing, ring, magnet, marker], tag="Player"))


def write_all():
    impact("ArrowImpact", [1, 0.85, 0.4, 1])
    impact("DartImpact", [0.5, 0.85, 0.3, 1])
    projectile("Arrow", "Arrow", "ArrowImpact")
    projectile("Dart", "Default", "DartImpact")
    slime()
    dart_spitter()
    hero()
