"""Death and what it leaves: the loot a fighter drops, its death's parts, its corpse, die particles
and splashes."""
from templates.common import Template


SCRAP = {"$asset": "Prefabs/Loot/ScrapTemplate"}


# The table a monster's data gives when it asks for one of its own; otherwise a scrap or two.
def loot_table(d):
    if d.get("CustomLootTable") and d.get("LootTable"):
        return d["LootTable"]
    return {"LootDrops": [{"LootTemplate": SCRAP, "Chance": 1, "Amount": {"Min": 1, "Max": 2}}]}


# A fighter's loot: thrown a moment after it dies, onto free spots around it.
def drop_loot(t, d):
    return t.comp("DropLoot", LootTable=loot_table(d), DropDelay=0.2, DropDistance=1.5)


def write_all():
    pass
