#!/usr/bin/env python3
"""A generated shift with every form of document the report must read as the
module reads it (bench/shift_documents.py), replayed through the module at
log level 256 and reported as CSV. What each row took, lost, gave or deleted
is worked out here again from the documents themselves, by their paths, and
set against the CSV's row; the totals by person and by station against the
sums of the rows. Prints FAIL for every difference.

    generated_shift_test.py --tq3host build/host/cli/tq3host --work DIR [--deliveries 900]
"""
import argparse
import collections
import csv
import os
import pathlib
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "bench"))
import shift_documents  # noqa: E402

LINES = ("Dish", "Combo", "CheckLine")
MONEY = ("takings", "voids", "discounts", "surcharges", "deleted order", "deleted pre-check")


def situation(text):
    """The receiving filter's reading: an optional sign and decimal digits, else 0."""
    digits = text[1:] if text[:1] in "+-" else text
    if not digits or not digits.isdigit():
        return 0
    return -int(digits) if text[:1] == "-" else int(digits)


def number(text):
    """number() of the texts the generator writes: digits with blanks around them."""
    try:
        return round(float(text.strip()))
    except (AttributeError, ValueError):
        return None


def times(hundredths, thousandths):
    product = hundredths * thousandths
    return (abs(product) + 500) // 1000 * (1 if product >= 0 else -1)


def lost(record):
    """The value a change log record of a line takes away."""
    if record.tag not in LINES or number(record.get("price")) is None:
        return 0
    price = number(record.get("price"))
    old, new = number(record.get("oldvalue", "")), number(record.get("newvalue", ""))
    if record.get("deleted") == "1":
        quantity = old - new if old is not None and new is not None and old > new else number(record.get("quantity", ""))
        return abs(times(price, quantity)) if quantity is not None else 0
    if record.get("changed") == "1" and old is not None and new is not None and new < old:
        return abs(times(price, old - new))
    return 0


class Rules:
    """The supervisor's rules, one document after another."""

    def __init__(self):
        self.told = collections.defaultdict(set)  # by order: records, voids and discounts counted
        self.taken = {}                           # by order: what its closings took so far

    def worth(self, a):
        code = situation(a.get("Situation", ""))
        orders = a.findall("Order")
        guid = next((o.get("guid") for o in orders if o.get("guid")), "")
        seq = next((o.get("seqNumber") for o in orders if o.get("seqNumber") is not None), "")
        key = "guid " + guid if guid else "number " + seq
        told = self.told[key]
        total = number(next((o.get("orderSum") for o in orders if o.get("orderSum") is not None), None))
        money = dict.fromkeys(MONEY, 0)
        voids = 0
        for log in a.findall("ChangeLog"):
            for record in log:
                identity = (record.tag, tuple(record.attrib.items()))
                if identity not in told:
                    told.add(identity)
                    voids += lost(record)
        for session in a.findall("Session"):
            for line in session:
                for void in line.findall("Void"):
                    if void.get("guid") not in told:
                        told.add(void.get("guid"))
                        voids += abs(number(void.get("amount")) or 0)
            for discount in session.findall("Discount") + session.findall("Dish/Discount"):
                if discount.get("guid") not in told:
                    told.add(discount.get("guid"))
                    amount = number(discount.get("amount")) or 0
                    money["discounts" if amount < 0 else "surcharges"] += abs(amount)
        if code in (14, 16):
            unis = {item.get("uni") for item in a.findall("Item")}
            check = next((c for s in a.findall("Session") for c in s.findall("PrintCheck") if c.get("uni") in unis),
                         None)
            amount = number(check.get("amount")) if check is not None else None
            money["deleted order" if code == 14 else "deleted pre-check"] = amount if amount is not None else (total or 0)
        else:
            money["voids"] = voids
        purchase = any(o.get("purchase") == "1" for o in orders)
        if code == 5 and not purchase:
            money["takings"] = (total or 0) - self.taken.get(key, 0)
            self.taken[key] = total or 0
        waiters = a.findall("Waiter")
        station = next((s.get("code") for s in a.findall("Station") if s.get("code") is not None), "")
        return code, (waiters[-1].get("name", "") if waiters else ""), station, money


def cents(text):
    return round(float(text) * 100) if text else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tq3host", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--deliveries", type=int, default=900)
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    files = shift_documents.write_shift(os.path.join(args.work, "shift"), args.deliveries)
    log = os.path.join(args.work, "log", "orbvidt.log")
    table = os.path.join(args.work, "shift.csv")
    subprocess.run([args.tq3host, "replay", os.path.join(args.work, "shift"), "--log", log, "--log-level", "256"],
                   check=True, capture_output=True)
    subprocess.run([args.tq3host, "report", log, "--csv", table], check=True, capture_output=True)
    if os.path.exists(log.replace(".log", ".tx1")):
        print("FAIL the log rotated: give fewer deliveries")
    with open(table, encoding="utf-8-sig", newline="") as f:
        rows = list(csv.DictReader(f))

    rules = Rules()
    expected = []
    forms = collections.Counter()
    for path in files:
        text = pathlib.Path(path).read_text(encoding="utf-8")
        a = ET.fromstring(text.encode("utf-8"))
        code = situation(a.get("Situation", ""))
        if code in (2, 17):
            continue
        expected.append(rules.worth(a))
        forms["leading zero"] += a.get("Situation", "").startswith("0")
        forms["two waiters"] += len(a.findall("Waiter")) > 1
        forms["two orders"] += len(a.findall("Order")) > 1
        forms["padded sum"] += any(o.get("orderSum", "").startswith(" ") for o in a.findall("Order"))
        forms["void"] += len(a.findall("Session/Dish/Void")) > 0
        forms["surcharge"] += any(number(d.get("amount")) > 0 for d in a.findall("Session/Discount"))
        forms["purchase"] += code == 5 and any(o.get("purchase") == "1" for o in a.findall("Order"))
    failures = 0
    for form in ("leading zero", "two waiters", "two orders", "padded sum", "void", "surcharge", "purchase"):
        if not forms[form]:
            print("FAIL the shift holds no document of the form: " + form)
            failures += 1
    if len(rows) != len(expected):
        print("FAIL %d rows for %d accepted documents" % (len(rows), len(expected)))
        return 1
    by_person, by_station = collections.defaultdict(collections.Counter), collections.defaultdict(collections.Counter)
    shown_person, shown_station = collections.defaultdict(collections.Counter), collections.defaultdict(collections.Counter)
    closed_twice = 0
    for row, (code, person, station, money) in zip(rows, expected):
        got = {k: cents(row[k]) for k in MONEY}
        if (row["person"], row["station"], got) != (person, station, money):
            failures += 1
            if failures < 20:
                print("FAIL row %s (situation %d): %s %s %s, expected %s %s %s" % (
                    row["number"], code, row["person"], row["station"], got, person, station, money))
        closed_twice += "closed again" in row["what changed"]
        for k in MONEY:
            by_person[person][k] += money[k]
            by_station[station][k] += money[k]
            shown_person[row["person"]][k] += got[k]
            shown_station[row["station"]][k] += got[k]
    if by_person != shown_person or by_station != shown_station:
        print("FAIL the totals by person or station differ from the sums of the rules")
        failures += 1
    if not closed_twice:
        print("FAIL no order was closed twice")
        failures += 1
    print("%d rows, %d differences; totals: %s" % (len(rows), failures,
                                                   dict(sum((c for c in by_person.values()), collections.Counter()))))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
