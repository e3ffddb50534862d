"""The non-player characters that are not only guards: a slime that walks a patrol path until it
sees the hero, the smith who talks when the hero presses Interact by him, and a villager who follows
the hero; the tree the two townsfolk share (Resources/Trees/Npcs)."""
from templates import monsterai
from templates.common import Template, write
from templates.monsterai import task, var

# Where a patroller walks, round the rectangle in child order, relative to where it is placed.
PATROL_POINTS = [(-1, 3), (1, 3), (1, -3), (-1, -3)]
# The townsfolk walk a little slower than the hero, so a follower trails it.
TOWNSFOLK_SPEED = 3.0


# A slime guard that patrols: its Npc's one state walks the children of its "Path" in order, looping.
def slime_patroller():
    from templates.fight import slime_body
    t = Template()
    body = slime_body(t, "Slime", tree="Guard", controller="SlimeGuard")
    for c in body["components"]:
        if c["type"] == "AIVariables":
            c["fields"]["vars"]["Bools"].update({"IsIdle": False, "IsPatrol": False, "IsPatrolRandom": False})
            c["fields"]["vars"]["Floats"]["PatrolLoiterDuration"] = 0.0
    # Tinted as the standing guards are, a shade paler.
    body["children"][0]["components"][0]["fields"]["color"] = [1, 0.75, 0.55, 1]
    path = t.obj("Path", [], [t.obj("PathNode_%d" % i, [], position=[x, y, 0])
                              for i, (x, y) in enumerate(PATROL_POINTS)])
    patrol = t.comp("PatrollerBehavior", LoiterDuration=0.5)
    write("Npcs/SlimePatrollerTemplate", t.obj("SlimePatrollerTemplate", [patrol, t.comp("Npc")], [body, path]))


# Stands facing its post while idle; with no state, or following, walks to the "Hero" target and
# stops within its arrive distance.
def townsfolk_tree():
    stand = task("Sequence", [task("CompareSharedBool", variable=var("IsIdle"), compareTo=True),
                              task("NpcIdle", Facing=var("IdleFacing"))], abort="Self")
    follow = task("KeepSeeking", target=var("Hero"), arriveDistance=var("SeekArriveDistance"))
    monsterai.write_json("Trees/Npcs/Townsfolk", {"version": 1, "variables": [
        {"name": n, "type": k} for n, k in [("Hero", "GameObject"), ("Speed", "Float"), ("HalfSpeed", "Float"),
                                            ("SeekArriveDistance", "Float")] + monsterai.IDLE_VARIABLES],
        "root": task("Selector", [stand, follow])})


# A character of the town: no health, so nothing fights it; it walks the path graph round walls.
def townsfolk(t, name, sprite):
    agent = t.comp("PathAgent", maxSpeed=TOWNSFOLK_SPEED, repathRate=0.5, endReachedDistance=0.1)
    return t.obj(name, [
        t.comp("Entity"), t.comp("Seeker", traversableTags=monsterai.WALK_TAGS), agent,
        t.comp("BehaviorTree", treeAsset="Trees/Npcs/Townsfolk"),
        t.comp("AIVariables", vars={"Floats": {"Speed": TOWNSFOLK_SPEED, "HalfSpeed": TOWNSFOLK_SPEED * 0.5,
                                               "SeekArriveDistance": 0.0},
                                    "Bools": {"IsIdle": False, "IsIdleAlertable": False}})],
        [t.picture("Sprites/Hero/" + sprite)])


# The smith stands by his forge; the hero pressing Interact beside him starts his greeting, and the
# button takes a press again a second after the conversation ends.
def smith():
    t = Template()
    talk = {"$type": "MachineActionAdapter", "Action": {"$type": "PlayDialogue", "Dialogue": "Smith/Greeting",
                                                        "DialogueId": 1}}
    # The prompt floats over his head: world canvases draw under the characters' sprites.
    idle = t.comp("IdleBehavior", Facing="Down", Interactable=True, InteractMode="Always", OnInteract=talk, OffsetY=1.6)
    write("Npcs/SmithTemplate", t.obj("SmithTemplate", [idle, t.comp("Npc")], [townsfolk(t, "Smith", "Smith")]))


# A villager who follows the hero from the start, as close as a unit.
def follower():
    t = Template()
    follow = t.comp("FollowBehavior", TargetType="Hero")
    write("Npcs/VillagerTemplate", t.obj("VillagerTemplate", [follow, t.comp("Npc")],
                                         [townsfolk(t, "Villager", "Villager")]))


# The prompt an interact trigger floats over what the hero may use: the key that uses it, in a small
# canvas in the world.
def interact_prompt():
    t = Template()
    rect = {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5], "sizeDelta": [240, 40]}
    label = t.obj("Key", [t.comp("RectTransform", **rect),
                          t.comp("Text", text="", fontSize=36, color=[1, 0.85, 0.4, 1], alignment="MiddleCenter",
                                 raycastTarget=False),
                          t.comp("UpdateUIHotkey", Format="Press {0}", InputActionId=17)])
    write("UI/UIInteractTemplate", t.obj("UIInteractTemplate", [
        t.comp("RectTransform", **rect), t.comp("Canvas", renderMode="WorldSpace", sortingOrder=5),
        t.comp("CanvasGroup")], [label], scale=[0.01, 0.01, 1]))


def write_all():
    interact_prompt()
    slime_patroller()
    townsfolk_tree()
    smith()
    follower()
