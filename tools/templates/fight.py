"""The first fight: the hero, the arrow, a biting and a dart-spitting monster, a bat, and the pooled
sparks of their hits. The towers are in towers.py and arsenal.py."""
from templates import death
from templates.common import Template, data, impact, projectile, write
from templates.monsterai import brain


# A monster that chases and bites; its attack animation opens its bite.
def slime():
    d = data("MonsterData", "Slime")
    t = Template()
    # Its lunge reaches a body standing a node away.
    bite = t.obj("Bite", [t.trigger(0.9, enabled=False), t.comp("Damage", team=d["Team"], Amount=d["Damage"])])
    picture = t.picture("Sprites/Monsters/Slime")
    health = t.comp("Health", Team=d["Team"], MaxHealth=d["Health"], takeDamageSound=d["TakeDamageSound"])
    write("Monsters/SlimeTemplate", t.obj("SlimeTemplate", [
        t.comp("Entity"), t.kinematic(), t.trigger(0.4), health, t.hit(picture), death.drop_loot(t, d),
        death.monster_die(t)] + brain(t, d, "Slime", "MeleeChaser", "EnemySlime", health), [picture, bite],
        tag="Monster"))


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
        t.comp("Build", RecallParticleTemplate={"$asset": "Prefabs/Effects/TowerRecallTemplate"}),
        t.comp("RPGBuildController"), t.comp("Inventory"), t.comp("MovementControllerManager"),
        t.comp("RPGMovementController"),
        t.comp("GridMovement", Speed=5, DashSpeed=20, DashLength=3, DashCooldown=1, IsDashEnabled=True),
        t.hit(picture), death.hero_die(t)], [picture, swing, ring, magnet, marker], tag="Player"))


def write_all():
    impact("ArrowImpact", [1, 0.85, 0.4, 1])
    impact("DartImpact", [0.5, 0.85, 0.3, 1])
    projectile("Arrow", "Arrow", "ArrowImpact")
    projectile("Dart", "Default", "DartImpact")
    slime()
    dart_spitter()
    giant_bat()
    hero()
