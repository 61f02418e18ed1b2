#!/usr/bin/env python3
"""strawlot-odds on one thread and on two, side by side in one run: rounds a second and what the two threads gained."""

import argparse
import os
import resource
import statistics
import subprocess
import sys
import time

STRATEGIES = 4


def run(binary, rounds, threads, seed):
    """Wall and CPU seconds of one whole run of the program."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run([binary, "--json", "--rounds", str(rounds), "--threads", str(threads), "--seed", str(seed)],
                   check=True, stdout=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu


def run_pair(binary, rounds, seed):
    """Wall seconds of two one-thread runs side by side: what the machine gives two programs that share nothing."""
    start = time.perf_counter()
    pair = [subprocess.Popen([binary, "--json", "--rounds", str(rounds), "--threads", "1", "--seed", str(seed + k)],
                             stdout=subprocess.DEVNULL) for k in (0, 1000)]
    for p in pair:
        if p.wait() != 0:
            sys.exit("strawlot-odds failed")
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--binary", default="build/tools/odds/strawlot-odds")
    parser.add_argument("--rounds", type=int, default=100000, help="rounds a strategy in each run")
    parser.add_argument("--runs", type=int, default=5, help="runs on each thread count")
    parser.add_argument("--nice", type=int,
                        help="run in a scheduler group of its own at this nice value (as root): on a machine whose "
                             "cores are busy with other work, the group takes its cores back for the measurement")
    args = parser.parse_args()
    if args.nice is not None:
        # The kernel shares the cores between sessions first (autogroups), so a nice value alone
        # changes nothing against other sessions: the benchmark becomes a session and sets its own.
        try:
            os.setsid()
        except PermissionError:  # already leads a process group: start again as a new session
            os.execvp("setsid", ["setsid", "--wait", sys.executable, *sys.argv])
        with open("/proc/self/autogroup", "w") as f:
            f.write(str(args.nice))
    if not os.access(args.binary, os.X_OK):
        sys.exit(f"{args.binary} is missing: cmake --build build --target strawlot-odds")

    run(args.binary, args.rounds // 10, 2, 0)  # warms the disk cache and the loader
    walls = {1: [], 2: []}
    cpus = {1: [], 2: []}
    pairs = []
    # Interleaved, and the order turned each time, so that a busy moment of the machine falls on all.
    for i in range(args.runs):
        for threads in ((1, 2, "pair") if i % 2 == 0 else ("pair", 2, 1)):
            if threads == "pair":
                pairs.append(run_pair(args.binary, args.rounds, i + 1))
                continue
            wall, cpu = run(args.binary, args.rounds, threads, i + 1)
            walls[threads].append(wall)
            cpus[threads].append(cpu)

    rounds = args.rounds * STRATEGIES
    rate = {t: rounds / statistics.median(walls[t]) for t in walls}
    print(f"{os.cpu_count()} cores, {args.runs} runs of {rounds} rounds on each thread count, "
          f"load average {os.getloadavg()[0]:.2f}" + (f", scheduler group at nice {args.nice}" if args.nice else ""))
    print("| threads | rounds a second (median) | min–max | CPU seconds a run |")
    print("| --- | --- | --- | --- |")
    for t in (1, 2):
        print(f"| {t} | {rate[t]:,.0f} | {rounds / max(walls[t]):,.0f}–{rounds / min(walls[t]):,.0f} | "
              f"{statistics.median(cpus[t]):.2f} |".replace(",", " "))
    pair_rate = 2 * rounds / statistics.median(pairs)
    print(f"| two one-thread runs side by side | {pair_rate:,.0f} | "
          f"{2 * rounds / max(pairs):,.0f}–{2 * rounds / min(pairs):,.0f} | |".replace(",", " "))
    print(f"two threads against one: {rate[2] / rate[1]:.2f}×; "
          f"two one-thread runs side by side against one: {pair_rate / rate[1]:.2f}×")
    best = min(walls[1]) / min(walls[2])
    print(f"best run against best run: {best:.2f}×")


if __name__ == "__main__":
    main()
