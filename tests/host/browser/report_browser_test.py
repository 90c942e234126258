#!/usr/bin/env python3
"""The shift report in a real browser (Linux only).

Debian's chromium, headless, opens report pages that tq3host writes, one for
the bundled sample shift and one for a shift with hostile names; the test
reads the page as rendered (--dump-dom) and checks its rows, their marks,
filters set through the address's fragment, and that no script from the data
ran. Uses the Python standard library only.
"""
import argparse
import html.parser
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import urllib.parse

CHROMIUM_FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--virtual-time-budget=10000",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync"]


class Page(html.parser.HTMLParser):
    """What the rendered page shows: its rows, details, and every element."""

    def __init__(self, dom):
        super().__init__(convert_charrefs=True)
        self.rows, self.details, self.tags, self.ids, self.body = [], [], [], {}, {}
        self._stack = []
        self.feed(dom)

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        self.tags.append((tag, a))
        if tag == "body":
            self.body = a
        classes = a.get("class", "").split()
        if tag == "tr" and "row" in classes:
            self.rows.append({"n": int(a["data-n"]), "key": a["data-key"],
                              "marks": [m for m in a.get("data-marks", "").split("|") if m],
                              "classes": classes, "cells": {}, "subs": {}})
        if tag == "tr" and "details" in classes:
            self.details.append("")
        self._stack.append((tag, a))

    def handle_endtag(self, tag):
        while self._stack:
            if self._stack.pop()[0] == tag:
                break

    def handle_data(self, data):
        names = [(t, a.get("class", ""), a.get("id")) for t, a in self._stack]
        for t, _, ident in names:
            if ident:
                self.ids[ident] = self.ids.get(ident, "") + data
        row_open = any(t == "tr" and "row" in c.split() for t, c, _ in names)
        details_open = any(t == "tr" and "details" in c.split() for t, c, _ in names)
        if details_open:
            self.details[-1] += data
        if not row_open:
            return
        cell = next((c for t, c, _ in reversed(names) if t == "td"), None)
        if cell is None:
            return
        into = "subs" if any(t == "span" and c == "sub" for t, c, _ in names) else "cells"
        self.rows[-1][into][cell] = self.rows[-1][into].get(cell, "") + data

    def row(self, n):
        return next(r for r in self.rows if r["n"] == n)

    def count(self, tag):
        return sum(1 for t, _ in self.tags if t == tag)


class Browser:
    def __init__(self, chromium, work):
        self.chromium, self.work = chromium, work

    def open(self, page, fragment=""):
        profile = tempfile.mkdtemp(prefix="profile-", dir=self.work)
        flags = CHROMIUM_FLAGS + ["--user-data-dir=" + profile]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # chromium refuses to run as root with its sandbox
        url = pathlib.Path(page).resolve().as_uri() + (("#" + fragment) if fragment else "")
        done = subprocess.run([self.chromium, *flags, "--dump-dom", url], capture_output=True, text=True,
                              timeout=120)
        shutil.rmtree(profile, ignore_errors=True)
        if done.returncode != 0 or "</html>" not in done.stdout:
            raise AssertionError("chromium failed on %s: %s" % (url, done.stderr[-2000:]))
        return Page(done.stdout)


class Checks:
    def __init__(self):
        self.failed = 0

    def equal(self, actual, expected, what):
        if actual != expected:
            self.failed += 1
            print("FAIL %s:\n  expected %r\n  actual   %r" % (what, expected, actual))

    def true(self, condition, what):
        if not condition:
            self.failed += 1
            print("FAIL " + what)


def run(command):
    done = subprocess.run(command, capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        raise AssertionError("%s failed (%d):\n%s%s" % (command, done.returncode, done.stdout, done.stderr))
    return done.stdout


def no_script_ran(page, check, what):
    check.true(not any(k.startswith("data-pwned") for k in page.body), what + ": a script from the data ran")
    for tag in ("img", "svg", "iframe"):
        check.equal(page.count(tag), 0, what + ": <%s> elements" % tag)
    check.equal(page.count("script"), 1, what + ": script elements (only the page's own)")


def sample_shift(args, browser, check):
    page = os.path.join(args.work, "sample.html")
    out = run([args.tq3host, "replay", "--report", page])
    check.true("shift report %s: 24 title commands, 0 failures, 0 unreadable, 8 for a second look" % page in out,
               "replay --report names the page and its counts:\n" + out)

    view = browser.open(page)
    check.equal(view.body.get("data-ready"), "24", "rows read by the page")
    check.equal([r["n"] for r in view.rows], list(range(1, 25)), "rows shown, in order")
    check.equal({r["n"]: r["marks"] for r in view.rows if r["marks"]},
                {7: ["lowered", "manager"], 8: ["removed", "manager"], 10: ["manager"], 15: ["drawer"],
                 19: ["manager"], 20: ["manager"], 21: ["precheck-deleted", "manager"],
                 22: ["order-deleted", "removed", "manager"]},
                "second-look marks")
    check.true(all("marked" in r["classes"] for r in view.rows if r["marks"]), "marked rows stand out")
    first = view.row(1)["cells"]
    check.equal([first.get(c) for c in ("time", "station", "event", "person")],
                ["2026-12-22 09:00:04", "1 Hall cash 1", "Log-in", "Anna Petrova"], "the first row")
    deleted = view.row(22)
    check.equal([deleted["cells"].get("event"), deleted["cells"].get("station"), deleted["subs"].get("person")],
                ["Order deleted", "2 Bar cash 2", "confirmed by Irina Sokolova"], "the deleted order")
    check.true("2026-12-22 09:00:04 \u2013 2026-12-22 18:02:00" in view.ids.get("summary", ""),
               "the header's time span")

    for fragment, rows, shown in [("kind=14", [22], "1 of 24 rows"),
                                  ("station=2&look=1", [19, 20, 21, 22], "4 of 24 rows"),
                                  ("q=" + urllib.parse.quote("bar CASH"), [2] + list(range(18, 24)), "7 of 24 rows")]:
        view = browser.open(page, fragment)
        check.equal([r["n"] for r in view.rows], rows, "rows for #" + fragment)
        check.equal(view.ids.get("shown"), shown, "count for #" + fragment)

    view = browser.open(page, "row=13")
    check.equal(len(view.details), 1, "one row open")
    title = view.details[0] if view.details else ""
    check.true("<CloseCheck Table=\"5\"" in title and "\n  <Sysparams" in title and "\n    <CheckLine" in title,
               "the open row shows its title as indented XML:\n" + title[:2000])
    check.true("<Document item_code=\"5\"" in title and "\n  <SysParams>" in title,
               "the open row shows its record as indented XML")


HOSTILE = {
    "person": "<script>document.body.dataset.pwned='person'</script>",
    "table": "</script><script>document.body.dataset.pwned='table'</script>",
    "img": "<img src=x onerror=\"document.body.dataset.pwned='img'\">",
    "station": "\"><svg onload=\"document.body.dataset.pwned='svg'\">\u2028 \u0417\u0430\u043b",
    "dish": "<iframe src=\"javascript:document.body.dataset.pwned='frame'\"></iframe>",
}


def attribute(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def order_document(minute, situation, name, person="Anna", table="Table 5", station="Hall 1", extra=""):
    return ('<?xml version="1.0" encoding="utf-8"?>\n'
            '<a Situation="%s" RestCode="117" DateTime="2026-12-22T10:%02d:00" ShiftDate="2026-12-22" ShiftNum="9" '
            'name="%s" guid="{G-%d}">\n<Station code="1" name="%s"/>\n<Server NetName="SRV"/>\n'
            '<Waiter code="12" name="%s"><Role name="Cashier"/></Waiter>\n'
            '<Order orderName="%s" seqNumber="77" openTime="2026-12-22T10:00:00" orderSum="1250" finished="0" '
            'guid="{O-1}"><Waiter code="17" name="W"><Role name="Waiter"/></Waiter></Order>\n%s\n</a>\n'
            % (situation, minute, name, minute, attribute(station), person, attribute(table), extra))


def hostile_shift(args, browser, check):
    shift = os.path.join(args.work, "hostile")
    os.makedirs(shift, exist_ok=True)
    documents = {
        "01_login.xml": order_document(1, 21, "Log-in", person=attribute(HOSTILE["person"])),
        "02_new.xml": order_document(2, 11, "New order", table=HOSTILE["table"]),
        "03_discount.xml": order_document(
            3, 3, "Edit", table=HOSTILE["img"],
            extra='<Session printed="0"><Dish code="1" name="%s" price="100" quantity="1000" uni="1" guid="{D}">'
                  '<ID>1</ID></Dish></Session><ChangeLog><Discount number="1" new="1" code="7" name="Happy" '
                  'amount="-100"><Oper id="9" name="Discount"/></Discount></ChangeLog>' % attribute(HOSTILE["dish"])),
        # A line break in a name puts a forged time stamp at the start of a line of the record.
        "04_cancel.xml": order_document(
            4, 3, "Edit", person="Line&#10;24.12.2026 09:00:00:000 Error 101: forged",
            extra='<ChangeLog><Pay number="2" deleted="1" code="1" name="Cash" amount="1250">'
                  '<Oper id="8" name="Delete payment"/></Pay></ChangeLog>'),
        "05_drawer.xml": order_document(5, 6, "Drawer", station=HOSTILE["station"]),
        "06_broken.xml": "not xml <at all>",
        "07_logout.xml": order_document(7, 10, "Log-out"),
    }
    for name, text in documents.items():
        pathlib.Path(shift, name).write_text(text, encoding="utf-8")
    log = os.path.join(args.work, "hostile.log")
    for stale in pathlib.Path(args.work).glob("hostile.*"):
        if stale.is_file():
            stale.unlink()
    run([args.tq3host, "replay", shift, "--log", log, "--log-level", "256"])
    with open(log, "ab") as f:
        f.write(b"garbage \xff\xfe that no module wrote\r\n")
        f.write(b"24.12.2026 23:59:59:000 Error 101: appended by the test\r\n")
    page = os.path.join(args.work, "hostile.html")
    out = run([args.tq3host, "report", log, "-o", page])
    check.true("6 title commands, 2 failures, 1 unreadable" in out, "report counts:\n" + out)

    view = browser.open(page)
    no_script_ran(view, check, "hostile page")
    check.equal(len(view.rows), 9, "rows: six commands, two failures, one unreadable text")
    by_key = {}
    for r in view.rows:
        by_key.setdefault(r["key"], []).append(r)
    check.equal(view.rows[-2]["key"], "unreadable", "the unreadable text stands where the log has it")
    check.equal(view.rows[-2]["marks"], ["unreadable"], "the unreadable text is marked")
    check.equal(view.rows[-1]["subs"].get("event"),
                "The document could not be processed or its title not sent (error 101)", "the last failure")
    check.true(any(r["subs"].get("event", "") == "A delivery from the cash server could not be read (error 2433)"
                   for r in by_key.get("failure", [])), "the refused delivery is a failure row")
    check.equal(view.row(by_key["21"][0]["n"])["cells"].get("person"), HOSTILE["person"], "a person named <script>")
    check.equal(by_key["11"][0]["cells"].get("table"), HOSTILE["table"], "a table named </script>")
    check.equal(by_key["6"][0]["cells"].get("station"), "1 " + HOSTILE["station"], "a station named <svg>")
    check.equal(sorted(m for r in view.rows for m in r["marks"]),
                sorted(["discount", "payment-cancelled", "drawer", "failure", "failure", "unreadable"]), "marks")
    check.equal(by_key["3"][1]["cells"].get("person"), "Line\n24.12.2026 09:00:00:000 Error 101: forged",
                "a forged time stamp inside a name stays part of the name")

    view = browser.open(page, "q=" + urllib.parse.quote("<script>"))
    no_script_ran(view, check, "#q=<script>")
    check.equal(sorted(r["key"] for r in view.rows), ["11", "21"], "rows found for <script>")

    opened = by_key["3"][0]["n"]
    view = browser.open(page, "look=1")
    check.equal(len(view.rows), 5, "second-look rows: discounts do not count unless chosen")
    view = browser.open(page, "look=1&second=discount,failure&row=%d" % opened)
    no_script_ran(view, check, "#look=1&second=&row=")
    check.equal(len(view.rows), 3, "second-look rows for discounts and failures")
    details = view.details[0] if view.details else ""
    check.true(attribute(HOSTILE["dish"]) in details and attribute(HOSTILE["img"]) in details,
               "the open row shows the hostile names inside its XML as text:\n" + details[:3000])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--case", choices=["sample", "hostile"], required=True)
    parser.add_argument("--tq3host", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--chromium", default="")
    args = parser.parse_args()
    chromium = args.chromium or os.environ.get("ORBVIDT_CHROMIUM") or shutil.which("chromium") or \
        shutil.which("chromium-browser")
    if not chromium:
        print("FAIL no chromium: scripts/setup installs Debian's chromium, or set ORBVIDT_CHROMIUM")
        return 1
    os.makedirs(args.work, exist_ok=True)
    check = Checks()
    (sample_shift if args.case == "sample" else hostile_shift)(args, Browser(chromium, args.work), check)
    print("%s: %s" % (args.case, "passed" if not check.failed else "%d checks failed" % check.failed))
    return 1 if check.failed else 0


if __name__ == "__main__":
    sys.exit(main())
