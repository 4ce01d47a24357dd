#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Mayatnitsa project team
# SPDX-License-Identifier: MIT

"""Makes Markdown tables of the benchmarks' figures.

The benchmarks write one JSON object a line on standard output:
  {"bench": "trainer_bench", "case": "tempo 101 ms, idle",
   "figure": "tick_overhead_median", "value": 0.87, "unit": "ms",
   "max": 1, "met": true}
("case" is left out where a benchmark measures under one condition only;
"max" or "min" is the target, "met" whether the figure meets it; a figure
held to no limit names what it is a reference for in "reference" instead; a
yes/no figure has the unit "bool" and the value 1 or 0). A figure with
neither a target nor a reference is an error, so every row of a table says
what its figure is measured against.

The lines are read from the files given, or from standard input; lines
that are not JSON objects are passed over. A figure given several times
(runs kept side by side) shows as the range of its values. Without --page
one table of every figure is printed. With --page FILE, the file's tables
between the markers

  <!-- bench-table: trainer_bench startup_bench -->
  ...
  <!-- end bench-table -->

are made again from the figures of the benchmarks the opening marker names,
and the file is rewritten in place. With --check as well, the file is left
as it is, and the script fails if its tables differ from the figures.

Usage: bench_table.py [--page doc/benchmarks.md [--check]] [FIGURES.jsonl ...]
"""

import argparse
import json
import re
import sys

BLOCK = re.compile(r"(<!-- bench-table:([^>]*)-->\n)(.*?)(<!-- end bench-table -->)", re.DOTALL)

# Units that read better without a name beside the number.
BARE_UNITS = {"count", "ratio"}


def read_figures(sources):
    """The figures of the JSON lines in `sources`, grouped by benchmark, case
    and figure, in the order they first appear."""
    figures = {}
    for source in sources:
        for number, line in enumerate(source, 1):
            # Services a benchmark's session starts may write to the same
            # output (the accessibility registry announces itself there), so
            # only lines that open an object are figures.
            if not line.lstrip().startswith("{"):
                continue
            try:
                item = json.loads(line)
                key = (item["bench"], item.get("case", ""), item["figure"])
                for field in ("value", "unit"):
                    if field not in item:
                        raise KeyError(field)
                if not any(field in item for field in ("max", "min", "reference")):
                    raise KeyError("max, min or reference")
            except (ValueError, KeyError, TypeError) as error:
                sys.exit(f"{source.name}:{number}: not a figure ({error}): {line.strip()}")
            figures.setdefault(key, []).append(item)
    return figures


def number(value):
    """A figure's value to about four significant digits (three decimals at
    most), without trailing zeros."""
    if value is None:
        return "no value"
    decimals = 1 if abs(value) >= 100 else 2 if abs(value) >= 10 else 3
    text = f"{value:.{decimals}f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def with_unit(text, unit):
    if unit in BARE_UNITS:
        return text
    return f"{text} {unit}"


def value_cell(items):
    unit = items[0]["unit"]
    values = [item["value"] for item in items]
    if unit == "bool":
        words = sorted({"no value" if value is None else "yes" if value else "no" for value in values})
        return " / ".join(words)
    known = [value for value in values if value is not None]
    if not known:
        return "no value"
    low, high = min(known), max(known)
    text = number(low) if number(low) == number(high) else f"{number(low)}–{number(high)}"
    return with_unit(text, unit)


def target_cell(items):
    item = items[0]
    if "max" in item:
        sign, limit = "≤", item["max"]
    elif "min" in item:
        sign, limit = "≥", item["min"]
    else:
        return f"reference: {item['reference']}"
    target = ("no" if limit == 0 else "yes") if item["unit"] == "bool" else with_unit(f"{sign} {number(limit)}", item["unit"])
    met = [bool(entry.get("met")) for entry in items]
    if all(met):
        verdict = "met"
    elif not any(met):
        verdict = "missed"
    else:
        verdict = f"missed in {met.count(False)} of {len(met)}"
    return f"{target}: {verdict}"


def table(figures, benches=None):
    """A Markdown table of the figures of `benches` (of all with None), with
    a column for the benchmark where there are several."""
    rows = [(key, items) for key, items in figures.items() if benches is None or key[0] in benches]
    if benches is not None:
        order = {bench: index for index, bench in enumerate(benches)}
        rows.sort(key=lambda row: order[row[0][0]])
    several = len({key[0] for key, _ in rows}) > 1
    with_cases = any(key[1] for key, _ in rows)
    header = (["Benchmark"] if several else []) + (["Case"] if with_cases else []) + ["Figure", "Value", "Target"]
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    for (bench, case, figure), items in rows:
        cells = ([f"`{bench}`"] if several else []) + ([case] if with_cases else [])
        cells += [figure.replace("_", " "), value_cell(items), target_cell(items)]
        lines.append("| " + " | ".join(cells) + " |")
    return "\n".join(lines) + "\n"


def update_page(path, figures, check):
    with open(path, encoding="utf-8") as page:
        text = page.read()

    def replace(match):
        benches = match.group(2).split()
        missing = [bench for bench in benches if not any(key[0] == bench for key in figures)]
        if missing:
            sys.exit(f"no figures of {', '.join(missing)}")
        return match.group(1) + table(figures, benches) + match.group(4)

    updated, count = BLOCK.subn(replace, text)
    if count == 0:
        sys.exit(f"{path} has no '<!-- bench-table: ... -->' markers")
    if check:
        if updated != text:
            sys.exit(f"{path}: the tables differ from the figures; make them again with --page")
        return
    with open(path, "w", encoding="utf-8") as page:
        page.write(updated)


def main():
    parser = argparse.ArgumentParser(description="Makes Markdown tables of the benchmarks' JSON figures.")
    parser.add_argument("--page", help="rewrite the tables between the markers of this file")
    parser.add_argument("--check", action="store_true", help="with --page: fail if the tables differ from the figures, change nothing")
    parser.add_argument("files", nargs="*", help="files of JSON lines ('-' or none: standard input)")
    args = parser.parse_args()
    if args.check and not args.page:
        parser.error("--check needs --page")
    sources = []
    for name in args.files or ["-"]:
        sources.append(sys.stdin if name == "-" else open(name, encoding="utf-8"))
    figures = read_figures(sources)
    if args.page:
        update_page(args.page, figures, args.check)
    else:
        sys.stdout.write(table(figures))


if __name__ == "__main__":
    main()
