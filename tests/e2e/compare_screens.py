#!/usr/bin/env python3
"""Compares the screens two runs of an end-to-end test kept (STRAWLOT_E2E_SCREENS), file by file:
prints each screen that differs with the rectangles of differing pixels, and how many are alike.
Exits 1 when any screen differs or is kept by one run only."""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from strawlot_e2e import read_png  # noqa: E402


def regions(w, h, a, b):
    """Bounding rectangles (x, y, w, h) of the 8-connected groups of differing pixels."""
    differ = {(i % w, i // w) for i in range(w * h) if a[i] != b[i]}
    out = []
    while differ:
        stack = [differ.pop()]
        xs, ys = [], []
        while stack:
            x, y = stack.pop()
            xs.append(x)
            ys.append(y)
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    if (x + dx, y + dy) in differ:
                        differ.remove((x + dx, y + dy))
                        stack.append((x + dx, y + dy))
        out.append((min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1, len(xs)))
    return sorted(out, key=lambda r: (r[1], r[0]))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("before")
    parser.add_argument("after")
    args = parser.parse_args()
    names = sorted(set(os.listdir(args.before)) | set(os.listdir(args.after)))
    alike = 0
    for name in names:
        paths = [os.path.join(d, name) for d in (args.before, args.after)]
        missing = [p for p in paths if not os.path.exists(p)]
        if missing:
            print(f"{name}: only in {os.path.dirname(paths[1] if missing[0] == paths[0] else paths[0])}")
            continue
        (w, h, a), (_, _, b) = (read_png(p) for p in paths)
        found = regions(w, h, a, b)
        if not found:
            alike += 1
            continue
        print(f"{name}: " + "; ".join(f"{n} px in {rw}x{rh} at ({x},{y})" for x, y, rw, rh, n in found))
    print(f"{alike} of {len(names)} screens alike")
    sys.exit(0 if names and alike == len(names) else 1)


if __name__ == "__main__":
    main()
