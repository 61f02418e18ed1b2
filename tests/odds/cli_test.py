#!/usr/bin/env python3
"""strawlot-odds on the command line: its JSON, its figures on one thread and two, its table, its chart and its errors."""
import json
import os
import pty
import struct
import subprocess
import sys
import tempfile
import unittest

BINARY = None
CHART = None  # whether the build has Qt Charts

KEYS = {"strategy", "rounds", "points_median", "points_q1", "points_q3", "reach_bonus",
        "next_round_without_free_stick", "rounds_per_game"}
STRATEGIES = ["in-order", "last-group-first", "interleaved", "random"]


def run(*args, stdout=subprocess.PIPE, stderr=subprocess.PIPE):
    return subprocess.run([BINARY, *args], stdout=stdout, stderr=stderr, text=True, timeout=240,
                          env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))


class Json(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.one = run("--json", "--rounds", "4000", "--seed", "11", "--threads", "1")
        cls.two = run("--json", "--rounds", "4000", "--seed", "11", "--threads", "2")

    def test_stdout_holds_only_a_json_array_with_every_strategy_and_key(self):
        self.assertEqual(self.one.returncode, 0, self.one.stderr)
        self.assertEqual(self.one.stderr, "", "nothing on stderr when it is not a terminal")
        figures = json.loads(self.one.stdout)
        self.assertIsInstance(figures, list)
        self.assertEqual([f["strategy"] for f in figures], STRATEGIES)
        for f in figures:
            with self.subTest(strategy=f["strategy"]):
                self.assertEqual(set(f), KEYS)
                self.assertEqual(f["rounds"], 4000)
                for share in ("reach_bonus", "next_round_without_free_stick"):
                    self.assertGreaterEqual(f[share], 0.0)
                    self.assertLessEqual(f[share], 1.0)
                self.assertLessEqual(f["points_q1"], f["points_median"])
                self.assertLessEqual(f["points_median"], f["points_q3"])
                self.assertGreaterEqual(f["rounds_per_game"], 1.0)
                # The free game stick is won in one bonus round in four, whatever the points:
                # a round without a stick goes on if it reaches the bonus or wins one.
                want = f["reach_bonus"] + (1 - f["reach_bonus"]) / 4
                self.assertAlmostEqual(f["next_round_without_free_stick"], want, delta=0.03)
                # Free game sticks carried over make games longer than rounds without them would.
                self.assertGreater(f["rounds_per_game"], 1 / (1 - f["next_round_without_free_stick"]) - 0.05)

    def test_the_group_that_doubles_is_worth_most_when_drawn_last(self):
        median = {f["strategy"]: f["points_median"] for f in json.loads(self.one.stdout)}
        self.assertGreater(median["in-order"], median["interleaved"])
        self.assertGreater(median["interleaved"], median["last-group-first"])

    def test_one_thread_and_two_give_the_same_figures(self):
        self.assertEqual(self.two.returncode, 0, self.two.stderr)
        self.assertEqual(self.two.stdout, self.one.stdout)

    def test_another_seed_gives_other_figures(self):
        other = run("--json", "--rounds", "4000", "--seed", "12", "--threads", "2")
        self.assertEqual(other.returncode, 0, other.stderr)
        self.assertNotEqual(other.stdout, self.one.stdout)


class Table(unittest.TestCase):
    def test_the_default_output_is_a_table_naming_every_strategy(self):
        for rounds, heading in [("1000", "1 000 rounds a strategy, seed 3"), ("1", "1 round a strategy, seed 3")]:
            with self.subTest(rounds=rounds):
                table = run("--rounds", rounds, "--seed", "3")
                self.assertEqual(table.returncode, 0, table.stderr)
                self.assertFalse(table.stdout.lstrip().startswith("["))
                self.assertIn(heading, table.stdout)
                lines = table.stdout.splitlines()
                for name in STRATEGIES:
                    self.assertEqual(sum(1 for line in lines if line.split()[:1] == [name]), 1, name)

    def test_progress_goes_to_stderr_only_when_it_is_a_terminal(self):
        master, slave = pty.openpty()
        try:
            done = run("--json", "--rounds", "2000", "--threads", "2", stderr=slave)
            os.close(slave)
            slave = None
            shown = b""
            try:
                while chunk := os.read(master, 4096):
                    shown += chunk
            except OSError:  # the terminal's other end is closed
                pass
        finally:
            if slave is not None:
                os.close(slave)
            os.close(master)
        self.assertEqual(done.returncode, 0)
        self.assertIn(b"100 %", shown)
        self.assertEqual(len(json.loads(done.stdout)), 4)


class BadOptions(unittest.TestCase):
    def test_each_is_refused_with_a_message_and_a_failing_status(self):
        cases = [
            (["--rounds", "0"], "--rounds"),
            (["--rounds", "ten"], "--rounds"),
            (["--rounds", "12x"], "--rounds"),
            (["--rounds"], "--rounds"),
            (["--threads", "0"], "--threads"),
            (["--seed", "-1"], "--seed"),
            (["--chart"], "--chart"),
            (["--json", "--fast"], "--fast"),
        ]
        for args, named in cases:
            with self.subTest(args=args):
                bad = run(*args)
                self.assertNotEqual(bad.returncode, 0)
                self.assertEqual(bad.stdout, "")
                self.assertIn(named, bad.stderr)


class LostOutput(unittest.TestCase):
    """Output that cannot be written fails the run with a message, and leaves no chart behind."""

    def test_each_write_that_fails_is_reported(self):
        with tempfile.TemporaryDirectory() as folder:
            chart = os.path.join(folder, "odds.png")
            cases = [
                # arguments, where standard output goes, what standard error says
                (["--rounds", "100"], "/dev/full", "cannot write the figures: No space left on device"),
                (["--json", "--rounds", "100"], "/dev/full", "cannot write the figures: No space left on device"),
                (["--help"], "/dev/full", "cannot write the usage: No space left on device"),
            ]
            if CHART:
                cases += [
                    (["--rounds", "100", "--chart", "/dev/full"], None,
                     "cannot write the chart to /dev/full: No space left on device"),
                    (["--rounds", "100", "--chart", chart], "/dev/full", "cannot write the figures"),
                ]
            for args, out, said in cases:
                with self.subTest(args=args, stdout=out):
                    with open(out or os.devnull, "w") as target:
                        bad = run(*args, stdout=target)
                    self.assertNotEqual(bad.returncode, 0)
                    self.assertIn(said, bad.stderr)
                    self.assertFalse(os.path.exists(chart), "a chart left behind by a failed run")

    def test_a_chart_that_cannot_be_written_fails_before_any_round_is_played(self):
        with tempfile.TemporaryDirectory() as folder:
            for path, why in [("/nonexistent/x.png", "No such file or directory"), (folder, "Is a directory")]:
                with self.subTest(path=path):
                    bad = run("--rounds", "2000", "--chart", path)
                    self.assertNotEqual(bad.returncode, 0)
                    self.assertEqual(bad.stdout, "", "the figures were printed before the failure")
                    if CHART:
                        self.assertIn(f"cannot write the chart to {path}: {why}", bad.stderr)
                    else:
                        self.assertIn("not available", bad.stderr)


def png_size(path):
    """Width and height from the PNG's header, without decoding a pixel."""
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise AssertionError(f"{path} is not a PNG")
    return struct.unpack(">II", head[16:24])


class Chart(unittest.TestCase):
    def test_chart_writes_a_png_of_the_charts_size_or_says_it_is_not_available(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "odds.png")
            made = run("--json", "--rounds", "500", "--chart", path)
            if CHART:
                self.assertEqual(made.returncode, 0, made.stderr)
                self.assertEqual(png_size(path), (1200, 640))
                self.assertEqual(len(json.loads(made.stdout)), 4)
            else:
                self.assertNotEqual(made.returncode, 0)
                self.assertIn("not available", made.stderr)
                self.assertFalse(os.path.exists(path))


if __name__ == "__main__":
    BINARY = sys.argv[1]
    CHART = sys.argv[2] == "ON"
    unittest.main(argv=sys.argv[:1], verbosity=2)
