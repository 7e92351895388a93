#!/usr/bin/env python3
"""Prints one table of the page benchmarks from Google Benchmark JSON files (run with repetitions).

Cases are named "<page>/<case>"; the table reads the medians of decode (and its "vs_parse" ratio),
parse, model, paint, total, refresh_equal and refresh_changed. A page passes when its main thread's
total fits one 16 ms frame.
"""
import json
import sys

FRAME_MS = 16.0
CASES = ("decode", "parse", "model", "paint", "total", "refresh_equal", "refresh_changed")
TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def medians(paths):
    pages = {}
    contexts = set()
    for path in paths:
        with open(path, encoding="utf-8") as handle:
            report = json.load(handle)
        sample = report.get("context", {}).get("sample")
        if sample:
            contexts.add(sample)
        for run in report.get("benchmarks", []):
            if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
                continue
            if run.get("error_occurred"):
                print(f"{run.get('run_name', run['name'])}: {run.get('error_message', 'failed')}", file=sys.stderr)
                continue
            name = run.get("run_name", run["name"])
            # A case timed by hand is reported as "<page>/<case>/manual_time".
            for suffix in ("/manual_time", "/real_time"):
                name = name.removesuffix(suffix)
            page, _, case = name.rpartition("/")
            if case not in CASES:
                continue
            scale = TO_MS[run.get("time_unit", "ns")]
            # The decode's own time is the manual time it reports as real time; the rest is CPU time.
            time = run["real_time"] if case == "decode" else run["cpu_time"]
            entry = pages.setdefault(page, {})
            entry[case] = time * scale
            if case == "decode" and "vs_parse" in run:
                entry["vs_parse"] = run["vs_parse"]
    return pages, contexts


def cell(value, digits=2):
    return "–" if value is None else f"{value:.{digits}f}"


def main(paths):
    pages, contexts = medians(paths)
    header = ("page", "decode ms", "parse ms", "decode/parse same loop", "model ms", "paint ms", "total ms",
              "refresh equal ms", "refresh changed ms", "16 ms frame")
    rows = []
    failed = 0
    for page in sorted(pages):
        entry = pages[page]
        total = entry.get("total")
        if total is None and "model" in entry and "paint" in entry:
            total = entry["model"] + entry["paint"]
        verdict = "–" if total is None else ("PASS" if total <= FRAME_MS else "FAIL")
        failed += verdict == "FAIL"
        rows.append((page, cell(entry.get("decode"), 3), cell(entry.get("parse"), 3), cell(entry.get("vs_parse")),
                     cell(entry.get("model"), 3), cell(entry.get("paint")), cell(total),
                     cell(entry.get("refresh_equal"), 3), cell(entry.get("refresh_changed"), 3), verdict))
    widths = [max(len(str(row[i])) for row in rows + [header]) for i in range(len(header))]
    for sample in sorted(contexts):
        print(f"Sample: {sample}")
    print("| " + " | ".join(h.ljust(w) for h, w in zip(header, widths)) + " |")
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for row in rows:
        print("| " + " | ".join(str(c).ljust(w) for c, w in zip(row, widths)) + " |")
    judged = sum(row[-1] != "–" for row in rows)
    print(f"{judged - failed} of {judged} pages within one frame (medians, Release)." if rows else "No page cases found.")


if __name__ == "__main__":
    main(sys.argv[1:])
