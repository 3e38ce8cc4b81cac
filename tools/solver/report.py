#!/usr/bin/env python3
"""The balance report from the solver's results and the bot's runs: a markdown table and a chart.

report.py SOLVED_DIR BOT_TXT OUT_MD OUT_PNG COMMAND
"""
import json
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.patches import Patch  # noqa: E402

MARGIN_GOAL = 6  # frames either side of every press: 100 ms


def load(solved):
    rows = {}
    for p in range(1, 101):
        path = os.path.join(solved, f"{p}.json")
        if os.path.exists(path):
            with open(path) as f:
                rows[p] = json.load(f)
    return rows


def bot_rates(path):
    runs = {}
    with open(path) as f:
        for line in f:
            p, _seed, ok = line.split()
            runs.setdefault(int(p), []).append(int(ok))
    return {p: sum(v) / len(v) for p, v in runs.items()}


def pairs(solved):
    done, bad, replayed = 0, [], 0
    for name in sorted(os.listdir(solved)):
        if "-" not in name or not name.endswith(".json") or not os.path.getsize(os.path.join(solved, name)):
            continue  # not a pair, or one still being solved
        with open(os.path.join(solved, name)) as f:
            d = json.load(f)
        done += 1
        replayed += d.get("marginsMeasured") is False
        tight = d.get("tightest")
        if not d["survived"] or (tight is not None and tight < MARGIN_GOAL):
            bad.append((d["after"], d["pattern"], d["survived"], tight, d.get("setBy") or d.get("culprit")))
    return done, bad, replayed


def main():
    solved, bot, out_md, out_png, command = sys.argv[1:6]
    rows = load(solved)
    rates = bot_rates(bot)
    lines = [
        "# Balance: every pattern against a searched player and the built-in one",
        "",
        f"Made by `{command}` (the solver's scripts come from `scripts/solve`). For each pattern the",
        "solver (`tools/solver/`) searched the real headless game (seed 3) for a surviving script; the",
        "tightest margin is the fewest frames any press of it can move earlier or later and still",
        f"survive (goal: {MARGIN_GOAL} either side, 100 ms; measured up to 30), and the fighter is the one",
        "that kills just past that edge. Bot: the share of seeds on which `--bot --pattern N` survives",
        "the pattern and the 200 frames after it (`--bot` plays from what it sees; it is not told the pattern).",
        "",
        "| pattern | survivable | presses | tightest margin | set by | bot survives |",
        "|---:|:---:|---:|---:|:---|---:|",
    ]
    xs, margins, colours, bots = [], [], [], []
    for p in range(1, 101):
        d = rows.get(p)
        rate = rates.get(p)
        rate_text = "" if rate is None else f"{round(rate * 100)} %"
        if d is None:
            lines.append(f"| {p} | not solved | | | | {rate_text} |")
            continue
        if d["survived"]:
            tight = d.get("tightest")
            presses = len(d["presses"])
            margin = 30 if tight is None else tight
            lines.append(
                f"| {p} | yes | {presses} | {'no press needed' if tight is None else tight} | "
                f"{d.get('setBy') or ''} | {rate_text} |"
            )
        else:
            margin = 0
            lines.append(f"| {p} | **no** (lost on frame {d['lostFrame']}) | | | {d.get('culprit', '')} | {rate_text} |")
        xs.append(p)
        margins.append(margin)
        colours.append("#c0392b" if not d["survived"] else "#e67e22" if margin < MARGIN_GOAL else "#27ae60")
        bots.append(0 if rate is None else rate)
    done, bad, replayed = pairs(solved)
    if done:
        lines += ["", f"Pairs (one pattern whole, then the first 400 frames of the next), of those whose"
                  f" fighters can meet (`varkun_solve --lingering`): {done} tried, {len(bad)} short of the goal;"
                  f" {replayed} of them survive with the two patterns' own scripts one after the other"
                  " (`scripts/solve --pairs --quick`, margins not measured for those).", ""]
        if bad:
            lines += ["| first | then | survivable | tightest | set by |", "|---:|---:|:---:|---:|:---|"]
            for a, b, ok, t, who in bad:
                lines.append(f"| {a} | {b} | {'yes' if ok else '**no**'} | {'' if t is None else t} | {who or ''} |")
    with open(out_md, "w") as f:
        f.write("\n".join(lines) + "\n")

    fig, (top, bottom) = plt.subplots(2, 1, figsize=(14, 7.6), sharex=True, gridspec_kw={"height_ratios": [3, 1.4]})
    # A pattern with no script is a full pale bar; a zero margin still shows as a stub.
    unsolved = [x for x, c in zip(xs, colours) if c == "#c0392b"]
    top.bar(unsolved, [31] * len(unsolved), color="#f5b7b1", width=0.8)
    shown = [m if c == "#c0392b" else max(m, 0.4) for m, c in zip(margins, colours)]
    top.bar(xs, shown, color=colours, width=0.8)
    keys = [
        Patch(color="#27ae60", label=f"every press {MARGIN_GOAL} frames or more (capped at 30)"),
        Patch(color="#e67e22", label=f"a press with less than {MARGIN_GOAL} frames"),
        Patch(color="#f5b7b1", label="no surviving script found"),
    ]
    top.legend(handles=keys, loc="upper center", bbox_to_anchor=(0.5, -0.02), ncol=3, fontsize=9, frameon=False)
    top.axhline(MARGIN_GOAL, color="#333333", linestyle="--", linewidth=1)
    top.text(101.2, MARGIN_GOAL, f"goal {MARGIN_GOAL}", va="center", fontsize=9)
    top.set_ylabel("tightest press margin (frames)")
    top.set_ylim(0, 31)
    top.set_title("Every pattern: how much room the solver's tightest press has")
    bottom.bar(xs, [b * 100 for b in bots], color="#2c7fb8", width=0.8)
    never = [x for x, b in zip(xs, bots) if b == 0]
    bottom.plot(never, [3] * len(never), "x", color="#c0392b", label="bot never survives")
    if never:
        bottom.legend(loc="lower right", fontsize=9)
    bottom.set_ylabel("bot survives (%)")
    bottom.set_ylim(0, 105)
    bottom.set_xlabel("pattern")
    bottom.set_xticks(range(0, 101, 5))
    bottom.set_xlim(0, 103)
    fig.tight_layout()
    fig.savefig(out_png, dpi=90)


if __name__ == "__main__":
    main()
