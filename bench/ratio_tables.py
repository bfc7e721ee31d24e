#!/usr/bin/env python3
"""Per-family markdown tables from the ratio CSVs of kvrcc_bench --ratio_csv.

    ratio_tables.py installed.csv [limited.csv]

Give a run with the peers as installed and a --peers_sse41 run (in any order: each
file says which it is). Every ratio is taken within one run, from the medians of
rows measured side by side: ours/memcpy (below 1.5: near bandwidth), ours/memset
beside a fill, and peer/ours
(above 1: ours is faster). Where the runs had --baseline, the same ratios for the
earlier build stand beside them, and before/ours is this build's speed-up. Where
an export has several peers, the fastest is used. Each family ends with the
geometric mean and the worst value of every column.
"""
import csv
import math
import sys
from collections import OrderedDict

INSTALLED, LIMITED = "as installed", "SSE4.1"


def read(paths):
    """medians[(family, export)][mode] = {"ours", "memcpy", "before": us, "peers": {name: us}}"""
    medians = OrderedDict()
    for path in paths:
        with open(path, newline="") as f:
            for r in csv.DictReader(f):
                mode = r["peers"]
                if mode not in (INSTALLED, LIMITED):
                    sys.exit(f"{path}: unknown peer mode '{mode}'")
                m = medians.setdefault((r["family"], r["export"]), {}).setdefault(mode, {"peers": {}})
                us = float(r["median_us"])
                if r["row"] == "peer":
                    m["peers"][r["peer"]] = us
                else:
                    m[r["row"]] = us
    return medians


def ratio(a, b):
    return a / b if a and b else None


def fastest_peer(m):
    return min(m["peers"].items(), key=lambda p: p[1]) if m and m["peers"] else (None, None)


def columns(runs):
    """The table's figures for one export: {column: value}, and the peers' names."""
    # Ours and memcpy from the as-installed run where there is one; both runs measure them.
    main = runs.get(INSTALLED) or runs.get(LIMITED)
    lim, inst = runs.get(LIMITED), runs.get(INSTALLED)
    (lname, lus), (iname, ius) = fastest_peer(lim), fastest_peer(inst)
    c = {
        "ours us": main.get("ours"),
        "ours/memcpy": ratio(main.get("ours"), main.get("memcpy")),
        "before/memcpy": ratio(main.get("before"), main.get("memcpy")),
        "ours/memset": ratio(main.get("ours"), main.get("memset")),
        "SSE4.1 peer/ours": ratio(lus, lim.get("ours")) if lim else None,
        "SSE4.1 peer/before": ratio(lus, lim.get("before")) if lim else None,
        "installed peer/ours": ratio(ius, inst.get("ours")) if inst else None,
        "installed peer/before": ratio(ius, inst.get("before")) if inst else None,
        "before/ours": ratio(main.get("before"), main.get("ours")),
    }
    return c, sorted({n for n in (lname, iname) if n})


# Worst of a column: the slowest against memcpy, the lowest ratio against a peer
# or the earlier build.
WORST = {"ours/memcpy": max, "before/memcpy": max, "ours/memset": max}


def cell(v, digits=2):
    return "-" if v is None else f"{v:.{digits}f}"


def main(argv):
    if not 2 <= len(argv) <= 3:
        sys.exit(__doc__)
    families = OrderedDict()
    for (family, export), runs in read(argv[1:]).items():
        if any("ours" in m for m in runs.values()):
            families.setdefault(family, []).append((export, *columns(runs)))
    for family, rows in families.items():
        names = [n for n in rows[0][1] if n != "ours us"]
        # Only the columns the runs measured (a run with no peer limit, no --baseline).
        names = [n for n in names if any(r[1][n] is not None for r in rows)]
        print(f"### {family}\n")
        print("| export | ours us | " + " | ".join(names) + " | peer |")
        print("|---|---:|" + "---:|" * len(names) + "---|")
        for export, c, peers in rows:
            print(f"| {export} | {cell(c['ours us'], 0)} | " + " | ".join(cell(c[n]) for n in names) +
                  f" | {', '.join(peers) or '-'} |")
        geo, worst = [], []
        for n in names:
            vals = [(r[1][n], r[0]) for r in rows if r[1][n] is not None]
            if not vals:
                geo.append("-"), worst.append("-")
                continue
            geo.append(f"{math.exp(sum(math.log(v) for v, _ in vals) / len(vals)):.2f}")
            v, x = WORST.get(n, min)(vals, key=lambda p: p[0])
            worst.append(f"{v:.2f} {x}")
        print("| geometric mean | | " + " | ".join(geo) + " | |")
        print("| worst | | " + " | ".join(worst) + " | |\n")


if __name__ == "__main__":
    main(sys.argv)
