"""What makes a monster act: its behaviour trees (Resources/Trees/Monsters) and, for each monster
template, the path agent, avoidance agent, tree and AI-variable table that go on its root, the table
filled from its monster data."""
import json
import os

from templates import common

TREES = "Trees/Monsters/"
# Avoidance layers of the game's agents (GravikRVOLayer).
MELEE_ENEMY, RANGED_ENEMY = 16, 32

# Every name a monster tree or the game's code reads, with its table and type in the tree.
VARIABLES = [("Hero", "GameObject"), ("Target", "GameObject"), ("Threat", "GameObject"), ("Speed", "Float"),
             ("HalfSpeed", "Float"), ("CheckDistanceDelay", "Float"), ("Range", "Float"), ("Aggro", "Float"),
             ("PatrolAggro", "Float"), ("Buffer", "Float"), ("LineOfSight", "Bool"), ("IsRanged", "Bool"),
             ("AttackDelay", "Float"), ("Heals", "Bool"), ("Team", "Team"), ("EnemyTeam", "Team")]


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


# The components of a monster's root that walk it, run its tree, take status effects and animate it
# from what happens (its controller under Controllers/Monsters, named after its kind).
def brain(t, d, kind, tree, entity_name, health):
    speed = d.get("Speed", 0)
    layer = RANGED_ENEMY if d.get("IsRanged", False) else MELEE_ENEMY
    agent = t.comp("PathAgent", maxSpeed=speed, repathRate=1.0 / speed if speed > 0 else 0.5, endReachedDistance=0.1)
    bt = t.comp("BehaviorTree", treeAsset=TREES + tree)
    status = t.comp("StatusEffects")
    animator = t.comp("Animator", controller={"$asset": "Controllers/Monsters/" + kind})
    return [agent, t.comp("AvoidanceAgent", radius=d.get("Radius", 0.4) * 0.8, maxSpeed=speed, layer=layer), bt,
            t.comp("AIVariables", vars=ai_variables(d)), status, animator,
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


def write_tree(name, root):
    path = os.path.join(common.CONTENT, "Resources", TREES + name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump({"version": 1, "variables": [{"name": n, "type": k} for n, k in VARIABLES], "root": root}, f,
                  indent=1)
        f.write("\n")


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
