#!/usr/bin/python3
"""Plots of a balance-lab work folder: highest stage, reincarnations and diamonds held over game time,
one line per player profile (the median over the seeds) with the spread of the seeds shaded.

    /usr/bin/python3 tools/balancelab/plot.py WORK_DIR   (orvane_balancelab --plots runs it; Debian's
    python3-matplotlib belongs to the system Python)
"""
import csv
import os
import statistics
import sys

import matplotlib

matplotlib.use("Agg")  # no display needed
import matplotlib.pyplot as plt  # noqa: E402

PLOTS = [
    ("max_stage", "highest stage", "max_stage.png"),
    ("tensei_num", "reincarnations", "reincarnations.png"),
    ("diamonds", "diamonds held", "diamonds.png"),
]


def read_runs(work):
    runs = []
    with open(os.path.join(work, "runs.csv"), newline="") as f:
        for row in csv.DictReader(f):
            with open(row["csv"], newline="") as s:
                samples = list(csv.DictReader(s))
            runs.append((row["profile"], float(row["hours"]), samples))
    return runs


def value(sample, column):
    v = sample.get(column, "")
    return float(v) if v not in ("", None) else float("nan")


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    work = sys.argv[1]
    runs = read_runs(work)
    if not runs:
        print("plot.py: no runs in " + work, file=sys.stderr)
        return 1
    out = os.path.join(work, "plots")
    os.makedirs(out, exist_ok=True)
    groups = {}
    for profile, hours, samples in runs:
        groups.setdefault((profile, hours), []).append(samples)
    for column, label, name in PLOTS:
        fig, ax = plt.subplots(figsize=(10, 5.5), dpi=110)
        for (profile, hours), seeds in groups.items():
            n = max(len(s) for s in seeds)
            xs, mid, lo, hi = [], [], [], []
            for i in range(n):
                vals = [value(s[i], column) for s in seeds if i < len(s)]
                vals = [v for v in vals if v == v]
                if not vals:
                    continue
                xs.append((i + 1) / 60.0)
                mid.append(statistics.median(vals))
                lo.append(min(vals))
                hi.append(max(vals))
            tag = f"{profile} ({len(seeds)} seeds" + (f", {hours:g} h)" if len(groups) > 3 else ")")
            line, = ax.plot(xs, mid, label=tag, linewidth=1.4)
            ax.fill_between(xs, lo, hi, color=line.get_color(), alpha=0.18, linewidth=0)
        ax.set_xlabel("game hours")
        ax.set_ylabel(label)
        ax.set_title(f"{label}: median over the seeds, shaded from the lowest to the highest seed")
        span = max(h for _, h in groups)
        if span >= 48:
            for d in range(24, int(span) + 1, 24):
                ax.axvline(d, color="grey", linewidth=0.5, alpha=0.5)
        ax.grid(alpha=0.3)
        ax.legend()
        fig.tight_layout()
        path = os.path.join(out, name)
        fig.savefig(path)
        plt.close(fig)
        print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
