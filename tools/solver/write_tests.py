#!/usr/bin/env python3
"""Writes the solver's script of every pattern as the rows of the pattern test.

write_tests.py SOLVED_DIR OUT_INC     (OUT_INC: tests/scenarios/every_pattern_rows.inc)
A pattern with no surviving script is kept as a row that says so (it is skipped with the reason).
"""
import json
import os
import sys


def main():
    solved, out = sys.argv[1:3]
    rows = ["// Written by tools/solver/write_tests.py from the output of scripts/solve: {pattern, horizon, script}."]
    for p in range(1, 101):
        with open(os.path.join(solved, f"{p}.json")) as f:
            d = json.load(f)
        if d["survived"]:
            rows.append(f'{{{p}, {d["horizon"]}, "{d["plan"]}"}},')
        else:
            why = f"lost on frame {d['lostFrame']} to {d.get('culprit') or 'a fighter'}"
            rows.append(f'{{{p}, {d["horizon"]}, "", "{why}"}},')
    with open(out, "w") as f:
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
