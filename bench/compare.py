#!/usr/bin/env python3
"""Compares the benchmark cases two builds have in common by the instructions one iteration executes.

Called by bench/compare.sh, which builds the preloaded counter (timed_instructions.cpp). Every case is
run alone under callgrind in each build, twice (Google Benchmark repetitions of one iteration each);
the second, warm, iteration is counted, inside the timed loop only. Instruction counts do not depend on
how busy the machine is, so one run of each case is enough.

A page's sample is taken to be the same in both builds when its fixture has the same size: the bytes
one iteration of its decode (or parse) case processes. Cases of a page whose sample differs are listed
but not judged; those of a page with no such case in both builds are marked "unchecked".
"""
import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

SLOWER = 1.05  # a case counted as slower than before beyond this ratio
TO_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
CASE_ORDER = ("parse", "decode", "model", "layout", "paint", "total", "refresh_equal", "refresh_changed")


def environment(extra=None):
    env = dict(os.environ)
    env["QT_QPA_PLATFORM"] = "offscreen"
    env.update(extra or {})
    return env


def list_cases(program):
    done = subprocess.run([str(program), "--benchmark_list_tests=true"], env=environment(),
                          capture_output=True, text=True, check=False)
    if done.returncode != 0:
        print(f"{program} could not list its cases:\n{done.stderr}", file=sys.stderr)
        return []
    return [line.strip() for line in done.stdout.splitlines() if line.strip()]


def extended_regex_escape(text):
    return re.sub(r"([.^$*+?()\[\]{}|\\])", r"\\\1", text)


def bytes_per_iteration(run):
    """The bytes one iteration processed, for a case that reports them (decode and parse cases)."""
    rate = run.get("bytes_per_second")
    if not rate:
        return None
    return round(rate * run["real_time"] * TO_SECONDS[run.get("time_unit", "ns")])


def instructions(program, case, shim):
    """(Instructions of one warm iteration of `case`, bytes one iteration processed or None), or an error text."""
    with tempfile.TemporaryDirectory(prefix="velmora-compare-") as folder:
        folder = Path(folder)
        counts = folder / "callgrind.out"
        iterations = folder / "iterations"
        command = ["valgrind", "--tool=callgrind", "--collect-atstart=no", f"--callgrind-out-file={counts}",
                   str(program), f"--benchmark_filter=^{extended_regex_escape(case)}$",
                   "--benchmark_repetitions=2", "--benchmark_min_time=0.000001", "--benchmark_format=json"]
        done = subprocess.run(command, capture_output=True, text=True, check=False,
                              env=environment({"LD_PRELOAD": str(shim), "VELMORA_TIMED_ITERATIONS": str(iterations)}))
        if done.returncode != 0:
            return (None, None), f"exit {done.returncode}: {done.stderr.strip().splitlines()[-1:]}"
        try:
            runs = json.loads(done.stdout).get("benchmarks", [])
        except json.JSONDecodeError:
            return (None, None), "no report"
        if not runs:
            return (None, None), "not run"
        if any(run.get("error_occurred") for run in runs):
            return (None, None), runs[-1].get("error_message", "failed")
        try:
            count = int(iterations.read_text().strip())
            totals = re.search(r"^summary:\s*(\d+)", counts.read_text(), re.MULTILINE)
        except (OSError, ValueError):
            return (None, None), "no count"
        if not totals or count <= 0:
            return (None, None), "no count"
        return (int(totals.group(1)) / count, bytes_per_iteration(runs[-1])), None


def split_case(program, case):
    # A case timed by hand or by the wall clock carries that in its name.
    for suffix in ("/manual_time", "/real_time"):
        case = case.removesuffix(suffix)
    page, slash, name = case.rpartition("/")
    return (page, name) if slash else (program.removeprefix("bench_"), case)


def order_key(row):
    page, name = row["page"], row["case"]
    rank = CASE_ORDER.index(name) if name in CASE_ORDER else len(CASE_ORDER)
    return (page.lower(), rank, name)


def count_cases(argv):
    """`count PROGRAM CASE...`: prints the instructions of one warm iteration of each case of one build."""
    parser = argparse.ArgumentParser(prog="compare.py count", description="Counts one build's cases.")
    parser.add_argument("program", type=Path, help="a Release benchmark program")
    parser.add_argument("cases", nargs="+", help="the cases' full names")
    parser.add_argument("--shim", type=Path, required=True, help="the preloaded counter")
    args = parser.parse_args(argv)
    failed = False
    for case in args.cases:
        (count, _), error = instructions(args.program, case, args.shim)
        if error:
            print(f"{case:<32} {error}")
            failed = True
        else:
            print(f"{case:<32} {count / 1e6:12.2f} M instructions per iteration")
    return 1 if failed else 0


def main():
    if sys.argv[1:2] == ["count"]:
        return count_cases(sys.argv[2:])
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("before", type=Path, help="Release build folder (with the benchmarks) of the earlier tree")
    parser.add_argument("after", type=Path, help="Release build folder of the later tree")
    parser.add_argument("--shim", type=Path, required=True, help="the preloaded counter")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--filter", default=".", help="regular expression of the cases to compare")
    parser.add_argument("--skip", default="bench_sync,bench_store",
                        help="programs left out (comma-separated): those that time threads and sockets")
    args = parser.parse_args()

    skipped = set(filter(None, args.skip.split(",")))
    names = sorted({p.name for p in (args.before / "bench").glob("bench_*") if os.access(p, os.X_OK) and p.is_file()}
                   & {p.name for p in (args.after / "bench").glob("bench_*") if os.access(p, os.X_OK) and p.is_file()})
    pattern = re.compile(args.filter)
    jobs = []
    for name in names:
        if name in skipped:
            continue
        before = set(list_cases(args.before / "bench" / name))
        after = list_cases(args.after / "bench" / name)
        jobs += [(name, case) for case in after if case in before and pattern.search(case)]
    if not jobs:
        print("The two builds have no benchmark case in common.", file=sys.stderr)
        return 1
    print(f"Counting {len(jobs)} cases in both builds under callgrind ...", file=sys.stderr, flush=True)

    def measure(job):
        name, case = job
        return job, [instructions(build / "bench" / name, case, args.shim) for build in (args.before, args.after)]

    rows = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for (name, case), ((before, before_error), (after, after_error)) in pool.map(measure, jobs):
            page, case_name = split_case(name, case)
            error = before_error or after_error
            rows.append({"page": page, "case": case_name, "error": error,
                         "before": None if error else before[0], "after": None if error else after[0],
                         "bytes": None if error else (before[1], after[1])})

    # The fixture's size in both builds, from the page's decode or parse case.
    fixture = {}
    for row in rows:
        if row["case"] in ("decode", "parse") and row["bytes"] and None not in row["bytes"]:
            fixture.setdefault(row["page"], row["bytes"])
    print("| page | case | before (M instr.) | after (M instr.) | after/before | sample |")
    print("|---|---|---:|---:|---:|---|")
    slower = []
    for row in sorted(rows, key=order_key):
        page = row["page"]
        if page not in fixture:
            sample = "unchecked"
        elif abs(fixture[page][0] - fixture[page][1]) <= 0.001 * fixture[page][0]:
            sample = "same"
        else:
            sample = f"differs ({fixture[page][0]:,} then {fixture[page][1]:,} bytes)"
        if row["error"]:
            print(f"| {page} | {row['case']} | – | – | – | {row['error']} |")
            continue
        ratio = row["after"] / row["before"]
        print(f"| {page} | {row['case']} | {row['before'] / 1e6:.2f} | {row['after'] / 1e6:.2f} | {ratio:.2f} | {sample} |")
        if ratio > SLOWER and not sample.startswith("differs"):
            slower.append(f"{page}/{row['case']} {ratio:.2f}x")
    print()
    if slower:
        print(f"Slower than before by more than {round((SLOWER - 1) * 100)} %: " + ", ".join(slower))
    else:
        print(f"No case with the same sample is slower than before by more than {round((SLOWER - 1) * 100)} %.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
