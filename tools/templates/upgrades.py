"""The upgrade trees: one tree of seven nodes for each tower kind and the hero's eight upgrades, their
terms in every language of content/Resources/Loc/GravikTerms.csv, and the hero upgrades' artifacts
(Resources/Data/ArtifactData). The names are those of the UpgradeType enumeration (src/shared/UpgradeType.h),
whose values the save indexes: keep each kind's names in value order."""
import csv
import io
import json
import os

from templates import common
from templates.common import Template, write

# Each kind's seven upgrades in value order: (name, English description, Chinese title, Chinese
# description, effect). Placeholders have no texts and no effect. An effect is a tuple read by
# actions() below.
PLACEHOLDER = None
TOWERS = {
    "CrossbowTurret": [
        ("SniperEye", "Sees and shoots 2 tiles further.", "狙击之眼", "视野和射程增加2格。", ("range", 2)),
        ("PoisonArrows", "Its bolts poison what they hit.", "毒箭", "弩箭会使命中的敌人中毒。", ("poison",)),
        ("GreasedGogs", "Shoots a quarter faster.", "润滑齿轮", "射击速度提高四分之一。", ("speed", 1.25)),
        ("GlidingArrows", "Its bolts fly faster.", "滑翔箭", "弩箭飞得更快。", ("projectile_speed", 3)),
        ("PiercingArrows", "Its bolts pass through one enemy.", "穿透箭", "弩箭可以穿透一个敌人。", ("pierce", 1)),
        ("ProjectileResistance", "Arrows and darts no longer hurt it.", "抗投射物", "箭矢和飞镖不再伤害它。", ("resist",)),
        ("DrillingArrows", "Its bolts pass through every enemy.", "钻头箭", "弩箭可以穿透所有敌人。", ("pierce", -1)),
    ],
    "SpinbladeTurret": [
        ("IronPlated", "10 more health.", "铁甲", "生命值增加10。", ("health", 10)),
        ("SteelBlades", "Its blades deal 1 more damage.", "钢刃", "刀刃伤害增加1。", ("damage", 1)),
        ("SteelPlated", "20 more health.", "钢甲", "生命值增加20。", ("health", 20)),
        ("ArrowCuttingBlades", "Its blades cut arrows and darts before they hurt it.", "断箭刃",
         "刀刃会在箭矢和飞镖伤到它之前将其斩断。", ("resist",)),
        ("FlyingBlades", "Reaches 1 tile further.", "飞刃", "攻击范围增加1格。", ("range", 1)),
        ("SerratedBlades", "Its blades deal 2 more damage.", "锯齿刃", "刀刃伤害增加2。", ("damage", 2)),
        ("ProjectileResistance", "Arrows and darts no longer hurt it.", "抗投射物", "箭矢和飞镖不再伤害它。", ("resist",)),
    ],
    "AxeTurret": [
        ("IronPlated", "10 more health.", "铁甲", "生命值增加10。", ("health", 10)),
        ("SteelPlated", "20 more health.", "钢甲", "生命值增加20。", ("health", 20)),
        ("SteelAxehead", "Its axe deals 1 more damage.", "钢斧头", "斧头伤害增加1。", ("damage", 1)),
        ("GreasedCogs", "Swings a quarter faster.", "润滑齿轮", "挥砍速度提高四分之一。", ("speed", 1.25)),
        ("SplittingAxe", "Its swing hits every enemy it touches.", "裂斧", "挥砍会击中所有碰到的敌人。", ("area",)),
        ("ProjectileResistance", "Arrows and darts no longer hurt it.", "抗投射物", "箭矢和飞镖不再伤害它。", ("resist",)),
        ("CleavingAxe", "Its axe deals 2 more damage.", "劈斧", "斧头伤害增加2。", ("damage", 2)),
    ],
    "BearTrap": [
        ("SturdyTrap", "Lasts 10 more.", "坚固陷阱", "耐久增加10。", ("health", 10)),
        ("IronTeeth", "Bites for 1 more damage.", "铁齿", "咬合伤害增加1。", ("damage", 1)),
        ("PoisonTeeth", "Its bite poisons.", "毒齿", "咬合会使敌人中毒。", ("poison",)),
        ("SpringBearTrap", "Throws back what it catches.", "弹簧捕兽夹", "会把夹住的敌人弹开。", ("knockback", 2)),
        ("BarbedTeeth", "Bites for 2 more damage.", "倒刺齿", "咬合伤害增加2。", ("damage", 2)),
        ("Placeholder5", PLACEHOLDER), ("Placeholder6", PLACEHOLDER),
    ],
    "FlamethrowerTurret": [
        ("Hellfire", "Its flames deal 1 more damage.", "地狱火", "火焰伤害增加1。", ("damage", 1)),
        ("WideNozzle", "Its flames reach 1 tile further.", "广口喷嘴", "火焰射程增加1格。", ("range", 1)),
        ("HighPressurizer", "Its flames reach 2 tiles further.", "高压器", "火焰射程增加2格。", ("range", 2)),
        ("IronPlated", "10 more health.", "铁甲", "生命值增加10。", ("health", 10)),
        ("ProjectileResistance", "Arrows and darts no longer hurt it.", "抗投射物", "箭矢和飞镖不再伤害它。", ("resist",)),
        ("EnhancedSwivel", "Turns to its target faster.", "强化转轴", "转向目标更快。", ("turn", 180)),
        ("SelfDestruct", "Its flames deal 2 more damage.", "自毁", "火焰伤害增加2。", ("damage", 2)),
    ],
    "MortarTurret": [
        ("SwiftShells", "Its shells fly faster.", "迅捷炮弹", "炮弹飞得更快。", ("projectile_speed", 3)),
        ("GreasedCogs", "Fires a quarter faster.", "润滑齿轮", "开火速度提高四分之一。", ("speed", 1.25)),
        ("IronPlated", "10 more health.", "铁甲", "生命值增加10。", ("health", 10)),
        ("ProjectileResistance", "Arrows and darts no longer hurt it.", "抗投射物", "箭矢和飞镖不再伤害它。", ("resist",)),
        ("PoisonShards", "Its shells poison what they hit.", "毒碎片", "炮弹会使命中的敌人中毒。", ("poison",)),
        ("WindBlast", "Its shells throw enemies back.", "风爆", "炮弹会把敌人击退。", ("knockback", 2)),
        ("WingedShells", "Shoots 2 tiles further.", "翼弹", "射程增加2格。", ("range", 2)),
    ],
    "PunchTurret": [
        ("IronPlated", "10 more health.", "铁甲", "生命值增加10。", ("health", 10)),
        ("SteelSprings", "Punches enemies further back.", "钢弹簧", "把敌人打得更远。", ("knockback", 2)),
        ("GreasedCogs", "Punches a quarter faster.", "润滑齿轮", "出拳速度提高四分之一。", ("speed", 1.25)),
        ("StunningPunch", "Its punch slows enemies.", "眩晕拳", "拳击会减慢敌人。", ("slow", 0.5, 1)),
        ("BrassKnuckles", "Punches for 1 more damage.", "铜指虎", "拳击伤害增加1。", ("damage", 1)),
        ("ProjectileResistance", "Arrows and darts no longer hurt it.", "抗投射物", "箭矢和飞镖不再伤害它。", ("resist",)),
        ("SpikedKnuckles", "Punches for 2 more damage.", "尖刺指虎", "拳击伤害增加2。", ("damage", 2)),
    ],
    "SpikeTrap": [
        ("SteelSpikes", "Its spikes deal 1 more damage.", "钢刺", "尖刺伤害增加1。", ("damage", 1)),
        ("SturdyTrap", "Lasts 10 more.", "坚固陷阱", "耐久增加10。", ("health", 10)),
        ("PoisonSpikes", "Its spikes poison.", "毒刺", "尖刺会使敌人中毒。", ("poison",)),
        ("GreasedCogs", "Strikes a quarter faster.", "润滑齿轮", "出刺速度提高四分之一。", ("speed", 1.25)),
        ("LongSpikes", "Its spikes deal 2 more damage.", "长刺", "尖刺伤害增加2。", ("damage", 2)),
        ("Placeholder5", PLACEHOLDER), ("Placeholder6", PLACEHOLDER),
    ],
    "ZapTrap": [
        ("SturdyTrap", "Lasts 10 more.", "坚固陷阱", "耐久增加10。", ("health", 10)),
        ("EnhancedCoils", "Zaps for 1 more damage.", "强化线圈", "电击伤害增加1。", ("damage", 1)),
        ("HighVoltage", "Zaps for 1 more damage.", "高电压", "电击伤害增加1。", ("damage", 1)),
        ("ProtractibleRods", "Zaps a wider circle.", "伸缩电杆", "电击范围更大。", ("size", 0.5)),
        ("ExtremeVoltage", "Zaps for 2 more damage.", "极高电压", "电击伤害增加2。", ("damage", 2)),
        ("OverPowered", "Zaps for 3 more damage.", "超载", "电击伤害增加3。", ("damage", 3)),
        ("Placeholder6", PLACEHOLDER),
    ],
    "TarTrap": [
        ("StickyTar", "Slows enemies more.", "黏性焦油", "更大幅度地减慢敌人。", ("slow", 0.2, 0)),
        ("DurableTar", "Lasts 10 more.", "耐久焦油", "耐久增加10。", ("health", 10)),
        ("PoisonTar", "Its tar poisons.", "毒焦油", "焦油会使敌人中毒。", ("poison",)),
        ("SturdyTrap", "Lasts 10 more.", "坚固陷阱", "耐久增加10。", ("health", 10)),
        ("TarGeyser", "Covers a wider circle.", "焦油喷泉", "覆盖范围更大。", ("size", 0.5)),
        ("ThickTar", "Enemies stay slow longer.", "浓稠焦油", "敌人被减速的时间更长。", ("slow", 0, 1)),
        ("Placeholder6", PLACEHOLDER),
    ],
    "ChakramTurret": [
        ("GlidingChakrams", "Its chakrams fly faster.", "滑翔飞轮", "飞轮飞得更快。", ("projectile_speed", 3)),
        ("IronPlated", "10 more health.", "铁甲", "生命值增加10。", ("health", 10)),
        ("ProjectileResistance", "Arrows and darts no longer hurt it.", "抗投射物", "箭矢和飞镖不再伤害它。", ("resist",)),
        ("SteelChakrams", "Its chakrams deal 1 more damage.", "钢飞轮", "飞轮伤害增加1。", ("damage", 1)),
        ("HeavyChakrams", "Its chakrams throw enemies back.", "重飞轮", "飞轮会把敌人击退。", ("knockback", 2)),
        ("SawingChakrams", "Its chakrams deal 2 more damage.", "锯齿飞轮", "飞轮伤害增加2。", ("damage", 2)),
        ("PoisonChakrams", "Its chakrams poison.", "毒飞轮", "飞轮会使敌人中毒。", ("poison",)),
    ],
    "TeslaTurret": [
        ("HighVoltage", "Its arcs deal 1 more damage.", "高电压", "电弧伤害增加1。", ("damage", 1)),
        ("IronPlated", "10 more health.", "铁甲", "生命值增加10。", ("health", 10)),
        ("ProjectileResistance", "Arrows and darts no longer hurt it.", "抗投射物", "箭矢和飞镖不再伤害它。", ("resist",)),
        ("Supercharged", "Its arcs jump to one more enemy.", "超级充能", "电弧多跳跃一个敌人。", ("bounces", 1)),
        ("Ultracharged", "Its arcs jump to two more enemies.", "极限充能", "电弧多跳跃两个敌人。", ("bounces", 2)),
        ("EnhancedCoils", "Reaches 1 tile further.", "强化线圈", "攻击范围增加1格。", ("range", 1)),
        ("LightningBolts", "Its arcs deal 2 more damage.", "闪电", "电弧伤害增加2。", ("damage", 2)),
    ],
    "FakeGoatTrap": [
        ("IronPlated", "10 more health.", "铁甲", "生命值增加10。", ("health", 10)),
        ("Shrapnel", "Its blast deals 1 more damage.", "弹片", "爆炸伤害增加1。", ("damage", 1)),
        ("PoisonShrapnel", "Its blast poisons.", "毒弹片", "爆炸会使敌人中毒。", ("poison",)),
        ("WindBlast", "Its blast throws enemies back.", "风爆", "爆炸会把敌人击退。", ("knockback", 2)),
        ("StunBlast", "Its blast slows enemies.", "眩晕爆炸", "爆炸会减慢敌人。", ("slow", 0.5, 1)),
        ("Placeholder5", PLACEHOLDER), ("Placeholder6", PLACEHOLDER),
    ],
    "HarpoonTurret": [
        ("SwiftHarpoon", "Its harpoon flies faster.", "迅捷鱼叉", "鱼叉飞得更快。", ("projectile_speed", 3)),
        ("DrillingHarpoon", "Its harpoon deals 1 more damage.", "钻头鱼叉", "鱼叉伤害增加1。", ("damage", 1)),
        # The harpoon asks for this one itself as it reels in.
        ("EnhancedReel", "Reels in heavy enemies faster.", "强化卷轴", "更快地拉回沉重的敌人。", None),
        ("IronPlated", "10 more health.", "铁甲", "生命值增加10。", ("health", 10)),
        ("ProjectileResistance", "Arrows and darts no longer hurt it.", "抗投射物", "箭矢和飞镖不再伤害它。", ("resist",)),
        ("SteelHarpoon", "Its harpoon deals 1 more damage.", "钢鱼叉", "鱼叉伤害增加1。", ("damage", 1)),
        ("BarbedHarpoon", "Its harpoon deals 2 more damage.", "倒刺鱼叉", "鱼叉伤害增加2。", ("damage", 2)),
    ],
    "SolarisTurret": [
        ("SunfireBeam", "Its beam deals 1 more damage.", "日炎光束", "光束伤害增加1。", ("damage", 1)),
        ("IronPlated", "10 more health.", "铁甲", "生命值增加10。", ("health", 10)),
        ("ProjectileResistance", "Arrows and darts no longer hurt it.", "抗投射物", "箭矢和飞镖不再伤害它。", ("resist",)),
        ("EnhancedReflector", "Its beam reaches 2 tiles further.", "强化反射镜", "光束射程增加2格。", ("range", 2)),
        ("SunPoisoning", "Its beam poisons.", "日光中毒", "光束会使敌人中毒。", ("poison",)),
        ("BlindingLight", "Its beam slows enemies.", "致盲之光", "光束会减慢敌人。", ("slow", 0.5, 1)),
        ("RotatorAttachment", "Turns to its target faster.", "旋转附件", "转向目标更快。", ("turn", 180)),
    ],
    "ScattershotTurret": [
        ("IronPlated", "10 more health.", "铁甲", "生命值增加10。", ("health", 10)),
        ("ProjectileResistance", "Arrows and darts no longer hurt it.", "抗投射物", "箭矢和飞镖不再伤害它。", ("resist",)),
        ("IronStones", "Its stones deal 1 more damage.", "铁石弹", "石弹伤害增加1。", ("damage", 1)),
        ("HeavyStones", "Its stones throw enemies back.", "重石弹", "石弹会把敌人击退。", ("knockback", 2)),
        ("ElfairyString", "Shoots 2 tiles further.", "精灵弦", "射程增加2格。", ("range", 2)),
        ("GreasedCogs", "Shoots a quarter faster.", "润滑齿轮", "射击速度提高四分之一。", ("speed", 1.25)),
        ("WideGroove", "Shoots one more stone at a time.", "宽槽", "每次多射出一颗石弹。", ("spread", 1)),
    ],
}

# The hero's upgrades in value order: (name, English title, English description, Chinese title,
# Chinese description, artifact icon, effect).
HERO = [
    ("Boots", "Boots", "Dash with the dash key.", "靴子", "按冲刺键冲刺。", "Dash", ("dash",)),
    ("Shield", "Shield", "Arrows and darts no longer hurt you.", "盾牌", "箭矢和飞镖不再伤害你。", "Armor", ("resist",)),
    ("Boomerang", "Boomerang", "Throws a boomerang at enemies near you.", "回旋镖", "向附近的敌人投掷回旋镖。", "Crit",
     ("boomerang",)),
    ("BiggerBag", "Bigger Bag", "A bag that holds more.", "更大的包", "能装更多东西的包。", "Loot", None),
    ("Warhammer", "Warhammer", "Your blows deal 1 more damage.", "战锤", "你的攻击伤害增加1。", "Damage", ("damage", 1)),
    ("WarHelm", "War Helm", "2 more health.", "战盔", "生命值增加2。", "Health", ("health", 2)),
    ("FireBoots", "Fire Boots", "Boots that leave a warm trail.", "火焰靴", "留下温暖足迹的靴子。", "Speed", None),
    ("Pickaxe", "Pickaxe", "Your dash breaks what stands in its way.", "镐", "你的冲刺能击碎挡路的东西。", "Magnet",
     ("pickaxe",)),
]

TERMS_FILE = "Loc/GravikTerms.csv"
TERM_PREFIXES = ("Upgrade/", "Artifact/")


def display_name(name):
    # A space before each capital inside a word, as the game shows a name with no term.
    return "".join((" " + c) if c.isupper() and i > 0 and (name[i - 1].isalnum() or name[i - 1] == "_") else c
                   for i, c in enumerate(name))


def modifiers(*mods):
    return {"$type": "UpgradeSystem.SetProjectileMods", "ProjectileModifiers": list(mods)}


def effect_stats(**stats):
    return {"$type": "UpgradeSystem.ModifyEffectStats", "EffectsStats": stats, "Modification": "Add"}


# The status effect the poison upgrades copy onto a tower's launcher or damage trigger.
POISON = "Upgrades/PoisonEffectTemplate"


# A node's action records for its effect.
def actions(t, effect):
    if effect is None:
        return [], []
    kind, *values = effect
    if kind == "poison":
        return [{"$type": "UpgradeSystem.AddEffects", "effects": [{"$asset": "Prefabs/" + POISON}]}], []
    records = {
        "range": lambda n: {"$type": "UpgradeSystem.SetAttackRange", "Range": n, "Relative": True},
        "speed": lambda m: {"$type": "UpgradeSystem.SetAttackSpeed", "Multiplier": m},
        "projectile_speed": lambda n: modifiers(
            {"$type": "ProjectileModifiers.SpeedMod", "TravelSpeed": n, "Relative": True}),
        "pierce": lambda n: modifiers({"$type": "ProjectileModifiers.PiercingMod", "PierceCount": n}),
        "bounces": lambda n: modifiers({"$type": "ProjectileModifiers.BounceCountMod", "Bounces": n, "Relative": True}),
        "spread": lambda n: modifiers(
            {"$type": "ProjectileModifiers.SpreadMod", "NumProjectiles": n, "NumProjectilesRelative": True}),
        "resist": lambda: {"$type": "UpgradeSystem.SetProjectileResistance", "ProjectileResistance": True},
        "health": lambda n: {"$type": "UpgradeSystem.SetHealth", "Health": n, "Relative": True},
        "damage": lambda n: {"$type": "UpgradeSystem.SetDamage", "Damage": n, "Relative": True},
        "area": lambda: {"$type": "UpgradeSystem.SetIsSingleTarget", "IsSingleTarget": False},
        "knockback": lambda n: effect_stats(KnockbackAmount=n),
        "slow": lambda amount, seconds: effect_stats(SlowAmount=amount, SlowDuration=seconds),
        "turn": lambda n: {"$type": "UpgradeSystem.SetLookAtSpeed", "Speed": n, "Relative": True},
        "size": lambda r: {"$type": "UpgradeSystem.SetDamageSize", "Radius": r, "Mode": "CircleCollider",
                           "Relative": True},
        "dash": lambda: {"$type": "UpgradeSystem.GiveDash"},
        "boomerang": lambda: {"$type": "UpgradeSystem.GiveBoomerang"},
        "pickaxe": lambda: {"$type": "UpgradeSystem.GivePickaxe"},
    }
    return [records[kind](*values)], []


def node(t, member, description, effect):
    records, extras = actions(t, effect)
    fields = {"type": member, "description": description}
    if records:
        fields["Actions"] = records
    return t.obj(member, [t.comp("UpgradeSystem.Upgrade", **fields)], extras)


# A kind's tree: the first upgrade is the root, the next two its children, the last four theirs
# (costs 25, 50, 75).
def tower_tree(t, kind):
    nodes = [node(t, kind + "_" + entry[0], entry[1] or "", entry[4] if entry[1] else None)
             for entry in TOWERS[kind]]
    for parent, first in ((1, 3), (2, 5), (0, 1)):
        nodes[parent].setdefault("children", []).extend([nodes[first], nodes[first + 1]])
    return t.obj(kind + "Upgrades", [t.comp("UpgradeSystem.UpgradeTree", Tower=kind)], [nodes[0]])


def hero_nodes(t):
    return [node(t, "Hero_" + name, desc, effect) for name, _, desc, _, _, _, effect in HERO]


def artifacts():
    folder = os.path.join(common.CONTENT, "Resources", "Data", "ArtifactData")
    os.makedirs(folder, exist_ok=True)
    for name, title, desc, _, _, icon, _ in HERO:
        with open(os.path.join(folder, "Hero_%sData.json" % name), "w") as f:
            json.dump({"$type": "ArtifactData", "DisplayName": title, "Description": desc,
                       "ThumbnailSprite": {"$asset": "Sprites/UpgradeIcons/UpgradeIcons/" + icon},
                       "Upgrade": "Hero_" + name}, f, indent=2, ensure_ascii=False)
            f.write("\n")


# The towers of the story, one at each point it reaches: the crossbow at the first level's start.
# The ClassicTD edition begins with the spinblade and the crossbow (its new save) and gains one a
# level.
STORY_UNLOCKS = [((1, 1, 0), "CrossbowTurret"), ((1, 1, 4), "SpinbladeTurret"), ((1, 2, 0), "AxeTurret"),
                 ((1, 3, 0), "BearTrap"), ((2, 1, 0), "MortarTurret"), ((2, 3, 0), "SpikeTrap"),
                 ((3, 1, 0), "PunchTurret"), ((3, 3, 0), "ZapTrap")]
CLASSIC_TD_UNLOCKS = [((1, 2, 0), "AxeTurret"), ((1, 3, 0), "MortarTurret"), ((2, 1, 0), "BearTrap")]


def unlocks():
    def sequence(entries):
        return {"TowerUnlocks": [{"Progress": {"Chapter": c, "Level": l, "Checkpoint": p}, "Tower": tower}
                                 for (c, l, p), tower in entries]}
    with open(os.path.join(common.CONTENT, "Resources", "TowerUnlockSettings.json"), "w") as f:
        json.dump({"$type": "TowerUnlockSettings", "Gravik": sequence(STORY_UNLOCKS),
                   "GravikClassicTD": sequence(CLASSIC_TD_UNLOCKS)}, f, indent=1)
        f.write("\n")


def term_rows():
    rows = []
    for kind, entries in TOWERS.items():
        for entry in entries:
            member = kind + "_" + entry[0]
            if entry[1] is PLACEHOLDER:
                continue
            rows.append(["Upgrade/%s:Title" % member, display_name(entry[0]), entry[2], entry[2]])
            rows.append(["Upgrade/%s:Description" % member, entry[1], entry[3], entry[3]])
    for name, title, desc, zh_title, zh_desc, _, _ in HERO:
        member = "Hero_" + name
        for prefix in ("Upgrade", "Artifact"):
            rows.append(["%s/%s:Title" % (prefix, member), title, zh_title, zh_title])
            rows.append(["%s/%s:Description" % (prefix, member), desc, zh_desc, zh_desc])
    return rows


# Puts this module's terms at the end of the language source in place of their earlier rows; the
# other rows stay as they stand.
def terms():
    path = os.path.join(common.CONTENT, "Resources", TERMS_FILE)
    with open(path, newline="", encoding="utf-8") as f:
        text = f.read()
    kept = []
    for record in _records(text):
        if not record.startswith(TERM_PREFIXES):
            kept.append(record)
    out = io.StringIO()
    csv.writer(out, lineterminator="\n").writerows(term_rows())
    with open(path, "w", newline="", encoding="utf-8") as f:
        f.write("".join(kept) + out.getvalue())


# The file's records as they stand, each with its line end (a quoted field may hold line breaks).
def _records(text):
    records, start, quoted = [], 0, False
    for i, c in enumerate(text):
        if c == '"':
            quoted = not quoted
        elif c == "\n" and not quoted:
            records.append(text[start:i + 1])
            start = i + 1
    if start < len(text):
        records.append(text[start:] + "\n")
    return records



# The workbench's bark: a conversation of the dialogue database, said by the mechanic beside it.
WORKBENCH_BARK = ("Workbench Barks/Mechanic - Upgrades", 3)


# A speech bubble over a speaker's head, shown while the speaker barks: a pale panel with the
# line's text, on a world-space canvas at a hundredth of a unit per canvas unit.
def speech_bubble(t):
    label = t.comp("Text", text="", fontSize=34, color=[0.1, 0.1, 0.14, 1], alignment="MiddleCenter",
                   raycastTarget=False)
    text = t.obj("Text", [t.comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5],
                                 anchoredPosition=[0, 0], sizeDelta=[-16, -8]), label])
    bubble = t.obj("Bark Bubble", [
        t.comp("RectTransform", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], pivot=[0.5, 0],
               anchoredPosition=[0, 0], sizeDelta=[500, 92]),
        t.comp("Canvas", renderMode="WorldSpace", sortingOrder=6),
        t.comp("Image", color=[0.96, 0.94, 0.86, 0.95], raycastTarget=False)], [text],
        position=[0, 1.0, 0], scale=[0.01, 0.01, 1])
    bubble["active"] = False
    return bubble, label


# The mechanic who keeps the workbench: a character that stands idle (the workbench makes its
# idle state bark when the hero talks to it) and barks in a bubble over its head. Placeholder
# picture: the hero's, in a smith's apron colours.
def mechanic():
    t = Template()
    bubble, label = speech_bubble(t)
    picture = t.obj("Sprite", [t.comp("SpriteRenderer", sprite={"$asset": "Sprites/Hero/Gravik_Down"},
                                      sortingLayerName="Entities", color=[0.95, 0.62, 0.32, 1])],
                    scale=common.SPRITE_SCALE)
    character = t.obj("Mechanic", [t.comp("AIVariables"), t.comp("Talk.BarkBubble", bubble={"$ref": bubble["id"]},
                                                                  label={"$ref": label["id"]})], [picture, bubble])
    write("Npcs/MechanicTemplate", t.obj("MechanicTemplate", [t.comp("IdleBehavior", Facing="Down", OffsetY=1.6), t.comp("Npc")],
                                         [character]))


# The workbench: a bench with scrap on it whose first frame hands its bark to the mechanic
# standing by.
def workbench():
    t = Template()
    bench = t.obj("Bench", [t.comp("SpriteRenderer", sprite={"$asset": "Sprites/Tiles/Crate"},
                                   sortingLayerName="Entities", color=[0.62, 0.5, 0.42, 1])], scale=[1.6, 1.1, 1])
    scrap = t.obj("Scrap", [t.comp("SpriteRenderer", sprite={"$asset": "Sprites/Pickups/Scrap"},
                                   sortingLayerName="Entities", sortingOrder=1)], position=[0, 0.2, 0],
                  scale=[0.8, 0.8, 1])
    title, bark_id = WORKBENCH_BARK
    write("Objects/WorkbenchTemplate", t.obj("WorkbenchTemplate", [t.comp("Workbench", Bark=title, BarkId=bark_id)],
                                             [bench, scrap]))


# The animator of a tower's firing head: what its attack-speed upgrades raise ("AttackAnimationSpeed",
# which its firing timer runs at). Placed on the head by the towers' templates.
TOWER_CONTROLLER = "Controllers/Towers/TowerHead"


def tower_controller():
    path = os.path.join(common.CONTENT, "Resources", TOWER_CONTROLLER + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump({"$type": "AnimController",
                   "parameters": [{"name": "AttackAnimationSpeed", "type": "float", "default": 1}],
                   "layers": [{"name": "Base Layer", "states": [{"name": "Idle"}]}]}, f, indent=1)
        f.write("\n")


# It keeps its parameters while switched off: the build switches a new tower off before its
# upgrades apply.
def tower_animator(t):
    return t.comp("Animator", controller={"$asset": TOWER_CONTROLLER}, keepAnimatorStateOnDisable=True)

def write_all():
    t = Template()
    write(POISON, t.obj("PoisonEffectTemplate", [t.comp("PoisonEffect")]))
    t = Template()
    write("Upgrades/TowerUpgradesTemplate", t.obj("TowerUpgradesTemplate", [t.comp("UpgradeSystem.TowerUpgradeManager")],
                                                  [tower_tree(t, kind) for kind in TOWERS]))
    t = Template()
    write("Upgrades/HeroUpgradesTemplate",
          t.obj("HeroUpgradesTemplate", [t.comp("UpgradeSystem.HeroUpgradeManager")], hero_nodes(t)))
    mechanic()
    workbench()
    tower_controller()
    unlocks()
    artifacts()
    terms()
