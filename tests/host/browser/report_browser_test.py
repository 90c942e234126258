#!/usr/bin/env python3
"""The shift report in a real browser (Linux only).

Debian's chromium, headless, opens report pages that tq3host writes: the
bundled sample shift, a shift with hostile names, and a supervisor's shift
(money, people, long and right-to-left names, more rows than a page). The
test reads the page as rendered (--dump-dom) or drives it over the DevTools
pipe (cdp.py): its rows, marks and totals, filters set through the address's
fragment, the phone's width and the printed PDF (read back with pdftotext),
that no script from the data ran and that no request left the page. Uses the
Python standard library only.
"""
import argparse
import csv
import html.parser
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import urllib.parse

import cdp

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
                {5: ["discount"], 7: ["lowered", "manager"], 8: ["removed", "manager"], 10: ["manager"],
                 15: ["drawer"], 18: ["discount"], 19: ["manager"], 20: ["manager"],
                 21: ["precheck-deleted", "manager"],
                 22: ["order-deleted", "removed", "manager"]},
                "second-look marks")
    # A discount is no second look unless the reader chooses it.
    check.true(all(("marked" in r["classes"]) == bool(set(r["marks"]) - {"discount"}) for r in view.rows),
               "marked rows stand out")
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

    # Each name inside "What changed" in a box of its own.
    with cdp.Chromium(args.chromium, args.work) as c:
        c.open(url(page, "kind=8"))
        names = c.evaluate("""Array.from(document.querySelectorAll('tr.row td.changes .change')).map(function (c) {
            return Array.from(c.querySelectorAll('bdi')).map(function (b) { return b.textContent; }); })""")
        check.equal(names, [["Bar 2", "Table 9"], ["Move order", "Irina Sokolova"]],
                    "the names inside the moved order's changes: its tables, the operation, the manager")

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
    # The failure appended last has only the log's clock, which is not an event time.
    check.true("Event time 2026-12-22 10:01:00 \u2013 2026-12-22 10:07:00" in view.ids.get("summary", ""),
               "the header's event time span comes from event times only:\n" + view.ids.get("summary", "")[:300])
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

    # Rows without a person or a station have totals of their own, and every row is in the shift's.
    with cdp.Chromium(args.chromium, args.work) as c:
        c.open(url(page))
        for by in ("person", "station"):
            totals = c.evaluate(TOTALS % by)
            without = sorted(str(r["n"]) for r in view.rows if not r["cells"].get(by))
            nobody = [t for t in totals if t["key"] == ""]
            check.equal([t["rows"] for t in nobody], [len(without)], "the no-%s total's rows" % by)
            check.equal(totals[-1]["key"], "shift", "the shift total last, by " + by)
            check.equal(totals[-1]["rows"], len(view.rows), "the shift total holds every row, by " + by)
            c.evaluate("location.hash = document.querySelector('#totals-%s tr.nobody td.name a').getAttribute('href')"
                       .replace("%s", by))
            c.wait("document.getElementById('shown').textContent.indexOf('%d of') === 0" % len(without))
            check.equal(sorted(c.evaluate(SHOWN_ROW_NUMBERS)), without, "the no-%s total's link gives its rows" % by)
            check.equal(c.evaluate("document.getElementById('%s').selectedOptions[0].text" % by),
                        "no %s (%d)" % (by, len(without)), "the %s filter shows the choice of no %s" % (by, by))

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


FISH = 'Fish & Chips <corner> "A"'
RTL_PERSON = "\u202eRTL Oleg \u05d0\u05d1"
RTL_STATION = "\u202eBar \u05d1\u05e8"
RTL_DISH = "\u05e4\u05dc\u05de\u05e0\u05d9 2"  # a right-to-left dish whose name ends in a digit
HALL = "\u0417\u0430\u043b \u041f\u0435\u0442\u0440\u043e\u0432\u0441\u043a\u0438\u0439"
LONG_TABLE = "W" * 10000
FILLER = 250  # more rows than one page holds
VIDEO = "https://nvr.example/play?cam={station}&t={time}&o={offset}"


def event(second, situation, name, person, station, table="", order_sum="", change_log="", session=""):
    code, station_name = station
    order = ('<Order orderName="%s" seqNumber="%d" openTime="2026-12-22T10:00:00" orderSum="%s" finished="0"/>\n'
             % (attribute(table), 500 + code, order_sum)) if table else ""
    return ('<?xml version="1.0" encoding="utf-8"?>\n'
            '<a Situation="%s" RestCode="117" DateTime="2026-12-22T10:%02d:%02d" ShiftDate="2026-12-22" ShiftNum="9" '
            'name="%s" guid="{G-%d}">\n<Station code="%d" name="%s"/>\n<Server NetName="SRV"/>\n'
            '<Waiter code="12" name="%s"><Role name="Cashier"/></Waiter>\n%s%s<ChangeLog>%s</ChangeLog>\n</a>\n'
            % (situation, second // 60, second % 60, name, second, code, attribute(station_name), attribute(person),
               order, "<Session>%s</Session>\n" % session if session else "", change_log))


def supervisor_documents():
    """The documents, each with the person it shows."""
    hall, bar = (1, HALL), (2, RTL_STATION)
    anna, oleg = "Anna Petrova", RTL_PERSON
    manager = '<Manager code="3" name="Irina"><Role name="Manager"/></Manager>'
    docs = [
        (21, "Log-in", anna, hall, "", "", ""),
        (21, "Log-in", oleg, bar, "", "", ""),
        (3, "Edit", anna, hall, FISH, "2550",
         '<Dish number="1" new="1" uni="1" name="Fish &amp; Chips" price="850" quantity="3000"/>'),
        (3, "Edit", anna, hall, FISH, "850",
         '<Dish number="2" changed="1" uni="1" oldvalue="3000" newvalue="1000" name="Fish &amp; Chips" '
         'price="850" quantity="1000">%s</Dish>' % manager),
        # The discount's money is the one the order holds; its record tells of it.
        (3, "Edit", anna, hall, FISH, "750", '<Discount number="3" new="1" name="Staff" amount="-100"/>',
         '<Discount name="Staff" amount="-100" guid="{X-1}"/>'),
        (5, "Close", anna, hall, FISH, "750", ""),
        (6, "Drawer", anna, hall, FISH, "750", ""),
        (3, "Edit", oleg, bar, "Bar 2", "1240", '<Dish number="1" new="1" name="%s" price="620" quantity="2000"/>' % RTL_DISH),
        (14, "Delete order", oleg, bar, "Bar 2", "1240",
         '<Dish number="2" deleted="1" oldvalue="2000" newvalue="0" name="%s" price="620">%s</Dish>'
         % (RTL_DISH, manager)),
        (3, "Edit", anna, hall, LONG_TABLE, "100", ""),
    ]
    docs += [(3, "Edit", anna, hall, "Table %d" % i, "100", "") for i in range(1, FILLER + 1)]
    docs += [(10, "Log-out", oleg, bar, "", "", ""), (10, "Log-out", anna, hall, "", "", "")]
    return docs


def write_supervisor_shift(args):
    shift = os.path.join(args.work, "supervisor")
    shutil.rmtree(shift, ignore_errors=True)
    os.makedirs(shift)
    docs = supervisor_documents()
    for i, (situation, name, person, station, table, order_sum, change_log, *session) in enumerate(docs):
        pathlib.Path(shift, "%04d.xml" % i).write_text(
            event(i, situation, name, person, station, table, order_sum, change_log, *session), encoding="utf-8")
    log = os.path.join(args.work, "supervisor.log")
    for stale in pathlib.Path(args.work).glob("supervisor.*"):
        if stale.is_file():
            stale.unlink()
    run([args.tq3host, "replay", shift, "--log", log, "--log-level", "256"])
    return docs, log


def page_data(text):
    """The positions of the page's fields by name ({"ROW": {"number": 0, ...}, ...}), from its script."""
    return {name: {k: int(v) for k, v in re.findall(r"(\w+): (\d+)", fields)}
            for name, fields in re.findall(r"var (\w+) = \{([^}]*)\};", text)}


def in_script(value):
    return json.dumps(value).replace("<", "\\u003c").replace(">", "\\u003e").replace("&", "\\u0026")


def rewritten(page, out, summary=None, rows=None):
    """The page with summary fields and row fields set as a writer would give them: the page's own
    rendering of data that other parts of the report write."""
    with open(page, encoding="utf-8") as f:
        text = f.read()
    fields = page_data(text)

    def summary_block(m):
        data = json.loads(m.group(2))
        for name, value in (summary or {}).items():
            data[fields["SUMMARY"][name]] = value
        return m.group(1) + in_script(data) + m.group(3)

    def rows_block(m):
        data = json.loads(m.group(2))
        for row in data:
            for name, value in (rows or {}).get(row[fields["ROW"]["number"]], {}).items():
                row[fields["ROW"][name]] = value
        return m.group(1) + in_script(data) + m.group(3)

    text = re.sub(r'(<script type="application/json" id="summary-data">)(.*?)(</script>)', summary_block, text,
                  flags=re.S)
    text = re.sub(r'(<script type="application/json" class="rows">)(.*?)(</script>)', rows_block, text, flags=re.S)
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)
    return out


TOTALS = """Array.from(document.querySelectorAll('#totals-%s tr')).filter(function (tr) {
    return tr.querySelector('td'); }).map(function (tr) {
    var t = {key: tr.classList.contains('shift-total') ? 'shift' : tr.dataset.key};
    tr.querySelectorAll('td[data-worth]').forEach(function (td) { t[td.dataset.worth] = Number(td.dataset.value); });
    return t; })"""


def url(page, fragment=""):
    return pathlib.Path(page).resolve().as_uri() + ("#" + fragment if fragment else "")


def only_the_page(browser, page, check, what):
    leaving = [u for u in browser.requests() if u.split("#")[0] != url(page)]
    check.equal(leaving, [], what + ": requests that leave the page")


SHOWN_ROWS = "Array.from(document.querySelectorAll('tr.row')).map(function (tr) { return tr.dataset.n; }).length"
SHOWN = "document.getElementById('shown').textContent"
# The words of names (up to 24 characters) that a line break cuts inside.
BROKEN_WORDS = """(function () {
    var broken = [];
    Array.from(document.querySelectorAll('table.totals bdi, tr.row bdi')).slice(0, 400).forEach(function (b) {
      var text = b.firstChild, at = 0;
      if (!text || text.nodeType !== 3) return;
      text.data.split(/(\\s+)/).forEach(function (word) {
        if (word.trim() && word.length <= 24) {
          var r = document.createRange();
          r.setStart(text, at);
          r.setEnd(text, at + word.length);
          var tops = Array.from(r.getClientRects()).map(function (x) { return Math.round(x.top); });
          if (new Set(tops).size > 1) broken.push(word);
        }
        at += word.length;
      });
    });
    return broken; })()"""
SHOWN_ROW_NUMBERS = "Array.from(document.querySelectorAll('tr.row')).map(function (tr) { return tr.dataset.n; })"


def given_data(args, page, check, anna):
    """What the page shows of the log levels, the notices about the log files, a log partly at level 1,
    and a surcharge, as the writer gives them."""
    notice = "The log file \u2068%s.tx1\u2069 is missing between two that are read." % RTL_STATION
    given = rewritten(page, os.path.join(args.work, "given.html"),
                      summary={"levels": [1, 1, 256, 256], "incomplete": True,
                               "notices": [notice, "The logs have no lines from 10:00 to 11:00."]},
                      rows={6: {"surcharges": 35}})
    with cdp.Chromium(args.chromium, args.work) as c:
        c.open(url(given))
        seen = c.evaluate("""({levels: document.getElementById('levels').textContent,
            heading: document.querySelector('.totals-section h2').textContent,
            notices: Array.from(document.querySelectorAll('#notices li')).map(function (li) { return li.textContent; }),
            name: document.querySelector('#notices li bdi').textContent,
            surcharges: Array.from(document.querySelectorAll('#totals-person tr td[data-worth=surcharges]'))
              .map(function (td) { return td.textContent; })})""")
        check.equal(seen, {"levels": "Log levels 1 (titles only), then 256 (the documents)",
                           "heading": "Totals: voids and discounts are incomplete, as part of the log was written "
                                      "at level 1, which keeps only the titles",
                           "notices": [notice.replace("\u2068", "").replace("\u2069", ""),
                                       "The logs have no lines from 10:00 to 11:00."],
                           "name": RTL_STATION + ".tx1", "surcharges": ["0.35 (1)", "", "0.35 (1)"]},
                    "levels, notices, the incomplete note and a surcharge as the page shows them")
        c.open(url(given, "worth=surcharges"))
        check.equal(c.evaluate(SHOWN_ROW_NUMBERS), ["6"], "the surcharge total's rows")
    for levels, words in [([], "Log level not known: the logs read hold no start of the module"),
                          ([0], "Log level 0 (no money)"), ([2, 2], "Log level 2 (the documents)"),
                          ([256, 1], "Log levels 256 (the documents), then 1 (titles only)")]:
        view = Browser(args.chromium, args.work).open(
            rewritten(page, os.path.join(args.work, "levels.html"), summary={"levels": levels}))
        check.equal(view.ids.get("levels"), words, "the levels %r in words" % levels)
        check.true("incomplete" not in view.ids, "no incomplete note for a log wholly at level 2 or more")


def supervisor_shift(args, browser, check):
    docs, log = write_supervisor_shift(args)
    page = os.path.join(args.work, "supervisor.html")
    table = os.path.join(args.work, "supervisor.csv")
    run([args.tq3host, "report", log, "-o", page, "--csv", table, "--video-url", VIDEO])
    total = len(docs)
    anna = sum(1 for d in docs if d[2] == "Anna Petrova")

    with cdp.Chromium(args.chromium, args.work) as c:
        c.open(url(page))
        only_the_page(c, page, check, "the whole shift")
        check.equal(c.evaluate("document.getElementById('coverage') === null"), True, "a whole shift: no notice")
        check.true(c.evaluate("document.documentElement.scrollWidth <= window.innerWidth"),
                   "a 10,000-character name wraps: the page is no wider than the window")
        totals = c.evaluate("""Array.from(document.querySelectorAll('#totals-person tbody tr')).map(function (tr) {
            var t = {person: tr.dataset.key};
            tr.querySelectorAll('td[data-worth]').forEach(function (td) { t[td.dataset.worth] = Number(td.dataset.value); });
            return t; })""")
        check.equal(totals, [{"person": "Anna Petrova", "rows": anna, "takings": 750, "voids": 1700, "discounts": 100,
                              "surcharges": 0, "deletedOrder": 0, "deletedPrecheck": 0, "drawer": 1},
                             {"person": RTL_PERSON, "rows": total - anna, "takings": 0, "voids": 0, "discounts": 0,
                              "surcharges": 0, "deletedOrder": 1240, "deletedPrecheck": 0, "drawer": 0}],
                    "totals by person")
        # Every total is a link to its rows, and the rows' worth adds up to it.
        links = c.evaluate("""Array.from(document.querySelectorAll('#totals-person tbody td.money a')).map(function (a) {
            return [a.getAttribute('href'), Math.round(Number(a.textContent) * 100)]; })""")
        check.equal(len(links), 4, "totals with a value")
        for href, value in links:
            c.evaluate("location.hash = %s" % json.dumps(href[1:]))
            c.wait("document.getElementById('shown').textContent.indexOf(' of ') > 0")
            worth = c.evaluate("""Array.from(document.querySelectorAll('tr.row td.worth')).reduce(function (sum, td) {
                return sum + Math.round(Number(td.textContent) * 100); }, 0)""")
            check.equal(worth, value, "the rows of " + href + " add up to their total")

        c.open(url(page, "person=" + urllib.parse.quote("Anna Petrova")))
        check.equal(c.evaluate(SHOWN), "%d of %d rows" % (anna, total), "a person's rows, counted exactly")
        c.open(url(page, "q=" + urllib.parse.quote(FISH.lower())))
        fish = sum(1 for d in docs if d[4] == FISH)
        check.equal(c.evaluate(SHOWN), "%d of %d rows" % (fish, total), "search with & < > \" finds the rows")
        check.equal(c.evaluate("document.querySelector('tr.row td.table bdi').textContent"), FISH,
                    "the table as the log names it")
        check.equal(c.evaluate("document.querySelector('tr.row a.video').getAttribute('href')"),
                    "https://nvr.example/play?cam=1&t=2026-12-22T10%3A00%3A02&o=2", "the row's video link")

        for fragment, first in [("sort=-worth", ["4", "17.00"]), ("sort=worth", ["1", ""]),
                                ("sort=-number", [str(total), ""])]:
            c.open(url(page, fragment))
            check.equal(c.evaluate("(function (tr) { return [tr.dataset.n, tr.querySelector('td.worth').textContent]; })"
                                   "(document.querySelector('tr.row'))"), first, "the first row for #" + fragment)

        # A right-to-left name stays inside its own box: the counts beside it keep their place.
        c.open(url(page))
        option = c.evaluate("Array.from(document.querySelectorAll('#person option')).map(function (o) { return o.text; })")
        check.true("\u2068%s\u2069 (%d)" % (RTL_PERSON, total - anna) in option, "the person's count after the name")
        placed = c.evaluate("""(function () {
            var tr = document.querySelector('#totals-station tbody tr[data-key="2"]');
            var name = tr.querySelector('td.name bdi').getBoundingClientRect();
            var rows = tr.querySelector('td.num').getBoundingClientRect();
            return name.right <= rows.left + 1; })()""")
        check.true(placed, "a right-to-left station name does not run into its counts")

        for fragment, what in [("q=" + "x" * 40000, "a 40,000-character search"), ("row=1e9", "row=1e9"),
                               ("row=99999999999&page=1e9&min=abc&sort=nothing", "numbers out of range")]:
            c.open(url(page, fragment))
            view = c.evaluate("""({rows: document.querySelectorAll('tr.row').length,
                open: document.querySelectorAll('tr.details, tr.open').length, shown: document.getElementById('shown').textContent,
                page: document.getElementById('page').textContent})""")
            expected = {"rows": 0, "open": 0, "shown": "0 of %d rows" % total, "page": "page 1 of 1"} \
                if fragment.startswith("q=") else \
                {"rows": 200, "open": 0, "shown": "%d of %d rows" % (total, total), "page": "page 1 of 2"}
            check.equal(view, expected, what + " leaves a working page")
            only_the_page(c, page, check, what)

        c.open(url(page, "row=4"), ready="document.querySelector('tr.details[data-opened]')")
        details = c.evaluate("document.querySelector('tr.details').textContent")
        check.true("Fish & Chips lowered from 3 to 1: 2 x 8.50 = 17.00, confirmed by Irina" in details and
                   '<ScreenCheck' in details, "an opened row: what changed and its title:\n" + details[:800])
        only_the_page(c, page, check, "an opened row")

        # A right-to-left dish inside "What changed" is a box of its own: whole, and the words after it
        # follow it on the left-to-right line instead of being drawn into it.
        c.open(url(page, "kind=14"))
        rtl = c.evaluate("""(function () {
            var change = Array.from(document.querySelectorAll('tr.row td.changes .change')).filter(function (c) {
              return c.textContent.indexOf(' removed') > 0; })[0];
            var name = change.querySelector('bdi'), after = document.createRange();
            after.selectNodeContents(name.nextSibling);
            var box = name.getBoundingClientRect(), next = after.getClientRects()[0];
            return {text: change.textContent, name: name.textContent, direction: getComputedStyle(change).direction,
                    follows: next.left >= box.right - 1 && Math.abs(next.top - box.top) < 2}; })()""")
        check.equal(rtl, {"text": RTL_DISH + " removed: 2 x 6.20 = 12.40, confirmed by Irina", "name": RTL_DISH,
                          "direction": "ltr", "follows": True}, "a right-to-left name inside What changed")

        # The amount filter reads amounts as people write them, and says in place when it cannot.
        c.open(url(page))
        for typed, fragment in [("10,50", "10.50"), ("10.50", "10.50"), ("1 000", "1000"), ("1.000,5", "1000.5"),
                                ("abc", None), ("1 00", None)]:
            seen = c.evaluate("""(function (typed) {
                var input = document.getElementById('min');
                input.value = typed;
                input.dispatchEvent(new Event('change'));
                return {fragment: new URLSearchParams(location.hash.slice(1)).get('min'),
                        problem: document.getElementById('min-problem').textContent,
                        invalid: input.getAttribute('aria-invalid'), shown: document.getElementById('shown').textContent};
              })(%s)""" % json.dumps(typed))
            check.equal(seen["fragment"], fragment, "the amount %r as the filter reads it" % typed)
            check.equal(seen["invalid"], None if fragment else "true", "the amount %r marked unreadable" % typed)
            check.equal(("cannot read" in seen["problem"]) and typed in seen["problem"], fragment is None,
                        "the amount %r: a word in place when it cannot be read" % typed)
            if fragment:
                shown = seen["shown"]
                c.open(url(page, "min=" + fragment))
                check.equal(c.evaluate(SHOWN), shown, "the amount %r filters as min=%s does" % (typed, fragment))
        c.open(url(page, "min=" + urllib.parse.quote("10,50")))
        check.equal(c.evaluate(SHOWN), "2 of %d rows" % total, "min=10,50 in a link: the rows worth 10.50 or more")

        # A phone: every total a card on screen, nothing to scroll sideways, no word broken inside.
        c.open(url(page), width=390, height=844, mobile=True)
        phone = c.evaluate("""(function () {
            var out = {wide: document.documentElement.scrollWidth, scrolling: [], off: [], totals: 0, broken: []};
            document.querySelectorAll('table.totals').forEach(function (t) {
              if (t.scrollWidth > t.clientWidth) out.scrolling.push(t.id); });
            document.querySelectorAll('table.totals td[data-worth]').forEach(function (td) {
              if (td.textContent === '') return;
              out.totals++;
              var box = td.getBoundingClientRect();
              if (box.width === 0 || box.left < 0 || box.right > 390) out.off.push(td.parentNode.dataset.key + ' ' + td.dataset.worth);
            });
            out.broken = %s;
            return out; })()""" % BROKEN_WORDS)
        check.equal(phone, {"wide": 390, "scrolling": [], "off": [], "totals": 26, "broken": []},
                    "390 px: every total on screen, no sideways scrolling, no word broken inside")

        # Paper at the width of a page: the Marks column fits.
        c.open(url(page, "look=1"), width=720)
        c.call("Emulation.setEmulatedMedia", {"media": "print"})
        fits = c.evaluate("""(function () {
            var wide = document.documentElement.clientWidth, out = {wide: document.documentElement.scrollWidth <= wide, cut: []};
            document.querySelectorAll('tr.row td.marks').forEach(function (td) {
              var right = td.getBoundingClientRect().right;
              td.querySelectorAll('.mark').forEach(function (m) {
                if (m.getBoundingClientRect().right > Math.min(wide, right)) out.cut.push(m.textContent); });
              if (td.scrollWidth > td.clientWidth) out.cut.push(td.parentNode.dataset.n);
            });
            out.broken = %s;
            return out; })()""" % BROKEN_WORDS)
        check.equal(fits, {"wide": True, "cut": [], "broken": []},
                    "printed at 720 px: the page fits, the Marks column whole, no word broken inside")

        c.open(url(page), width=390, height=844, mobile=True)
        phone = c.evaluate("""(function () {
            var out = {wide: document.documentElement.scrollWidth, missing: []};
            Array.from(document.querySelectorAll('tr.row')).slice(0, 30).forEach(function (tr) {
              ['time', 'station', 'person', 'sum', 'marks'].forEach(function (cell) {
                var td = tr.querySelector('td.' + cell), box = td.getBoundingClientRect();
                var empty = td.textContent === '';
                if (!empty && (box.width === 0 || box.left < 0 || box.right > 391)) out.missing.push(tr.dataset.n + ' ' + cell);
              });
            });
            return out; })()""")
        check.equal(phone, {"wide": 390, "missing": []}, "390 px: time, station, person, sum and marks on screen")

    # Printed: every row the filters keep, without the controls.
    text = print_to_pdf(args, url(page, "person=" + urllib.parse.quote("Anna Petrova")),
                        os.path.join(args.work, "supervisor.pdf"))
    check.true("Table %d" % FILLER in text and "Table 1 " in text, "the printed page holds every filtered row")
    check.true(text.count("Anna Petrova") >= anna and "1.00" in text, "the printed rows carry person and sum")
    check.true("Clear filters" not in text and "next \u203a" not in text, "no controls on paper")
    check.true(re.search(r"%d of %d rows, filtered by person Anna Petrova\.\s+The totals above are the whole shift's"
                         % (anna, total), text) is not None and text.index("filtered by") < text.index("Table 1 "),
               "the printed page names its filter and row count above the rows:\n" + text[:1500])

    with open(table, newline="", encoding="utf-8") as f:
        records = list(csv.DictReader(f))
    check.equal(len(records), total, "CSV rows")
    # The shift total is the sum of the rows, and of each table's totals.
    columns = {"takings": "takings", "voids": "voids", "discounts": "discounts", "deletedOrder": "deleted order",
               "deletedPrecheck": "deleted pre-check"}
    rows_sum = {"key": "shift", "rows": len(records), "drawer": sum(1 for d in docs if d[0] == 6)}
    rows_sum.update({k: sum(round(float(r[v] or 0) * 100) for r in records) for k, v in columns.items()})
    rows_sum["surcharges"] = 0
    with cdp.Chromium(args.chromium, args.work) as c:
        c.open(url(page))
        for by in ("person", "station"):
            totals = c.evaluate(TOTALS % by)
            check.equal(totals[-1], rows_sum, "the shift total by %s is the sum of the rows" % by)
            check.equal({k: sum(t[k] for t in totals[:-1]) for k in rows_sum if k != "key"},
                        {k: v for k, v in rows_sum.items() if k != "key"}, "the %s totals add up to the shift's" % by)
    given_data(args, page, check, anna)
    check.equal([r["what changed"] for r in records if r["voids"]],
                ["Fish & Chips lowered from 3 to 1: 2 x 8.50 = 17.00, confirmed by Irina; Order sum 25.50 -> 8.50"],
                "CSV: what changed")

    # The same logs with their start rotated away.
    with open(log, encoding="utf-8") as f:
        lines = f.read().split("\n")
    stamp_alone = re.compile(r"^\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d:\d{3}\r?$")
    cut = [i for i, line in enumerate(lines) if stamp_alone.match(line)][4]
    rotated_dir = os.path.join(args.work, "rotated")
    os.makedirs(rotated_dir, exist_ok=True)
    rotated = os.path.join(rotated_dir, "orbvidt.log")
    with open(rotated, "w", encoding="utf-8") as f:
        f.write("\n".join(lines[cut:]))
    rotated_page = os.path.join(args.work, "rotated.html")
    run([args.tq3host, "report", rotated, "-o", rotated_page])
    with cdp.Chromium(args.chromium, args.work) as c:
        c.open(url(rotated_page))
        notice = c.evaluate("(document.getElementById('coverage') || {}).textContent") or ""
        first = lines[cut].rstrip("\r")
        stamp = "%s-%s-%s %s.%s" % (first[6:10], first[3:5], first[0:2], first[11:19], first[20:23])
        check.true("rotated away" in notice and ("The first time it shows is %s." % stamp) in notice,
                   "a shift whose start was rotated away says so, with its first time:\n" + notice)


def print_to_pdf(args, address, pdf):
    profile = tempfile.mkdtemp(prefix="profile-", dir=args.work)
    flags = CHROMIUM_FLAGS + ["--user-data-dir=" + profile, "--no-pdf-header-footer", "--print-to-pdf=" + pdf]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    subprocess.run([args.chromium, *flags, address], capture_output=True, timeout=180)
    shutil.rmtree(profile, ignore_errors=True)
    return run(["pdftotext", "-layout", pdf, "-"])


PAPER_ROWS = 5000  # the most rows the page prints


def paper_shift(args, browser, check):
    """More rows than paper takes: the first ones printed, and a line that says how many are not."""
    shift = os.path.join(args.work, "paper")
    shutil.rmtree(shift, ignore_errors=True)
    os.makedirs(shift)
    count = PAPER_ROWS + 10
    for i in range(count):
        pathlib.Path(shift, "%05d.xml" % i).write_text(
            event(i % 3600, 3, "Edit", "Anna Petrova", (1, "Hall 1"), "Table %d" % (i + 1), "100", ""),
            encoding="utf-8")
    log = os.path.join(args.work, "paper.log")
    for stale in pathlib.Path(args.work).glob("paper.*"):
        if stale.is_file():
            stale.unlink()
    run([args.tq3host, "replay", shift, "--log", log, "--log-level", "1"])
    page = os.path.join(args.work, "paper.html")
    run([args.tq3host, "report", log, "-o", page])
    text = print_to_pdf(args, url(page, "q=table"), os.path.join(args.work, "paper.pdf"))
    check.true("%d of %d rows, filtered by text \u201ctable\u201d." % (count, count) in text,
               "the printed filter and count:\n" + text[:1500])
    printed = re.findall(r"^\s*(\d+) +2026-12-22", text, re.M)
    check.equal(printed, [str(n) for n in range(1, PAPER_ROWS + 1)], "the first %d rows printed" % PAPER_ROWS)
    check.true(re.search(r"The first %d of these %d rows are printed; 10 more are not\.\s+The CSV of this report"
                         r"\s+\(tq3host report --csv\)\s+holds every row\." % (PAPER_ROWS, count), text) is not None,
               "a line says how many rows are not printed and that the CSV holds them:\n" + text[-1500:])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--case", choices=["sample", "hostile", "supervisor", "paper"], required=True)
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
    args.chromium = chromium
    cases = {"sample": sample_shift, "hostile": hostile_shift, "supervisor": supervisor_shift, "paper": paper_shift}
    cases[args.case](args, Browser(chromium, args.work), check)
    print("%s: %s" % (args.case, "passed" if not check.failed else "%d checks failed" % check.failed))
    return 1 if check.failed else 0


if __name__ == "__main__":
    sys.exit(main())
