"""The balance sweep's statistics and its whole path from simulator runs to the written pages, on small
fixtures and a stand-in simulator: no game needed.  python3 tests/tools/balance_test.py"""
import importlib.machinery
import importlib.util
import json
import math
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest
import xml.etree.ElementTree as ET

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "balance")
loader = importlib.machinery.SourceFileLoader("balance", TOOL)
spec = importlib.util.spec_from_loader("balance", loader)
balance = importlib.util.module_from_spec(spec)
loader.exec_module(balance)

INF = math.inf


def report(farms, levels, timeline, level=3, seconds=100.0):
    """A simulator report with only what the sweep reads. farms: [(reachedAt, finishedAt, requests, lands)]."""
    return {
        "farms": [{"farm": i, "reachedAt": r, "finishedAt": f, "requestsClaimed": q, "landsBought": b}
                  for i, (r, f, q, b) in enumerate(farms)],
        "levelReachedAt": {str(k): v for k, v in levels.items()},
        "timeline": timeline,
        "level": level,
        "gameSeconds": seconds,
    }


class Percentiles(unittest.TestCase):
    def test_linear_between_closest_ranks(self):
        cases = [
            ([1, 2, 3, 4, 5, 6, 7, 8, 9, 10], (1.9, 5.5, 9.1)),
            ([10, 1, 7], (2.2, 7.0, 9.4)),  # order of the runs does not matter
            ([42], (42, 42, 42)),
            ([1, 2, INF], (1.2, 2, INF)),  # a run that never got there pulls only the percentiles that touch it
            ([INF, INF], (INF, INF, INF)),
        ]
        for values, expected in cases:
            got = balance.spread(values)
            for g, e in zip(got, expected):
                if math.isinf(e):
                    self.assertTrue(math.isinf(g), (values, got))
                else:
                    self.assertAlmostEqual(g, e, msg=(values, got))

    def test_nothing_to_count_is_none(self):
        self.assertIsNone(balance.percentile([], 50))
        self.assertIsNone(balance.spread([]))


class RunSummaries(unittest.TestCase):
    def setUp(self):
        tutorial = [{"t": 5.0, "name": "Onboarding:1_OnboardingStarted"},
                    {"t": 40.0, "name": balance.TUTORIAL_END_EVENT}]
        self.runs = [
            balance.summarize_run(report([(0, 50, 10, 4), (50, 90, 20, 2), (90, None, 3, 1)], {0: 0, 1: 12}, []),
                                  tutorial),
            balance.summarize_run(report([(0, 70, 14, 5), (70, None, 6, 1)], {0: 0, 1: 20}, []), tutorial),
            # Never left the first farm, never ended the tutorial, never levelled up.
            balance.summarize_run(report([(0, None, 8, 3)], {0: 0}, []), []),
        ]

    def test_farms_count_every_run_for_times_and_only_the_players_for_amounts(self):
        second = balance.farm_stats(self.runs, 1)
        self.assertEqual((second["runs"], second["played"], second["finishedRuns"]), (3, 2, 1))
        self.assertEqual(second["reachedAt"][1], 70)
        self.assertTrue(math.isinf(second["reachedAt"][2]), "a run that never reached it")
        self.assertTrue(math.isinf(second["finishedAt"][1]), "finished in only one of three runs")
        self.assertEqual(second["requestsClaimed"][1], 13)  # the median of 20 and 6, the third run left out
        self.assertEqual(balance.farm_stats(self.runs, 0)["took"], (54.0, 70.0, INF))

    def test_a_farm_is_finished_at_its_top_level_or_the_next_farm(self):
        # Farm 1 tops out at level 3 (index 2), farm 2 (the last) at level 5 (index 4).
        played = report([(0, 60, 5, 2), (60, None, 9, 3)], {0: 0, 1: 10, 2: 55, 3: 80, 4: 130}, [])
        farms = balance.summarize_run(played, [], {0: 3, 1: 5})["farms"]
        self.assertEqual((farms[0]["finishedAt"], farms[1]["finishedAt"]), (55, 130))
        self.assertEqual(farms[1]["took"], 70)
        short = report([(0, 60, 5, 2), (60, None, 9, 3)], {0: 0, 1: 10, 3: 80}, [])
        farms = balance.summarize_run(short, [], {0: 3, 1: 5})["farms"]
        self.assertEqual(farms[0]["finishedAt"], 60, "the next farm reached before the top level was seen")
        self.assertTrue(math.isinf(farms[1]["finishedAt"]))

    def test_milestones(self):
        self.assertEqual([r["tutorialEnd"] for r in self.runs], [40.0, 40.0, INF])
        self.assertEqual([r["firstLevelUp"] for r in self.runs], [12, 20, INF])
        # A run continuing a save counts its first level-up from the level it started on.
        later = balance.summarize_run(report([(0, None, 0, 0)], {4: 0, 5: 33}, []), [])
        self.assertEqual(later["firstLevelUp"], 33)

    def test_bands_align_samples_by_time_and_keep_only_times_every_run_reached(self):
        a = {"timeline": [[0.02, 0, 0, 100], [10.01, 0, 0, 200], [20.0, 0, 1, 300]]}
        b = {"timeline": [[0.03, 0, 0, 120], [10.02, 0, 1, 260]]}
        money = balance.bands([a, b], 3, 10.0)
        self.assertEqual([m[0] for m in money], [0.0, 10.0])
        self.assertEqual(money[1][2], 230)
        self.assertEqual([l[2] for l in balance.bands([a, b], 2, 10.0)], [0, 0.5])


FAKE_SIM = textwrap.dedent("""\
    #!{python}
    # Stands in for agrimo-sim: a report that depends on the seed and the data folder; seed 3 fails.
    import json, os, sys
    args = dict(zip(sys.argv[1::2], sys.argv[2::2]))
    seed = int(args["--seed"])
    if seed == 3:
        sys.exit("agrimo-sim: invariant broken at 12 s: two pieces on one tile")
    slow = 2 if os.environ.get("AGRIMO_CONTENT_DIR", "").endswith("slower") else 1
    reach = 100.0 * seed * slow
    with open(args["--events"], "w") as f:
        f.write(json.dumps({{"t": 30.0 * slow, "farm": 0, "name": "Onboarding:7_OnboardingComplete"}}) + "\\n")
    print(json.dumps({{
        "farms": [{{"farm": 0, "reachedAt": 0.0, "finishedAt": reach, "requestsClaimed": seed, "landsBought": 2}},
                  {{"farm": 1, "reachedAt": reach, "finishedAt": None, "requestsClaimed": 1, "landsBought": 1}}],
        "levelReachedAt": {{"0": 0.0, "1": 10.0 * seed}},
        "timeline": [[t, 0, 0, t * seed] for t in range(0, 60, 10)],
        "level": 1, "gameSeconds": float(args["--seconds"])}}))
""")


class WholeSweep(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.sim = os.path.join(self.dir.name, "sim")
        with open(self.sim, "w") as f:
            f.write(FAKE_SIM.format(python=sys.executable))
        os.chmod(self.sim, 0o755)
        self.tuning = os.path.join(self.dir.name, "slower")
        os.mkdir(self.tuning)

    def tearDown(self):
        self.dir.cleanup()

    def balance(self, *extra):
        return subprocess.run([sys.executable, TOOL, "--sim", self.sim, "--seconds", "60", "--seeds", "4",
                               "--jobs", "2", "--out", self.dir.name, *extra], capture_output=True, text=True)

    def test_compares_a_tuning_side_by_side_and_leaves_failed_runs_out(self):
        runs = os.path.join(self.dir.name, "runs")
        out = self.balance("--data", self.tuning, "--save-runs", runs)
        self.assertEqual(out.returncode, 0, out.stderr)
        with open(os.path.join(self.dir.name, "balance.md")) as f:
            page = f.read()
        # Seeds 1, 2, 4 succeed: farm 2 reached at 100, 200, 400 s; twice as late on the slower tuning.
        self.assertIn("| 2 | shipped data | 3:20 (2:00 – 6:00) |", page)
        self.assertIn("| 2 | slower | 6:40 (4:00 – 12:00) |", page)
        self.assertIn("| tutorial end | 0:30 (0:30 – 0:30) | 1:00 (1:00 – 1:00) |", page)
        self.assertIn("seed 3: agrimo-sim: invariant broken at 12 s", page)
        picture = ET.parse(os.path.join(self.dir.name, "balance.svg")).getroot()
        self.assertEqual(len(picture.findall("{http://www.w3.org/2000/svg}polygon")), 4, "two bands per data set")

        # The kept runs draw the same page again without running anything.
        os.remove(self.sim)
        again = self.balance("--data", self.tuning, "--runs", runs)
        self.assertEqual(again.returncode, 0, again.stderr)
        with open(os.path.join(self.dir.name, "balance.md")) as f:
            self.assertEqual(f.read(), page)

    def test_refuses_a_tuning_folder_that_does_not_exist(self):
        out = self.balance("--data", os.path.join(self.dir.name, "missing"))
        self.assertNotEqual(out.returncode, 0)
        self.assertIn("no such folder", out.stderr)


if __name__ == "__main__":
    unittest.main()
