#!/usr/bin/env python3
"""Prints Google Benchmark JSON results (one file per program) as one table.

Names like BM_LoadProject/10000 are split into the benchmark and its size argument. Times are per
iteration in milliseconds, CPU and wall clock: on a shared machine the CPU time is the steadier.
The last column gives the throughput in bytes and the counters the goals are stated in (how many
times simdjson's parse opening takes, peak memory and its ratio to the file).
Exits 1 when a file cannot be read or a benchmark reported an error.
"""
import json
import os
import sys

TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def si(value):
    for limit, suffix in ((1e9, "G"), (1e6, "M"), (1e3, "k")):
        if value >= limit:
            return f"{value / limit:.2f}{suffix}"
    return f"{value:.0f}"


# Counters worth a place in the table, in this order: name, how it is shown.
FIGURES = (
    ("bytes_per_second", lambda v: f"{v / 1e6:.0f} MB/s"),
    ("x_simdjson", lambda v: f"{v:.1f}x simdjson"),
    ("peak_MiB", lambda v: f"peak {v:.0f} MiB"),
    ("peak_x_file", lambda v: f"{v:.2f}x file"),
)


def figures_of(b):
    return ", ".join(show(b[name]) for name, show in FIGURES if name in b)


def rows_of(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    program = os.path.splitext(os.path.basename(path))[0]
    for b in data.get("benchmarks", []):
        if b.get("run_type") == "aggregate":
            continue
        name, _, size = b["name"].partition("/")
        size = size.split("/")[0] if size else ""
        if b.get("error_occurred"):
            yield program, name, size, None, None, None, "", b.get("error_message", "error")
            continue
        scale = TO_MS[b.get("time_unit", "ns")]
        items = b.get("items_per_second")
        yield program, name, size, b["cpu_time"] * scale, b["real_time"] * scale, items, figures_of(b), None


def main(paths):
    rows, bad = [], False
    for path in paths:
        try:
            rows.extend(rows_of(path))
        except (OSError, ValueError, KeyError) as e:
            print(f"{path}: unreadable results ({e})", file=sys.stderr)
            bad = True
    header = ("program", "benchmark", "size", "cpu ms", "wall ms", "items/s", "figures")
    table = [header]
    for program, name, size, cpu, wall, items, figures, error in rows:
        if error is not None:
            table.append((program, name, size, "error: " + error, "", "", ""))
            bad = True
            continue
        table.append((program, name, size, f"{cpu:.3f}", f"{wall:.3f}", si(items) if items else "", figures))
    widths = [max(len(r[i]) for r in table) for i in range(len(header))]
    numeric = {2, 3, 4, 5}
    for n, r in enumerate(table):
        cells = [c.rjust(w) if i in numeric and not c.startswith("error") else c.ljust(w)
                 for i, (c, w) in enumerate(zip(r, widths))]
        print("  ".join(cells).rstrip())
        if n == 0:
            print("  ".join("-" * w for w in widths))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
