"""What makes a monster act: its behaviour trees (Resources/Trees/Monsters) and, for each monster
template, the path agent, avoidance agent, tree and AI-variable table that go on its root, the table
filled from its monster data; the guards that stand until alerted, the alert bell they ring, and
the zap trap that stuns what walks over it."""
import json
import os

from templates import common
from templates.common import Template, write

TREES = "Trees/Monsters/"
# Avoidance layers of the game's agents (GravikRVOLayer).
MELEE_ENEMY, RANGED_ENEMY = 16, 32

# Every name a monster tree or the game's code reads, with its table and type in the tree.
VARIABLES = [("Hero", "GameObject"), ("Target", "GameObject"), ("Threat", "GameObject"), ("Speed", "Float"),
             ("HalfSpeed", "Float"), ("CheckDistanceDelay", "Float"), ("Range", "Float"), ("Aggro", "Float"),
             ("PatrolAggro", "Float"), ("Buffer", "Float"), ("LineOfSight", "Bool"), ("IsRanged", "Bool"),
             ("AttackDelay", "Float"), ("Heals", "Bool"), ("Team", "Team"), ("EnemyTeam", "Team")]


# What a guard's states write and its tree reads besides (NpcBehavior).
IDLE_VARIABLES = [("IsIdle", "Bool"), ("IdleFacing", "Vector2Int"), ("IsIdleAlertable", "Bool"),
                  ("PatrollerGO", "GameObject")]
PATROL_VARIABLES = [("IsPatrol", "Bool"), ("IsPatrolRandom", "Bool"), ("PatrolLoiterDuration", "Float"),
                    ("PatrolPath", "GameObjectList")]


def is_ranged_only(d):
    return d.get("IsRanged", False) and not d.get("IsRangedAndMelee", False)


# The AI-variable table of a monster, as its data gives it.
def ai_variables(d):
    speed = d.get("Speed", 0)
    ranged = is_ranged_only(d)
    floats = {
        "Speed": speed, "HalfSpeed": speed * 0.5, "CheckDistanceDelay": 1.0 / speed if speed > 0 else 0,
        "Range": d.get("Range", 1.0), "Aggro": d.get("Aggro", 0), "PatrolAggro": d.get("PatrolAggro", 0),
        "Buffer": d.get("Buffer", 0.2) if ranged or d.get("HasBuffer", False) else 0,
        "AttackDelay": d.get("AttackDelay", 0) + d.get("AttackAnimationDuration", 0)}
    bools = {"LineOfSight": d.get("LineOfSight", False), "IsRanged": ranged, "Heals": d.get("Heals", False)}
    return {"Floats": floats, "Bools": bools, "Teams": {"Team": "Monster", "EnemyTeam": "Hero"}}


def ref(component):
    return {"$ref": component["id"]}


# The traversable-tag masks of path agents (PathGraphUtility::WalkTags and FlyTags).
WALK_TAGS = 249
FLY_TAGS = 251

# The components of a monster's root that walk it, run its tree, take status effects and animate it
# from what happens (its controller under Controllers/Monsters, named after its kind).
def brain(t, d, kind, tree, entity_name, health, extra_bools=None):
    speed = d.get("Speed", 0)
    layer = RANGED_ENEMY if d.get("IsRanged", False) else MELEE_ENEMY
    agent = t.comp("PathAgent", maxSpeed=speed, repathRate=1.0 / speed if speed > 0 else 0.5, endReachedDistance=0.1)
    bt = t.comp("BehaviorTree", treeAsset=TREES + tree)
    status = t.comp("StatusEffects")
    animator = t.comp("Animator", controller={"$asset": "Controllers/Monsters/" + kind})
    # Walkers path round pits and water, flyers over them; a pit under a walker is then a fall.
    seeker = t.comp("Seeker", traversableTags=FLY_TAGS if d.get("IsFlying", False) else WALK_TAGS)
    table = ai_variables(d)
    table["Bools"].update(extra_bools or {})
    return [seeker, agent, t.comp("AvoidanceAgent", radius=d.get("Radius", 0.4) * 0.8, maxSpeed=speed, layer=layer), bt,
            t.comp("AIVariables", vars=table), status, animator,
            t.comp("EntityAnimator", EntityName=entity_name, Health=ref(health), AIPath=ref(agent),
                   StatusEffects=ref(status), BehaviorTree=ref(bt), Animator=ref(animator))]


def var(name):
    return {"var": name}


def task(type_name, children=None, abort=None, **fields):
    n = {"type": type_name}
    if abort:
        n["abort"] = abort
    n.update(fields)
    if children:
        n["children"] = children
    return n


# Finds a target of the enemy team within the named reach, into the named variable.
def near(reach, into="Target", check=0.2, sight=True):
    fields = dict(TargetTeam=var("EnemyTeam"), Distance=var(reach), CheckTime=check, ReturnedObject=var(into))
    if sight:
        fields["LineOfSight"] = var("LineOfSight")
    return task("CheckDistance", **fields)


def attack():
    return task("Sequence", [near("Range"), task("AttackTarget", AttackDelay=var("AttackDelay"), Target=var("Target"))],
                abort="Both")


def chase():
    return task("Sequence", [near("Aggro", check=var("CheckDistanceDelay"), sight=False),
                             task("KeepSeeking", target=var("Target"), arriveDistance=0)], abort="LowerPriority")


def go_for_hero():
    return task("KeepSeeking", target=var("Hero"), arriveDistance=0)


def write_json(relative, content):
    path = os.path.join(common.CONTENT, "Resources", relative + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(content, f, indent=1)
        f.write("\n")


def write_tree(name, root, extra=()):
    write_json(TREES + name, {"version": 1, "variables": [{"name": n, "type": k} for n, k in VARIABLES + list(extra)],
                              "root": root})


# A guard stands facing its post, or walks its patrol path, and watches for the hero within its
# patrol aggro, in sight; seeing it raises the alarm, and alerted (its state gone) it fights as the
# melee chaser does.
def guard_tree():
    def watch():
        return task("Sequence", [
            task("CheckDistance", TargetTeam=var("EnemyTeam"), Distance=var("PatrolAggro"), CheckTime=0.2,
                 LineOfSight=True, ReturnedObject=var("Target")),
            task("Alert", PatrollerGO=var("PatrollerGO"))], abort="LowerPriority")

    def while_set(flag, act):
        return task("Sequence", [task("CompareSharedBool", variable=var(flag), compareTo=True),
                                 task("Selector", [watch(), act])], abort="Self")
    stand = while_set("IsIdle", task("NpcIdle", Facing=var("IdleFacing")))
    patrol = while_set("IsPatrol", task("Patrol", PatrolPath=var("PatrolPath"), IsPatrolRandom=var("IsPatrolRandom"),
                                        LoiterDuration=var("PatrolLoiterDuration")))
    write_tree("Guard", task("Selector", [stand, patrol, attack(), chase(), go_for_hero()]),
               IDLE_VARIABLES + PATROL_VARIABLES)


# The parameters a monster's entity animator writes. "Health" starts above 0, so that the die state
# waits until a health is written as 0.
MONSTER_PARAMETERS = [("FacingX", "int"), ("FacingY", "int"), ("MovementX", "int"), ("MovementY", "int"),
                      ("AttackX", "int"), ("AttackY", "int"), ("Health", "int", 1), ("Speed", "float"),
                      ("Attack", "trigger"), ("Hit", "trigger"), ("ForceHit", "trigger"), ("Continue", "trigger"),
                      ("Zapped", "bool"), ("Spawning", "bool"), ("HasHitAnimation", "bool"), ("HoldAttack", "bool")]


# A monster's controller (Controllers/Monsters/<kind>): it idles, attacks by its attack clip, stands
# zapped while stunned, and dies when its health reaches 0: its picture rears up and splats, and the
# die clip's last event ends the death (the corpse copies the picture as the clip leaves it, at its
# own size). A revival brings it back to idle.
# A controller's parameter list from (name, type[, default]) entries.
def parameters(entries):
    def param(entry):
        p = {"name": entry[0], "type": entry[1]}
        if len(entry) > 2:
            p["default"] = entry[2]
        return p
    return [param(e) for e in entries]


def monster_controller(kind, attack):
    splat = [{"path": "Sprite", "component": "Transform", "member": "localScale." + axis, "keys": keys}
             for axis, keys in (("x", [[0, 1.5], [0.12, 1.2], [0.28, 2.1], [0.36, 1.5]]),
                                ("y", [[0, 1.5], [0.12, 1.9], [0.28, 0.6], [0.36, 1.5]]))]
    alive = {"parameter": "Health", "mode": "greater", "threshold": 0}
    write_json("Controllers/Monsters/" + kind, {
        "$type": "AnimController", "parameters": parameters(MONSTER_PARAMETERS),
        "clips": {"Idle": {"length": 1, "loop": True}, "Attack": attack, "Zapped": {"length": 1, "loop": True},
                  "Die": {"length": 0.4, "loop": False, "curves": splat,
                          "events": [{"time": 0.4, "function": "OnDieAnimationComplete"}]}},
        "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
            {"name": "Idle", "clip": "Idle", "tag": "Idle"}, {"name": "Attack", "clip": "Attack", "tag": "Attack"},
            {"name": "Zapped", "clip": "Zapped", "tag": "Hit"}, {"name": "Die", "clip": "Die", "tag": "Die"}],
            "transitions": [
                {"from": "any", "to": "Die", "conditions": [{"parameter": "Health", "mode": "less", "threshold": 1}]},
                {"from": "any", "to": "Zapped", "conditions": [{"parameter": "Zapped"}, alive]},
                {"from": "Zapped", "to": "Idle", "conditions": [{"parameter": "Zapped", "mode": "ifNot"}]},
                {"from": "Idle", "to": "Attack", "conditions": [{"parameter": "Attack"}]},
                {"from": "Attack", "to": "Idle", "exitTime": 1},
                {"from": "Die", "to": "Idle", "conditions": [alive]}]}]})


def monster_controllers():
    # The slime's bite opens with its attack; the spitter's attack fires its dart.
    monster_controller("Slime", {"length": 0.3, "loop": False, "curves": [
        {"path": "Bite", "component": "CircleCollider2D", "member": "enabled", "keys": [[0, 0], [0.1, 1], [0.25, 0]]}]})
    monster_controller("GnoblingDartSpitter", {"length": 0.3, "loop": False,
                                               "events": [{"time": 0.15, "function": "Fire"}]})


# The guard's controller: the slime's, its attack clip lunging the sprite forward as it bites, so an
# attack shows.
def guard_controller():
    bite = {"path": "Bite", "component": "CircleCollider2D", "member": "enabled", "keys": [[0, 0], [0.1, 1], [0.25, 0]]}
    lunge = [{"path": "Sprite", "component": "Transform", "member": "localScale." + axis, "keys": keys}
             for axis, keys in (("x", [[0, 1.5], [0.1, 2.1], [0.3, 1.5]]), ("y", [[0, 1.5], [0.1, 1.1], [0.3, 1.5]]))]
    write_json("Controllers/Monsters/SlimeGuard", {
        "$type": "AnimOverrides", "controller": "Controllers/Monsters/Slime",
        "overrides": {"Attack": {"length": 0.3, "loop": False, "curves": [bite] + lunge}}})


# A slime that guards: an Npc standing idle until alerted, over the slime that fights. Placed, it is
# "SlimeGuard"; its character keeps the kind's name, by which its data and loot are found.
def slime_guard():
    from templates.fight import slime_body
    t = Template()
    body = slime_body(t, "Slime", tree="Guard", controller="SlimeGuard")
    for c in body["components"]:
        if c["type"] == "AIVariables":
            c["fields"]["vars"]["Bools"].update({"IsIdle": False, "IsIdleAlertable": False})
    # Tinted, so a guard reads apart from the slimes that roam.
    body["children"][0]["components"][0]["fields"]["color"] = [1, 0.62, 0.45, 1]
    idle = t.comp("IdleBehavior", Facing="Left", IsAttackable=True, OnAlertNextBehavior={"Type": "SeekHero"})
    write("Npcs/SlimeGuardTemplate", t.obj("SlimeGuardTemplate", [idle, t.comp("Npc")], [body]))


# The alarm bell: an alerted character that walks into its sensor rings it; it swings, its swing
# plays its sound, and it wakes what it is given and alerts the monsters in sight within 10.
def alert_bell():
    write_json("Controllers/Objects/AlertBell", {
        "$type": "AnimController", "parameters": [{"name": "Trigger", "type": "trigger"}],
        "clips": {"Still": {"length": 1, "loop": True},
                  "Ring": {"length": 1.2, "loop": False,
                           "curves": [{"component": "Transform", "member": "localEulerAngles.z",
                                       "keys": [[0, 0], [0.15, 25], [0.45, -25], [0.75, 15], [1.0, -8], [1.2, 0]]}],
                           "events": [{"time": 0.05, "function": "EventInvoke"}]}},
        "layers": [{"defaultState": "Still", "states": [{"name": "Still", "clip": "Still"}, {"name": "Ring", "clip": "Ring"}],
                    "transitions": [{"from": "Still", "to": "Ring", "conditions": [{"parameter": "Trigger"}]},
                                    {"from": "Ring", "to": "Still", "exitTime": 1}]}]})
    t = Template()
    bell_sprite = t.sprite("Sprites/EmoteSprites/Alarm", 2)
    bell_sprite["fields"]["color"] = [1, 0.85, 0.3, 1]
    picture = t.obj("Sprite", [bell_sprite,
                               t.comp("Animator", controller={"$asset": "Controllers/Objects/AlertBell"}),
                               t.comp("AnimationEventInvoker")], scale=[1.2, 1.2, 1])
    sensor = t.obj("Sensor", [t.trigger(1.5), t.comp("Sensor", Settings={"Target": "Tag", "TargetTags": ["Monster"]})])
    write("Objects/AlertBellTemplate", t.obj("AlertBellTemplate", [t.comp("Entity"), t.comp("AlertBell")],
                                             [picture, sensor]))


# A floor trap that stuns each monster that steps onto it for a second and a half, with a spark of
# damage.
def zap_trap():
    kind = "ZapTrap"
    t = Template()
    zap = t.obj("Zap", [t.trigger(0.45), t.comp("Damage", team="Hero", Amount=1),
                        t.comp("SlowEffect", Amount=1.0, Duration=1.5)])
    write("Towers/%sTemplate" % kind, t.obj(kind + "Template", [t.comp("Entity")],
                                            [t.picture("Sprites/Towers/" + kind, order=-2), zap], tag="Tower"))


def write_all():
    # Attacks what comes within its range, chases what comes within its aggro, else heads for the hero.
    write_tree("MeleeChaser", task("Selector", [attack(), chase(), go_for_hero()]))
    # The same, but first backs off from whatever comes inside its buffer while there is room to.
    write_tree("RangedAttacker", task("Selector", [
        task("Sequence", [near("Buffer", into="Threat", sight=False),
                          task("FleeTarget", target=var("Threat"), fleedDistance=var("Buffer"), lookAheadDistance=2)],
             abort="Both"),
        attack(), chase(), go_for_hero()]))
    # Goes to the most hurt ally in its aggro and heals it from its range; else keeps to the hero.
    write_tree("Healer", task("Selector", [
        task("Sequence", [task("CheckDistanceForHeal", TargetTeam=var("Team"), Distance=var("Range"), CheckTime=0.2,
                               ReturnedObject=var("Target")),
                          task("AttackTarget", AttackDelay=var("AttackDelay"), Target=var("Target"))], abort="Both"),
        task("Sequence", [task("CheckDistanceForHeal", TargetTeam=var("Team"), Distance=var("Aggro"),
                               CheckTime=var("CheckDistanceDelay"), ReturnedObject=var("Target")),
                          task("KeepSeeking", target=var("Target"), arriveDistance=0)], abort="LowerPriority"),
        go_for_hero()]))
    # Runs from what comes within its aggro while there is room, and otherwise stands.
    write_tree("Fleer", task("Selector", [
        task("Sequence", [near("Aggro", into="Threat", check=var("CheckDistanceDelay"), sight=False),
                          task("FleeTarget", target=var("Threat"), fleedDistance=var("Aggro"), lookAheadDistance=2)],
             abort="LowerPriority"),
        task("NpcIdle")]))
    guard_tree()
    monster_controllers()
    guard_controller()
    slime_guard()
    alert_bell()
    zap_trap()
