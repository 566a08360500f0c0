#!/usr/bin/env python3
"""Checks tools/balance-report: its trace reading, and a short real report.

    balance_report_test.py --binary PATH/TO/starhop
"""

import argparse
import csv
import importlib.machinery
import subprocess
import sys
import tempfile
import types
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
TOOL = ROOT / "tools" / "balance-report"
BINARY = None


def load_tool():
    loader = importlib.machinery.SourceFileLoader("balance_report", str(TOOL))
    # The tool has no .py suffix, so it is loaded by hand as a plain module.
    module = types.ModuleType("balance_report")
    module.__file__ = str(TOOL)
    loader.exec_module(module)
    return module


report = load_tool()


class ReadTraceTest(unittest.TestCase):
    def trace(self, text):
        temp = tempfile.NamedTemporaryFile("wb", suffix=".jsonl", delete=False)
        self.addCleanup(Path(temp.name).unlink)
        temp.write(text.encode("utf-8"))
        temp.close()
        return temp.name

    def test_counts_only_the_first_level_of_the_run(self):
        path = self.trace(
            '{"frame":1,"kind":"log","text":"x"}\n'
            '{"frame":2,"kind":"diamond","score":9}\n'  # before the level: not counted
            '{"frame":3,"kind":"level_start","level":"1-1"}\n'
            '{"frame":4,"kind":"booster","booster":"shield"}\n'
            '{"frame":5,"kind":"diamond","score":1,"goal":3,"boss":false}\n'
            '{"frame":6,"kind":"diamond_missed"}\n'
            '{"frame":7,"kind":"diamond_missed"}\n'
            '{"frame":8,"kind":"shield_broken","cause":"Krompa"}\n'
            '{"frame":9,"kind":"heart_lost","cause":"GorloShot","hearts":2}\n'
            '{"frame":10,"kind":"heart_lost","cause":"Gorlo","hearts":1}\n'
            '{"frame":11,"kind":"boss_hit","damage":1,"hp":4}\n'
            '{"frame":12,"kind":"revive","bossHp":4}\n'
            '{"frame":13,"kind":"level_end","won":true,"reason":"goal","secondsLeft":12,"score":3,"goal":3}\n'
            '{"frame":14,"kind":"level_start","level":"1-2"}\n'
            '{"frame":15,"kind":"diamond","score":1}\n')
        got = report.read_trace(path)
        self.assertEqual(got, {
            "won": True, "end_reason": "goal", "seconds_left": 12, "score": 3, "hearts_lost": 2,
            "diamonds_collected": 1, "diamonds_missed": 2, "revive_used": True, "boss_hits": 1,
            "shield_broken": 1, "boosters_used": "shield", "end_frame": 13,
        })

    def test_a_level_that_never_ends_is_unfinished_and_a_cut_last_line_is_ignored(self):
        path = self.trace('{"frame":3,"kind":"level_start","level":"1-1"}\n'
                          '{"frame":5,"kind":"heart_lost","cause":"Zindle","hearts":2}\n'
                          '{"frame":6,"kind":"dia')
        got = report.read_trace(path)
        self.assertFalse(got["won"])
        self.assertEqual(got["end_reason"], "unfinished")
        self.assertEqual(got["hearts_lost"], 1)

    def test_broken_or_levelless_traces_are_errors(self):
        for text in ('{"frame":3,"kind":"level_start"}\nnot json\n{"frame":4,"kind":"level_end"}\n',
                     '{"frame":1,"kind":"log","text":"x"}\n', ''):
            with self.subTest(text=text), self.assertRaises(ValueError):
                report.read_trace(self.trace(text))


class ReportRunTest(unittest.TestCase):
    def run_tool(self, *args):
        return subprocess.run([sys.executable, str(TOOL), "--binary", BINARY, *args],
                              capture_output=True, text=True, timeout=600)

    def test_bad_arguments_exit_with_2(self):
        with tempfile.TemporaryDirectory() as out:
            for args in (["--seeds", "0", out], ["--levels", "1-x", out], ["--levels", "99-0", out],
                         ["--skill", "2", out], ["--jobs", "0", out]):
                with self.subTest(args=args):
                    done = self.run_tool(*args)
                    self.assertEqual(done.returncode, 2, done.stderr)
                    self.assertIn("balance-report", done.stderr)
            self.assertFalse((Path(out) / "runs.csv").exists())

    def test_a_short_report_writes_well_formed_tables_and_chart(self):
        levels = ["1-1", "1-7"]
        with tempfile.TemporaryDirectory() as out:
            done = self.run_tool("--seeds", "1", "--jobs", "4", "--levels", ",".join(levels), out)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            out = Path(out)

            with open(out / "runs.csv", newline="", encoding="utf-8") as f:
                reader = csv.DictReader(f)
                self.assertEqual(reader.fieldnames, report.RUN_COLUMNS)
                runs = list(reader)
            self.assertEqual(sorted((r["set"], r["level"]) for r in runs),
                             sorted((s, l) for s in ("normal", "easy") for l in levels))
            tables = report.load_levels(ROOT / "data")
            for r in runs:
                with self.subTest(run=(r["set"], r["level"])):
                    self.assertEqual(r["error"], "")
                    self.assertIn(r["won"], ("0", "1"))
                    self.assertIn(r["end_reason"], ("goal", "time", "hearts", "unfinished"))
                    row = next(row for c, i, row in tables[r["set"]] if f"{c}-{i}" == r["level"])
                    self.assertEqual(int(r["goal"]), row["PointRequire"], "the run played the set it names")
                    self.assertLessEqual(int(r["seconds_left"]), int(r["time_limit"]))
                    for column in ("hearts_lost", "diamonds_collected", "diamonds_missed", "boss_hits"):
                        self.assertGreaterEqual(int(r[column]), 0)
                    self.assertEqual(r["won"] == "1", r["end_reason"] == "goal")
            self.assertNotEqual(*(next(r["goal"] for r in runs if r["set"] == s and r["level"] == "1-7")
                                  for s in ("normal", "easy")), "the two sets differ on the boss 1-7")

            with open(out / "summary.csv", newline="", encoding="utf-8") as f:
                reader = csv.DictReader(f)
                self.assertEqual(reader.fieldnames, report.SUMMARY_COLUMNS)
                summary = list(reader)
            self.assertEqual(len(summary), 4)
            for row in summary:
                self.assertEqual(row["runs"], "1")
                self.assertIn(float(row["win_rate"]), (0.0, 100.0))

            svg = ElementTree.parse(out / "balance.svg").getroot()
            self.assertEqual(svg.tag, "{http://www.w3.org/2000/svg}svg")
            # One marker per level and set in each of the two charts' win-rate
            # part at least: four points of win rate.
            markers = [e for e in svg.iter() if e.tag.endswith("circle") or
                       (e.tag.endswith("rect") and e.find("{http://www.w3.org/2000/svg}title") is not None)]
            self.assertGreaterEqual(len(markers), 4)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    args, rest = parser.parse_known_args()
    BINARY = args.binary
    unittest.main(argv=[sys.argv[0], *rest])
