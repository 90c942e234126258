#!/usr/bin/env python3
"""The shift report on a large shift: how long `tq3host report` takes to write
the page, how big the page is, and how long headless chromium takes to open
it (until the page's script has shown its first rows), for one or two builds
of tq3host side by side. A benchmark, never a test: nothing passes or fails.

The shift is generated (bench/shift_documents.py: four stations, seven
persons, orders of realistic documents with every form a host writes),
--rows deliveries replayed through the module at level 256, a log of its own
for every run of --per-log deliveries so that none rotates away (the log
keeps two rotated files). --sample instead repeats the bundled sample shift,
logged at level 256, until it has --rows rows, in rotated files of about 10
MB as the module's log writer leaves them.

    bench/report_bench.py --tq3host build/host/cli/tq3host [--before OLD/tq3host] [--rows 100000] [--sample]
"""
import argparse
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "host" / "browser"))
import cdp  # noqa: E402

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import shift_documents  # noqa: E402

SAMPLE_ROWS = 24
PART_BYTES = 10 << 20


def make_shift(tq3host, rows, work):
    sample = os.path.join(work, "sample")
    shutil.rmtree(sample, ignore_errors=True)
    os.makedirs(sample)
    log = os.path.join(sample, "orbvidt.log")
    subprocess.run([tq3host, "replay", "--log", log, "--log-level", "256"], check=True, capture_output=True)
    text = pathlib.Path(log).read_bytes()
    start = text.index(b"Interface initialized")
    start = text.rindex(b"\n", 0, start) + 1 if b"\n" in text[:start] else 0
    line_end = text.index(b"\n", start) + 1
    head, body = text[start:line_end], text[line_end:]
    shift = os.path.join(work, "shift")
    shutil.rmtree(shift, ignore_errors=True)
    os.makedirs(shift)
    parts, current = [], bytearray(head)
    for repeat in range(-(-rows // SAMPLE_ROWS)):
        # Each repetition its own orders, so that no block of the page
        # repeats another.
        orders = body.replace(b"1042", b"%d" % (20000 + 2 * repeat)).replace(b"1043", b"%d" % (20001 + 2 * repeat))
        if len(current) + len(orders) > PART_BYTES:
            parts.append(bytes(current))
            current = bytearray()
        current += orders
    parts.append(bytes(current))
    files = []
    for i, data in enumerate(parts):
        number = len(parts) - 1 - i
        name = "orbvidt.log" if number == 0 else "orbvidt.tx%d" % number
        path = os.path.join(shift, name)
        pathlib.Path(path).write_bytes(data)
        files.append(path)
    return files


def make_generated_shift(tq3host, rows, work, per_log):
    shift = os.path.join(work, "generated")
    shutil.rmtree(shift, ignore_errors=True)
    documents = shift_documents.documents(rows)
    files = []
    for run in range(-(-rows // per_log)):
        folder = os.path.join(shift, "deliveries")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        for i in range(min(per_log, rows - run * per_log)):
            pathlib.Path(folder, "%07d.xml" % i).write_text(next(documents), encoding="utf-8")
        log = os.path.join(shift, "orbvidt%04d.log" % run)
        subprocess.run([tq3host, "replay", folder, "--log", log, "--log-level", "256"], check=True,
                       capture_output=True)
        if os.path.exists(log[:-4] + ".tx1"):
            raise SystemExit("the log of %d deliveries rotated: give a smaller --per-log" % per_log)
        files.append(log)
    return files


def commands(stdout):
    words = stdout.split()
    return int(words[words.index("title") - 1]) if "title" in words else 0


def measure(label, tq3host, files, work, chromium, opens):
    page = os.path.join(work, label + ".html")
    started = time.time()
    done = subprocess.run([tq3host, "report", *files, "-o", page], capture_output=True, text=True)
    written = time.time() - started
    if done.returncode != 0:
        raise SystemExit("%s report failed: %s" % (label, done.stderr))
    size = os.path.getsize(page)
    times, heap = [], 0
    with cdp.Chromium(chromium, work) as browser:
        for _ in range(opens):
            times.append(browser.open(pathlib.Path(page).resolve().as_uri()))
            heap = browser.call("Runtime.getHeapUsage")["usedSize"]
    return {"label": label, "rows": done.stdout.strip(), "write": written, "size": size,
            "perCommand": size / max(1, commands(done.stdout)),
            "open": statistics.median(times), "heap": heap}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tq3host", required=True, help="the build measured")
    parser.add_argument("--before", help="an older build to measure beside it")
    parser.add_argument("--rows", type=int, default=100000)
    parser.add_argument("--sample", action="store_true", help="the sample shift repeated, not a generated one")
    parser.add_argument("--per-log", type=int, default=900, help="generated deliveries logged in one log")
    parser.add_argument("--opens", type=int, default=3, help="times each page is opened (the median is shown)")
    parser.add_argument("--work", default="build-bench/report")
    parser.add_argument("--chromium", default=shutil.which("chromium") or "chromium")
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    if args.sample:
        files = make_shift(args.tq3host, args.rows, args.work)
    else:
        files = make_generated_shift(args.tq3host, args.rows, args.work, args.per_log)
    log_bytes = sum(os.path.getsize(f) for f in files)
    print("shift: %d %s in %d files, %.0f MB of log at level 256" % (
        args.rows, "rows" if args.sample else "generated deliveries", len(files), log_bytes / 1e6))
    results = []
    if args.before:
        results.append(measure("before", args.before, files, args.work, args.chromium, args.opens))
    results.append(measure("after", args.tq3host, files, args.work, args.chromium, args.opens))
    print("\n| build | page | per title command | open in headless chromium | script heap | write |")
    print("|---|---|---|---|---|---|")
    for r in results:
        print("| %s | %.1f MB | %.0f bytes | %.2f s | %.0f MB | %.1f s |" % (
            r["label"], r["size"] / 1e6, r["perCommand"], r["open"], r["heap"] / 1e6, r["write"]))
    for r in results:
        print("%s: %s" % (r["label"], r["rows"]))


if __name__ == "__main__":
    main()
