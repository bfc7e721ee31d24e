#!/usr/bin/env python3
"""Per-family markdown tables from the ratio CSVs of kvrcc_bench --ratio_csv.

    ratio_tables.py installed.csv [limited.csv]

Give a run with the peers as installed and a --peers_sse41 run (in any order: each
file says which it is). Each ratio is taken within its own run, side by side:
ours/memcpy (below 1.5: near bandwidth), and peer/ours and before/ours (above 1:
ours is faster). Where an export has several peers, the fastest is shown. Each
family ends with the geometric mean and the worst value of every column.
"""
import csv
import math
import sys
from collections import OrderedDict

MODES = ("SSE4.1", "as installed")


def read(paths):
    # rows[(family, export)] -> {"memcpy": {mode: r}, "before": {...}, "peer": {mode: (r, name)}, "us": {...}}
    rows = OrderedDict()
    for path in paths:
        with open(path, newline="") as f:
            for r in csv.DictReader(f):
                mode = r["peers"]
                if mode not in MODES:
                    sys.exit(f"{path}: unknown peer mode '{mode}'")
                e = rows.setdefault((r["family"], r["export"]), {"us": {}, "memcpy": {}, "before": {}, "peer": {}})
                kind = r["row"]
                if kind == "ours":
                    e["us"][mode] = float(r["median_us"])
                elif kind in ("memcpy", "before"):
                    e[kind][mode] = float(r["ratio"])
                elif kind == "peer":
                    ratio = float(r["ratio"])
                    if mode not in e["peer"] or ratio < e["peer"][mode][0]:
                        e["peer"][mode] = (ratio, r["peer"])
    return rows


def either(d):
    """The as-installed run's figure, else the limited run's."""
    for mode in ("as installed", "SSE4.1"):
        if mode in d:
            return d[mode]
    return None


def summary(values, worst):
    """Geometric mean and worst of (value, export) pairs, skipping missing values."""
    values = [(v, x) for v, x in values if v is not None]
    if not values:
        return "-", "-"
    geo = math.exp(sum(math.log(v) for v, _ in values) / len(values))
    w = worst(values, key=lambda p: p[0])
    return f"{geo:.2f}", f"{w[0]:.2f} {w[1]}"


def cell(v, digits=2):
    return "-" if v is None else f"{v:.{digits}f}"


def main(argv):
    if not 2 <= len(argv) <= 3:
        sys.exit(__doc__)
    rows = read(argv[1:])
    families = OrderedDict()
    for (family, export), e in rows.items():
        families.setdefault(family, []).append((export, e))
    for family, exports in families.items():
        print(f"### {family}\n")
        print("| export | ours us | ours/memcpy | peer SSE4.1 | peer as installed | peer | before/ours |")
        print("|---|---:|---:|---:|---:|---|---:|")
        cols = {"memcpy": [], "lim": [], "inst": [], "before": []}
        for export, e in exports:
            us, mem, before = either(e["us"]), either(e["memcpy"]), either(e["before"])
            lim, inst = e["peer"].get("SSE4.1"), e["peer"].get("as installed")
            names = sorted({p[1] for p in (lim, inst) if p})
            lim_r, inst_r = (lim[0] if lim else None), (inst[0] if inst else None)
            for col, v in (("memcpy", mem), ("lim", lim_r), ("inst", inst_r), ("before", before)):
                cols[col].append((v, export))
            print(f"| {export} | {cell(us, 0)} | {cell(mem)} | {cell(lim_r)} | {cell(inst_r)} | "
                  f"{', '.join(names) or '-'} | {cell(before)} |")
        # Worst: the slowest against memcpy, the lowest ratio against a peer or the earlier build.
        m, l, i, b = (summary(cols["memcpy"], max), summary(cols["lim"], min), summary(cols["inst"], min),
                      summary(cols["before"], min))
        print(f"| geometric mean | | {m[0]} | {l[0]} | {i[0]} | | {b[0]} |")
        print(f"| worst | | {m[1]} | {l[1]} | {i[1]} | | {b[1]} |\n")


if __name__ == "__main__":
    main(sys.argv)
