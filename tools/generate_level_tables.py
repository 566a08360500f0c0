#!/usr/bin/env python3
"""Writes data/level_data.json and data/boss_data.json from the curves below.

The level tables are authored as curves rather than by hand so that every
number moves smoothly from level to level: change a curve here, run

    python3 tools/generate_level_tables.py            # writes into data/
    python3 tools/generate_level_tables.py OUT_DIR    # writes elsewhere

and check the result with `starhop --check-data`. Only the JSON files are
read by the game; this script is an authoring aid.

Shape of the curves: a difficulty value D runs from 0 (first level) to 1
(last boss). Inside a chapter it climbs by 0.3/1.3, and each chapter starts
0.2/1.3 above the previous one, so a new chapter opens a little easier than
the boss that closed the last one. Trap kinds join one at a time (the new
kind starting with a small weight), mostly at a chapter's first level.
"""

import json
import math
import sys
from pathlib import Path

CHAPTER_SIZES = [8, 9, 10, 10, 11, 12]
CHAPTER_BOSSES = ["Boss_Gorlo", "Boss_Gorlina", "Boss_SkreeBird", "Boss_Gorlo", "Boss_Gorlina", "Boss_SkreeBird"]
BACKGROUND_COUNT = 6  # levelBg entries of the sprite collection

# The hopping Gorlo boss lands on the player's platforms and fires along
# them: it is the hardest to keep clear of for long, so it asks for fewer
# hits than the chapter's curve.
BOSS_HP_FACTOR = {"Boss_Gorlo": 0.85, "Boss_Gorlina": 1.0, "Boss_SkreeBird": 1.0}

TRAP_KINDS = ["Gorlo", "Gorlina", "Krompa", "SkreeBird", "Zindle"]
# Most traps of a kind alive at once; must match data/trap_data.json.
TRAP_MAX = {"Gorlo": 3, "Gorlina": 2, "Krompa": 2, "SkreeBird": 2, "Zindle": 2}
# Position (0-based, over the whole normal set) of the first level using a kind.
TRAP_UNLOCK = {"Gorlo": 0, "Gorlina": 3, "Krompa": 8, "SkreeBird": 17, "Zindle": 27}


def round_half_up(value):
    return int(math.floor(value + 0.5))


def ceil_to(value, step):
    return int(math.ceil(value / step) * step)


# The first levels after the tutorial ease a new player in: fewer points and
# more time, fading out over this many levels of the campaign.
INTRO_LEVELS = 5


def intro(position):
    """1 just after the tutorial, falling to 0 at position INTRO_LEVELS."""
    return max(0.0, 1.0 - position / INTRO_LEVELS)


def difficulty(chapter, index, size):
    within = index / (size - 1)
    return (0.2 * (chapter - 1) + 0.3 * within) / 1.3


SETS = {
    "normal": {
        "point_require": lambda d: 5 + 17 * d,
        "point_interval": lambda d: 3.0 - 1.0 * d,
        "point_duration": lambda d: 8.0 - 2.5 * d,
        "trap_interval": lambda d: 7.0 - 3.5 * d,
        "max_trap": lambda d: 1 + 3.5 * d,
        "time_factor": lambda d: 1.7 - 0.4 * d,
        "time_margin": 15,
        "intro_points": 3.0,
        "boss_time_extra": 0.7,
        "intro_seconds": 20,
        "boss_hp": lambda chapter: 8 + 3.6 * (chapter - 1),
        "weights": {"Gorlo": 10, "Gorlina": 8, "Krompa": 7, "SkreeBird": 6, "Zindle": 5},
        "ramp_levels": 6,
    },
    "easy": {
        "point_require": lambda d: 4 + 11 * d,
        "point_interval": lambda d: 2.6 - 0.6 * d,
        "point_duration": lambda d: 9.0 - 2.0 * d,
        "trap_interval": lambda d: 8.0 - 3.5 * d,
        "max_trap": lambda d: 1 + 2.5 * d,
        "time_factor": lambda d: 2.1 - 0.3 * d,
        "time_margin": 20,
        "intro_points": 1.5,
        "boss_time_extra": 0.3,
        "intro_seconds": 20,
        "boss_hp": lambda chapter: 6 + 1.8 * (chapter - 1),
        "weights": {"Gorlo": 10, "Gorlina": 7, "Krompa": 5, "SkreeBird": 4, "Zindle": 4},
        "ramp_levels": 10,
    },
}


def trap_rates(curve, position, d):
    rates = {}
    for kind in TRAP_KINDS:
        unlock = TRAP_UNLOCK[kind]
        if position < unlock:
            rates[kind] = 0
            continue
        weight = curve["weights"][kind]
        if kind == "Gorlo":
            # The first kind gives way a little as the others arrive.
            weight = weight - 3 * d
        ramp = min(1.0, 0.35 + 0.65 * (position - unlock) / curve["ramp_levels"])
        rates[kind] = max(1, round_half_up(weight * ramp))
    return rates


def make_level(curve, chapter, index, size, position):
    d = difficulty(chapter, index, size)
    is_boss = index == size - 1
    is_tutorial = chapter == 1 and index == 0
    rates = trap_rates(curve, position, d)
    drawable_max = sum(TRAP_MAX[kind] for kind in TRAP_KINDS if rates[kind] > 0)

    # Times are worked out from the unrounded curves, so rounding the
    # displayed values never makes a level's clock jump back and forth.
    exact_interval = curve["point_interval"](d)
    point_interval = round(exact_interval, 1)
    point_duration = round(curve["point_duration"](d), 1)
    trap_interval = round(curve["trap_interval"](d), 1)
    max_trap = round_half_up(curve["max_trap"](d))
    boss = "None"
    boss_hp = 0
    if is_boss:
        boss = CHAPTER_BOSSES[chapter - 1]
        boss_hp = round_half_up(curve["boss_hp"](chapter) * BOSS_HP_FACTOR[boss])
        point_require = boss_hp
        # The boss is the main threat: fewer, slower traps beside it.
        max_trap = max(1, max_trap - 2)
        trap_interval = round(trap_interval + 2.0, 1)
        # Dodging the boss costs diamonds: a boss level allows for more of
        # them missed than a normal level does.
        limit_time = ceil_to(boss_hp * exact_interval * (curve["time_factor"](d) + curve["boss_time_extra"])
                             + curve["time_margin"] + 10, 5)
    elif is_tutorial:
        # The tutorial level places one diamond and one Gorlo itself and is
        # won by that single diamond; the tutorial pauses the clock a while.
        point_require = 1
        limit_time = 90
    else:
        ease = intro(position)
        exact_require = curve["point_require"](d) - curve["intro_points"] * ease
        point_require = round_half_up(exact_require)
        limit_time = ceil_to(exact_require * exact_interval * curve["time_factor"](d) + curve["time_margin"]
                             + curve["intro_seconds"] * ease, 5)
    max_trap = min(max_trap, drawable_max)

    return {
        "Chapter": chapter,
        "LevelType": "Boss_Level" if is_boss else "Normal_Level",
        "Bg": (chapter - 1) % BACKGROUND_COUNT,
        "Boss": boss,
        "BossHp": boss_hp,
        "level": index + 1,
        "PointRequire": point_require,
        "PointInterval": point_interval,
        "PointDuration": point_duration,
        "TrapInterval": trap_interval,
        "MaxTrap": max_trap,
        "LimitTime": limit_time,
        "Gorlo_rate": rates["Gorlo"],
        "Gorlina_rate": rates["Gorlina"],
        "Krompa_rate": rates["Krompa"],
        "SkreeBird_rate": rates["SkreeBird"],
        "Zindle_rate": rates["Zindle"],
    }


def make_set(curve):
    chapters = {}
    position = 0
    for chapter, size in enumerate(CHAPTER_SIZES, start=1):
        levels = [make_level(curve, chapter, i, size, position + i) for i in range(size)]
        # The new-player ease gives its extra seconds back faster than the
        # curve adds them: a level never allows less time than the one
        # before it in its chapter, so a harder level is never also shorter.
        for before, level in zip(levels[1:-2], levels[2:-1]) if chapter == 1 else zip(levels[:-2], levels[1:-1]):
            level["LimitTime"] = max(level["LimitTime"], before["LimitTime"])
        chapters[str(chapter)] = levels
        position += size
    return chapters


def write_rows_json(path, sections):
    """Writes one level row per line so the tables stay readable in review."""
    lines = ["{"]
    for s, (name, chapters) in enumerate(sections):
        lines.append(f'  "{name}": {{')
        keys = list(chapters)
        for c, key in enumerate(keys):
            lines.append(f'    "{key}": [')
            rows = chapters[key]
            for r, row in enumerate(rows):
                comma = "," if r + 1 < len(rows) else ""
                lines.append("      " + json.dumps(row, separators=(", ", ": ")) + comma)
            lines.append("    ]" + ("," if c + 1 < len(keys) else ""))
        lines.append("  }" + ("," if s + 1 < len(sections) else ""))
    lines.append("}")
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")


def main():
    out_dir = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "data"
    out_dir.mkdir(parents=True, exist_ok=True)
    normal = make_set(SETS["normal"])
    easy = make_set(SETS["easy"])
    write_rows_json(out_dir / "level_data.json", [("levels", normal), ("easyLevels", easy)])

    bosses = [{"Boss": chapters[-1]["Boss"], "HP": chapters[-1]["BossHp"]} for chapters in normal.values()]
    boss_lines = ['{', '  "bossData": {', '    "rawBosss": [']
    for i, row in enumerate(bosses):
        boss_lines.append("      " + json.dumps(row, separators=(", ", ": ")) + ("," if i + 1 < len(bosses) else ""))
    boss_lines += ["    ]", "  }", "}"]
    (out_dir / "boss_data.json").write_text("\n".join(boss_lines) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
