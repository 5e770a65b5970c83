#!/usr/bin/env python3
"""Writes the game's stand-in data: assets/GameConfig.json (tuning), assets/Stages.json (the
fallback level data: 75 stages in ten areas, each area ending in a boss stage, the first one
long enough for its tutorial), assets/Achievements.plist, and the samples of the lists the Java side places in the writable
directory, assets/desktop/QuestList.plist and assets/desktop/DailyBonusList.plist.

Only the standard library; the output is deterministic, so re-running it gives the same files.
Usage: python3 tools/make_game_data.py [output directory, default: assets/]
"""

import json
import os
import plistlib
import random
import sys

AREA_SIZES = [7, 7, 7, 7, 7, 8, 8, 8, 8, 8]  # 75 stages
PATTERNS = 34

# Creature types by the area in which they first appear.
CREATURES = [
    ("Tobrel1", 0), ("Zub1", 0), ("Tobrel2", 1), ("Zub2", 2), ("Quenlowe1", 3),
    ("Palvo1", 4), ("Tobrel3", 5), ("Quenlowe2", 6), ("Zub3", 7), ("Palvo2", 8),
]
BOSSES = ["BossZub1", "BossZub2", "BossTobrel1", "BossTobrel2", "BossQuenlowe1",
          "BossPalvo1", "BossZub3", "BossQuenlowe2", "BossTobrel3", "BossPalvo2"]
MYSTERY = ["MysteryTobrel", "MysteryZub", "MysteryQuenlowe", "MysteryPalvo"]
AREA_COLOURS = ["255,140,0,255", "60,180,75,255", "0,130,200,255", "145,30,180,255",
                "230,25,75,255", "255,225,25,255", "240,50,230,255", "0,128,128,255",
                "170,110,40,255", "212,175,55,255"]
MOVEMENTS = ["STRAIGHT", "ZIGZAG", "HORIZONTAL_BEZIER", "HORIZONTAL_BEZIER_REVERSE",
             "APPEAR_FROM_MIDDLE", "MOVESIDEWARDS"]
WEAPONS = [("WEAPON0", "Kitchenzooka"), ("WEAPON1", "Gramagun"), ("WEAPON2", "Cricketgun"),
           ("WEAPON3", "Gizmothunder"), ("WEAPON4", "Pressure Cooker"),
           ("WEAPON5", "Rolling Pin Launcher")]
POWERUPS = [("Chappal of Death", "STRAIGHT", False), ("Dentures", "ZIGZAG", False),
            ("Kulfi Freeze", None, True), ("Cracker", None, True), ("Scream", None, True),
            ("Pickle Storm", "STRAIGHT", False), ("Masala Tornado", "ZIGZAG", False)]
BUFFS = [("BUFF_WALLHEALTH", 0.05, "Wall health +5% per buff"),
         ("BUFF_WEAPONRELOAD", 0.03, "Reload 3% faster per buff"),
         ("BUFF_WEAPONDMG", 0.05, "Weapon damage +5% per buff"),
         ("BUFF_BULLETSPEED", 0.04, "Bullets 4% faster per buff"),
         ("BUFF_POWERDMG", 0.05, "Power-up damage +5% per buff"),
         ("BUFF_GLOBBODMG", 0.04, "Globbos hit 4% softer per buff"),
         ("BUFF_POWERCOST", 0.03, "Power-ups cost 3% less sugar per buff")]


def sound(path):
    return "Audio/" + path + ".wav"


def creature(name, tier, rng, boss=False, mystery=False):
    health = 40 + tier * 25
    entry = {
        "health": health * (12 if boss else 1) if not mystery else health * 2,
        "score": (10 + tier * 5) * (20 if boss else 1),
        "damage": 4 + tier * 2 + (10 if boss else 0),
        "speed": 30 + tier * 3 - (10 if boss else 0),
        "range": 0 if tier % 3 != 2 or boss else 140 + tier * 5,
        "reloadtime": round(1.6 - tier * 0.05, 2),
        "bulletspeed": 180 + tier * 10,
        "attackoffset": 0.6,
        "atk_sfx": sound("globbos/" + name + "_attack"),
        "die_sfx": sound("globbos/" + name + "_die"),
        "hrt_sfx": [sound("globbos/" + name + "_hurt1"), sound("globbos/" + name + "_hurt2")],
        "movement": "STRAIGHT" if boss else MOVEMENTS[rng.randrange(len(MOVEMENTS))],
        "sugar": [{"p": 70, "count": 1 + tier // 3}, {"p": 30, "count": 2 + tier // 2}],
        "model": "Globbos/" + name + ".sam",
        "scale": 1.4 if boss else 0.8,
    }
    if entry["range"]:
        entry["projectile"] = "globbo_spit.png"
    if not boss:
        entry["minScale"] = 0.7
        entry["maxScale"] = 0.9
    if mystery:
        entry["colorparts"] = ["body", "eyes"]
        entry["partcol"] = ["255,215,0,255", "255,255,255,255"]
        entry["movement"] = "ZIGZAG"
    return entry


def game_config():
    rng = random.Random(7)
    config = {
        "sfx": {
            "button": sound("ui/button"), "close": sound("ui/close"), "swipe": sound("ui/swipe"),
            "result": sound("ui/result"), "defeat": sound("stage/defeat"),
            # A list: each wave plays one of them.
            "wave_start": [sound("stage/wave_start")],
            "flawless_victory": sound("stage/flawless_victory"),
            "victory": sound("stage/victory"), "shaky_victory": sound("stage/shaky_victory"),
            "projectile_dmg": sound("stage/projectile_dmg"),
            "melee_dmg": sound("stage/melee_dmg"),
        },
        "weapons": [],
        "walls": [],
        "powerups": [],
        "buffs": {},
        "globbos": {},
        "children": {},
        "mysteryglobbos": {"Names": MYSTERY},
    }
    sku = 16
    for i, (item, name) in enumerate(WEAPONS):
        levels = []
        for level in range(5):
            entry = {
                "bulletspeed": 300 + i * 20 + level * 25,
                "reloadtime": round(0.9 - i * 0.05 - level * 0.05, 2),
                "damage": 10 + i * 4 + level * 5,
                "bulletColor": "1,%.2f,%.2f,1" % (0.2 * (i % 3), 0.15 * level),
                "bulletImg": "Weapons/bullet_w%d.png" % i,
                "GunImg": "Weapons/gun_w%d_l%d.png" % (i, level),
                "cost": 0 if level == 0 else 250 * (i + 1) * level,
            }
            if level > 0 and level % 2 == 0:
                entry["skuid"] = "SKU_VNT_00%d" % sku
                sku += 1
            levels.append(entry)
        weapon = {"id": item, "name": name,
                  "info": "%s: the kitchen's answer to Globbos." % name,
                  "sfx": sound("weapons/" + item.lower()), "upgrades": levels}
        if i > 0:
            weapon["unlockinfo"] = "Finish area %d to unlock" % (2 * i)
        if i == 3:
            weapon["upgrades"][0]["colorparts"] = ["apron"]
        config["weapons"].append(weapon)
    for level in range(5):
        wall = {"name": "Wall level %d" % (level + 1), "health": 100 + 50 * level,
                "spf": 2 + level, "maxs": 10, "icon": "Walls/wall_icon_%d.png" % level,
                "model": "Walls/wall_%d.plist" % level, "cost": 0 if level == 0 else 400 * level}
        if level in (2, 4):
            wall["skuid"] = "SKU_VNT_00%d" % sku
            sku += 1
        config["walls"].append(wall)
    for i, (name, movement, auto) in enumerate(POWERUPS):
        levels = []
        for level in range(4):
            # Kulfi freezes: its hit does no damage, it stuns.
            damage = 0 if name == "Kulfi Freeze" else 30 + i * 5 + level * 10
            entry = {"duration": 2.0 + level * 0.5, "reloadtime": 12.0 - level,
                     "damage": damage, "sugar": FIRST_POWERUP_SUGAR if i == 0 else 20 + i * 5,
                     "aoe": 60 + level * 10, "cost": 0 if level == 0 else 300 * (i + 1) * level}
            if level == 3:
                entry["skuid"] = "SKU_VNT_00%d" % sku
                sku += 1
            levels.append(entry)
        powerup = {"name": name, "info": "%s clears the lane." % name,
                   "icon": "PowerUps/p%d.png" % i, "model": "PowerUps/p%d.sam" % i,
                   "auto": auto, "effect": "PowerUps/effect_p%d.png" % i, "attackoffset": 0.4,
                   "in_sfx": sound("powerups/p%d_in" % i), "atk_sfx": sound("powerups/p%d_atk" % i),
                   "out_sfx": sound("powerups/p%d_out" % i), "upgrades": levels}
        if movement:
            powerup["movement"] = movement
        if i > 1:
            powerup["unlockinfo"] = "Beat the boss of area %d to unlock" % (i + 1)
        config["powerups"].append(powerup)
    for name, factor, info in BUFFS:
        config["buffs"][name] = {"factor": factor, "icon": "Buffs/%s.png" % name.lower(),
                                 "info": info}
    for name, tier in CREATURES:
        config["globbos"][name] = creature(name, tier, rng)
    for tier, name in enumerate(BOSSES):
        config["globbos"][name] = creature(name, tier, rng, boss=True)
    for tier, name in enumerate(MYSTERY):
        config["globbos"][name] = creature(name, tier * 2, rng, mystery=True)
    start = 0
    for area, size in enumerate(AREA_SIZES):
        shown = start + size // 2 + 1  # stage number (from 1) whose indicator holds the cage
        config["children"][str(shown)] = {
            "model": "Children/child%d.sam" % (area + 1), "scale": 0.6,
            "stage": start + size - 1, "colorparts": ["shirt"],
            "partcol": [AREA_COLOURS[area]], "effect_sfx": sound("map/child_free"),
        }
        start += size
    return config


# The first stage holds the power-up lesson, which waits until the sugar pays for the first
# power-up: a fourth small wave and a cheaper first power-up let a player who only shoots earn it
# with creatures still on the field to use it on. The extra wave is drawn apart, so every other
# stage stays as it was.
FIRST_STAGE_EXTRA_PATTERNS = [8]
FIRST_POWERUP_SUGAR = 10


def stages():
    rng = random.Random(2024)
    extra_rng = random.Random(1)
    all_stages = []
    areas = []
    start = 0
    for area, size in enumerate(AREA_SIZES):
        pool = [name for name, first in CREATURES if first <= area]
        for k in range(size):
            stage_index = start + k
            waves = []
            boss_stage = k == size - 1
            wave_count = 3 + stage_index // 12
            for w in range(wave_count):
                kinds = rng.sample(pool, min(len(pool), 1 + (w + area) % 3))
                weights = [rng.randint(1, 10) for _ in kinds]
                total = sum(weights)
                probs = [int(100 * x / total) for x in weights]
                probs[-1] += 100 - sum(probs)  # the weights of a wave sum to 100
                waves.append({
                    "pattern": rng.randrange(PATTERNS) if stage_index > 0 else [0, 29, 8][w % 3],
                    "delay": round(6.0 + rng.random() * 4.0 - area * 0.2, 1),
                    "probabilities": [{"jtype": t, "prob": p} for t, p in zip(kinds, probs)],
                })
            if stage_index == 0:
                for pattern in FIRST_STAGE_EXTRA_PATTERNS:
                    waves.append({
                        "pattern": pattern,
                        "delay": round(7.0 + extra_rng.random() * 2.0, 1),
                        "probabilities": [{"jtype": "Zub1", "prob": 50},
                                          {"jtype": "Tobrel1", "prob": 50}],
                    })
            rewards = [{"reward": "COINS", "count": 50 + stage_index * 10}]
            if boss_stage:
                waves.append({"pattern": 0, "delay": 12.0,
                              "probabilities": [{"jtype": BOSSES[area], "prob": 100}]})
                rewards.append({"reward": "PREMIUM_COINS", "count": 2 + area})
            elif stage_index % 5 == 4:
                rewards.append({"reward": BUFFS[stage_index % len(BUFFS)][0], "count": 1})
            waves[-1]["rewards"] = rewards
            all_stages.append(waves)
        end = start + size - 1
        area_rewards = [{"reward": "COINS", "count": 500 * (area + 1)}]
        unlocks = {1: "WEAPON1", 2: "KULFI", 3: "WEAPON2", 4: "CRACKER", 5: "SCREAM",
                   6: "WEAPON3", 7: "POWERUP5", 8: "WEAPON4", 9: "POWERUP6"}
        if area in unlocks:
            area_rewards.append({"reward": unlocks[area], "count": 1})
        dialogs = [{"pos": "160,300", "stage": start, "icon": "Dialogs/zozi.png",
                    "text": ["Area %d! The Globbos are back." % (area + 1),
                             "Keep that wall standing."]},
                   {"pos": "170,320", "stage": end, "icon": "Dialogs/%s.png" % BOSSES[area],
                    "text": ["You will never pass!", "Said every boss ever."]}]
        areas.append({"Start": start, "End": end, "Bg": "Backgrounds/area%d.png" % (area + 1),
                      "MonsterPng": "Bosses/%s.png" % BOSSES[area],
                      # The creature type the area's cards draw: its boss.
                      "icon": BOSSES[area],
                      "iconBg": AREA_COLOURS[area], "Dialogs": dialogs,
                      "rewards": area_rewards})
        start += size
    return {
        "Stages": all_stages,
        "Areas": areas,
        "End_Less_Params": {"Easy_End_WaveCount": 20, "Medium_End_WaveCount": 45,
                            "Globbo_Damage_Factor": 1.1, "Globbo_Health_Factor": 1.15,
                            "Globbo_Reload_Factor": 0.95, "Globbo_Speed": 1.05,
                            "Globbo_Speed_Cap": 2.0, "Recyle_Factor_Wave_Number": 10},
    }


ACHIEVEMENTS = [
    # id, task, quantity, cumulative, title, info, reward type, reward, coupon
    (1, "GLOBBO_KILLED", 1, True, "First Blood", "Squash your first Globbo.", "COINS", 50, ""),
    (2, "GLOBBO_KILLED", 100, True, "Globbo Buster", "Squash 100 Globbos.", "COINS", 200, ""),
    (3, "GLOBBO_KILLED", 1000, True, "Globbo Nemesis", "Squash 1000 Globbos.", "PREMIUM_COINS",
     5, "ZOZI1000"),
    (4, "GLOBBO_KILLED", 60, False, "Rampage", "Squash 60 Globbos in one stage.", "COINS", 150,
     ""),
    (5, "STAGES_COMPLETED", 10, True, "Wall Keeper", "Win 10 stages.", "COINS", 300, ""),
    (6, "STAGES_COMPLETED", 75, True, "Saviour of the Kitchen", "Win every stage.",
     "PREMIUM_COINS", 20, "ZOZIHERO"),
    (7, "FLAWLESS_STAGE", 5, True, "Not a Scratch", "Win 5 stages without a dent in the wall.",
     "COINS", 250, ""),
    (8, "SUGAR_COLLECTED", 500, True, "Sweet Tooth", "Collect 500 sugar.", "COINS", 100, ""),
    (9, "POWERUP_USED", 25, True, "Power Cook", "Use 25 power-ups.", "COINS", 150, ""),
    (10, "SIMULTANIUS_POWERUP", 1, True, "Double Trouble", "Use two power-ups at once.",
     "COINS", 100, ""),
    (11, "KILLED_BY_CHAPPAL", 50, True, "Chappal Master", "Squash 50 Globbos with the Chappal.",
     "COINS", 150, ""),
    (12, "FREEZE_BY_KULFI", 30, True, "Brain Freeze", "Freeze 30 Globbos with Kulfi.", "COINS",
     150, ""),
    (13, "COINS_SPENT", 5000, True, "Big Spender", "Spend 5000 coins on upgrades.", "COINS", 500,
     ""),
    (14, "WEAPON_UPGRADE", 4, True, "Tinkerer", "Upgrade a weapon to its top level.",
     "PREMIUM_COINS", 3, ""),
    (15, "WALL_UPGRADE", 4, True, "Fortress", "Upgrade the wall to its top level.",
     "PREMIUM_COINS", 3, ""),
    (16, "AREA_FINISHED", 5, True, "Halfway Home", "Finish five areas.", "COINS", 1000, ""),
    (17, "DESTROY_BOSS", 10, True, "Boss Breaker", "Beat ten bosses.", "PREMIUM_COINS", 10,
     "ZOZIBOSS"),
    (18, "DESTROY_BOSS1", 1, True, "Zub Who?", "Beat the first boss.", "COINS", 200, ""),
    (19, "WAVES_CLEARED_EASY", 50, True, "Endless Rookie", "Clear 50 endless waves on Easy.",
     "COINS", 300, ""),
    (20, "NUMBER_OF_DAYS_IN_SUCCESTION", 7, False, "Regular", "Play seven days in a row.",
     "PREMIUM_COINS", 5, ""),
    (21, "KILLED_MYSTERY_GLOBBO", 5, True, "Mystery Solved", "Catch five mystery Globbos.",
     "COINS", 250, ""),
]

QUESTS = [
    ("Warm-up", [("GLOBBO_KILLED", 20, 0, False, "Squash %d more Globbos", "COINS", 100)]),
    ("Sugar Rush", [("SUGAR_COLLECTED", 50, 0, True, "Collect %d more sugar", "COINS", 0),
                    ("POWERUP_USED", 3, 0, True, "Use %d more power-ups", "COINS", 200)]),
    ("Against the Clock", [("GLOBBO_KILLED", 40, 5, False, "Squash %d Globbos in 5 minutes",
                            "COINS", 0),
                           ("STAGES_COMPLETED", 2, 0, True, "Win %d more stages",
                            "BUFF_WEAPONDMG", 2)]),
    ("Handyman", [("WALL_UPGRADE", 1, 0, True, "Upgrade the wall %d more times", "COINS", 0),
                  ("WEAPON_UPGRADE", 2, 0, True, "Upgrade weapons %d more times", "COINS", 0),
                  ("COINS_SPENT", 1000, 0, True, "Spend %d more coins", "PREMIUM_COINS", 3)]),
    ("Boss Hunt", [("AREA_FINISHED", 2, 0, True, "Finish %d more areas", "COINS", 0),
                   ("KILLED_BY_CHAPPAL", 25, 10, False, "Chappal %d Globbos in 10 minutes",
                    "WEAPON1", 1)]),
    ("Endless Taste", [("WAVES_CLEARED_EASY", 10, 0, True, "Clear %d more endless waves",
                        "COINS", 0),
                       ("GLOBBOS_KILLED_EASY", 100, 0, True, "Squash %d more endless Globbos",
                        "BUFF_WALLHEALTH", 3)]),
]

# Per day: kills, reward, amount and the text shown after the amount.
DAILY = [(3, "COINS", 100, "COINS"), (4, "BUFF_WALLHEALTH", 1, "WALL HEALTH BUFF"),
         (5, "COINS", 250, "COINS"), (6, "PREMIUM_COINS", 2, "PREMIUM COINS"),
         (8, "WEAPON2", 1, "CRICKETGUN")]


def achievements():
    out = []
    for ident, task, quantity, cumulative, title, info, rtype, reward, coupon in ACHIEVEMENTS:
        out.append({"id": ident, "task": task, "quantity": quantity, "isCumulative": cumulative,
                    "timeLimit": 0, "title": title, "info": info,
                    "img": "Achievements/a%d.png" % ident, "rewardtype": rtype,
                    "reward": reward, "googleID": "CgkIu8bK3YkCEAIQ%02d" % (ident + 10),
                    "tokkoCoupon": coupon})
    return out


def quest_list():
    out = []
    ident = 100
    for title, tasks in QUESTS:
        entries = []
        for task, quantity, minutes, cumulative, info, rtype, reward in tasks:
            ident += 1
            entries.append({"id": ident, "task": task, "quantity": quantity,
                            "timeLimit": minutes, "isCumulative": cumulative, "info": info,
                            "title": title, "img": "Quests/%s.png" % task.lower(),
                            "rewardtype": rtype, "reward": reward})
        out.append({"title": title, "tasks": entries})
    return out


def daily_list():
    tasks = []
    for day, (quantity, rtype, reward, info) in enumerate(DAILY):
        tasks.append({"id": 200 + day, "task": "KILLED_MYSTERY_GLOBBO", "quantity": quantity,
                      "timeLimit": 0, "isCumulative": False,
                      "title": "Day %d" % (day + 1), "info": info,
                      "img": "DailyBonus/day%d.png" % (day + 1), "rewardtype": rtype,
                      "reward": reward})
    return [{"tasks": tasks}]


def write_plist(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        plistlib.dump(data, f, fmt=plistlib.FMT_XML, sort_keys=True)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..",
                                                             "assets")
    os.makedirs(out, exist_ok=True)
    for name, data in (("GameConfig.json", game_config()), ("Stages.json", stages())):
        with open(os.path.join(out, name), "w", encoding="utf-8") as f:
            json.dump(data, f, indent=1, sort_keys=False)
            f.write("\n")
    write_plist(os.path.join(out, "Achievements.plist"), achievements())
    write_plist(os.path.join(out, "desktop", "QuestList.plist"), quest_list())
    write_plist(os.path.join(out, "desktop", "DailyBonusList.plist"), daily_list())


if __name__ == "__main__":
    main()
