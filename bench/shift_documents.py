"""A generated shift of order documents as a cash server sends them: four
stations, seven persons, orders opened, edited, pre-checked, closed and
deleted, with every valid form a host writes that the shift report must read
as the module reads it: situations with leading zeros ("05", "014"), numbers
with blanks around them (" 29950 "), two root Waiter elements, two Order
elements, voids that lines hold, line and order discounts, surcharges,
pre-checks and checks deleted with and without the check they name, drawer
openings, purchase orders, orders closed twice, orders of one number with
guids of their own, change logs that repeat earlier records, and deliveries
the module drops ("017", "02"). Deterministic for a seed.

    write_shift(folder, deliveries, seed=1) -> the files written, in order
"""
import os
import random

STATIONS = [(1, "Hall cash 1"), (2, "Bar cash 2"), (3, "Terrace 3"), (4, "Зал 4")]
PERSONS = [(11, "Anna Petrova"), (12, "Oleg Ivanov"), (13, "Ирина Соколова"), (14, "Vera Lind"),
           (15, "Пётр Орлов"), (16, "Mark Stein"), (17, "Lena Wu")]
MANAGER = (3, "Irina Sokolova")
MENU = [(101, "Borscht", 450), (102, "Pelmeni", 620), (103, "Olivier", 380), (104, "Tea", 150),
        (105, "Kvass", 200), (106, "Shashlik", 1290), (107, "Blini", 340), (108, "Vareniki", 560),
        (109, "Solyanka", 520), (110, "Medovik", 410)]


def attr(text):
    return text.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;")


class Order:
    def __init__(self, rng, guid, seq, station, person, table):
        self.guid, self.seq, self.station, self.person, self.table = guid, seq, station, person, table
        self.lines = []       # dicts: code name price qty uni line_guid voids discounts
        self.discounts = []   # order discounts and surcharges: (name, amount, guid)
        self.checks = []      # (uni, amount, bill)
        self.records = 0
        self.purchase = rng.random() < 0.02
        self.closed = False

    def total(self):
        total = 0
        for line in self.lines:
            total += line["price"] * line["qty"] // 1000
            total -= sum(v[1] for v in line["voids"])
            total += sum(d[1] for d in line["discounts"])
        return total + sum(d[1] for d in self.discounts)


class Shift:
    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.serial = 0
        self.seq = 1000
        self.second = 0
        self.orders = {}       # by station: the open order
        self.logged = {}       # by station: the person logged in
        self.closed = []       # orders closed, for a second closing or a deleted check

    def next_id(self, prefix):
        self.serial += 1
        return "{%s-%08d}" % (prefix, self.serial)

    def time(self):
        self.second += self.rng.randint(1, 20)
        s = self.second
        return "2026-12-22T%02d:%02d:%02d" % (9 + s // 3600 % 14, s // 60 % 60, s % 60)

    def document(self, situation, name, station, person, order=None, changes="", item="", extra=""):
        rng = self.rng
        waiter = '<Waiter code="%d" name="%s"><Role name="Waiter"/></Waiter>' % (person[0], attr(person[1]))
        if rng.random() < 0.02:
            # Two root Waiter elements: the person templates take the last.
            other = rng.choice(PERSONS)
            waiter += '\n<Waiter code="%d" name="%s"><Role name="Cashier"/></Waiter>' % (other[0], attr(other[1]))
        body = ""
        if order is not None:
            total = order.total()
            text = str(total)
            if rng.random() < 0.02:
                text = " %s " % text
            purchase = ' purchase="1"' if order.purchase else ""
            body += ('<Order orderName="%s" seqNumber="%d" openTime="2026-12-22T09:00:00" orderSum="%s" finished="0" '
                     'guid="%s"%s><Table name="%s"/><OrderType code="1" name="Dine in"/><Guests><Guest '
                     'guestLabel="Guest 1"/></Guests><Waiter code="%d" name="%s"><Role name="Waiter"/></Waiter>'
                     '</Order>\n' % (attr(order.table), order.seq, text, order.guid, purchase, order.table[-2:].strip(),
                                     order.person[0], attr(order.person[1])))
            if rng.random() < 0.02:
                # A second Order element: the stylesheets read the first one's sum.
                body += '<Order orderName="%s" seqNumber="%d" orderSum="%d" guid="%s"/>\n' % (
                    attr(order.table), order.seq, total + 999, order.guid)
            session = ""
            for d in order.discounts:
                session += '<Discount code="7" name="%s" amount="%d" guid="%s"/>' % (attr(d[0]), d[1], d[2])
            for i, line in enumerate(order.lines):
                inner = "".join('<Discount code="8" name="%s" amount="%d" guid="%s"/>' % (attr(n), a, g)
                                for n, a, g in line["discounts"])
                inner += "".join('<Void quantity="%d" amount="%d" guid="%s"/>' % (q, a, g) for g, a, q in line["voids"])
                session += ('<Dish code="%d" name="%s" price="%d" quantity="%d" uni="%d" line_guid="%s" guid="%s" '
                            'seat="1" kdsstate="1">%s<ID>%04d</ID></Dish>' % (
                                line["code"], attr(line["name"]), line["price"], line["qty"], line["uni"],
                                line["line_guid"], line["guid"], inner, i + 1))
            for uni, amount, bill in order.checks:
                session += '<PrintCheck uni="%d" CheckNum="%d" amount="%d"%s deleted="0"/>' % (
                    uni, uni, amount, ' bill="1"' if bill else "")
            body += '<Session printed="0">%s</Session>\n' % session
        body += item
        body += "<ChangeLog>%s</ChangeLog>\n" % changes
        station_code, station_name = station
        return ('<?xml version="1.0" encoding="utf-8"?>\n'
                '<a Situation="%s" RestCode="117" DateTime="%s" ShiftDate="2026-12-22" ShiftNum="351" name="%s" '
                'guid="%s"%s>\n<Station code="%d" name="%s"/>\n<Server NetName="TQSRV-MAIN"/>\n%s\n%s</a>\n' % (
                    situation, self.time(), attr(name), self.next_id("E"), extra, station_code, attr(station_name),
                    waiter, body))

    def record(self, order, tag, attributes, manager=False, oper=""):
        order.records += 1
        text = '<%s number="%d" %s>' % (tag, order.records, attributes)
        if oper:
            text += '<Oper id="3" name="%s" guid="%s"/>' % (oper, self.next_id("O"))
        if manager:
            text += '<Manager code="%d" name="%s"><Role name="Manager"/></Manager>' % (MANAGER[0], MANAGER[1])
        return text + "</%s>" % tag

    def line_record(self, order, line, kind, old, new):
        flags = {"new": 'new="1"', "changed": 'changed="1"', "deleted": 'deleted="1"'}[kind]
        return self.record(order, "Dish", '%s uni="%d" line_guid="%s" oldvalue="%d" newvalue="%d" code="%d" '
                                         'name="%s" price="%d" quantity="%d"' % (
                                             flags, line["uni"], line["line_guid"], old, new, line["code"],
                                             attr(line["name"]), line["price"], max(old, new)),
                           manager=kind != "new" and self.rng.random() < 0.5)

    def situation(self, code):
        # The host writes some situations with a leading zero.
        return ("0" + code) if self.rng.random() < 0.05 else code

    def event(self):
        rng = self.rng
        station = rng.choice(STATIONS)
        if station not in self.logged:
            self.logged[station] = rng.choice(PERSONS)
            return self.document("21", "Log-in", station, self.logged[station])
        person = self.logged[station]
        order = self.orders.get(station)
        roll = rng.random()
        if roll < 0.03:
            return self.document(rng.choice(["17", "017", "2", "02"]), "Screen", station, person)
        if roll < 0.05:
            return self.document(self.situation("6"), "Drawer", station, person,
                                 item='<Item><RefItem name="Cash"/></Item>\n')
        if roll < 0.06 and self.closed:
            closed = rng.choice(self.closed)
            if rng.random() < 0.5:
                # An order opened again and closed a second time.
                closed.lines.append(self.new_line(closed))
                return self.document(self.situation("5"), "Close again", station, person, closed,
                                     item='<Item uni="%d"/>\n' % rng.randint(1, 9))
            checks = [c for c in closed.checks if not c[2]]
            uni = checks[-1][0] if checks and rng.random() < 0.7 else 999
            return self.document(self.situation("14"), "Delete check", station, person, closed,
                                 changes=self.record(closed, "PrintCheck", 'deleted="1" uni="%d"' % uni, True),
                                 item='<Item uni="%d"/>\n' % uni)
        if order is None:
            self.seq += 1
            seq = self.seq
            if self.closed and rng.random() < 0.05:
                seq = rng.choice(self.closed).seq  # another order of the same number
            order = Order(rng, self.next_id("ORD"), seq, station, person, "Table %d" % rng.randint(1, 40))
            self.orders[station] = order
            return self.document("11", "New order", station, person, order)
        return self.edit(station, person, order)

    def new_line(self, order):
        code, name, price = self.rng.choice(MENU)
        uni = len(order.lines) + 1
        return {"code": code, "name": name, "price": price, "qty": 1000 * self.rng.randint(1, 3), "uni": uni,
                "line_guid": self.next_id("L"), "guid": self.next_id("D"), "voids": [], "discounts": []}

    def edit(self, station, person, order):
        rng = self.rng
        roll = rng.random()
        live = [line for line in order.lines if line["qty"] > 0]
        if roll < 0.35 or not live:
            changes = ""
            for _ in range(rng.randint(1, 3)):
                line = self.new_line(order)
                order.lines.append(line)
                changes += self.line_record(order, line, "new", 0, line["qty"])
            return self.document("3", "Add dishes", station, person, order, changes)
        line = rng.choice(live)
        if roll < 0.43:
            old = line["qty"]
            line["qty"] += 1000
            return self.document("3", "Raise", station, person, order, self.line_record(order, line, "changed", old,
                                                                                    line["qty"]))
        if roll < 0.51 and line["qty"] > 1000:
            old = line["qty"]
            line["qty"] -= 1000
            changes = self.line_record(order, line, "changed", old, line["qty"])
            if rng.random() < 0.2:
                # A host that repeats the order's earlier change records.
                changes = changes + changes
            return self.document("3", "Lower", station, person, order, changes)
        if roll < 0.57:
            old = line["qty"]
            line["qty"] = 0
            return self.document("4", "Delete dish", station, person, order,
                                 self.line_record(order, line, "deleted", old, 0))
        if roll < 0.62:
            amount = line["price"] * min(line["qty"], 1000) // 1000
            line["voids"].append((self.next_id("V"), amount, 1000))
            return self.document("3", "Void", station, person, order,
                                 self.record(order, "Void", 'name="%s" quantity="1000" amount="%d"' % (
                                     attr(line["name"]), amount), True))
        if roll < 0.67:
            amount = -(line["price"] // 10)
            line["discounts"].append(("Happy hour", amount, self.next_id("X")))
            return self.document("3", "Line discount", station, person, order,
                                 self.record(order, "Discount", 'new="1" name="Happy hour" amount="%d"' % amount))
        if roll < 0.72:
            surcharge = rng.random() < 0.5
            name, amount = ("Service 5%", order.total() // 20 + 1) if surcharge else ("Staff", -(order.total() // 10 + 1))
            order.discounts.append((name, amount, self.next_id("X")))
            return self.document("3", "Order discount", station, person, order,
                                 self.record(order, "Discount", 'new="1" name="%s" amount="%d"' % (name, amount)))
        if roll < 0.78:
            uni = 100 + len(order.checks)
            order.checks.append((uni, order.total(), True))
            return self.document("15", "Pre-check", station, person, order,
                                 self.record(order, "PrintCheck", 'new="1" bill="1" uni="%d"' % uni),
                                 item='<Item uni="%d"/>\n' % uni)
        if roll < 0.82:
            bills = [c for c in order.checks if c[2]]
            uni = bills[-1][0] if bills and rng.random() < 0.7 else 998
            return self.document(self.situation("16"), "Delete pre-check", station, person, order,
                                 self.record(order, "PrintCheck", 'deleted="1" bill="1" uni="%d"' % uni, True),
                                 item='<Item uni="%d"/>\n' % uni)
        if roll < 0.86:
            return self.document("13", "Store", station, person, order)
        # The order is closed, its check printed.
        uni = 100 + len(order.checks)
        order.checks.append((uni, order.total(), False))
        del self.orders[station]
        self.closed.append(order)
        if len(self.closed) > 50:
            self.closed.pop(0)
        return self.document(self.situation("5"), "Close", station, person, order,
                             self.record(order, "PrintCheck", 'new="1" uni="%d"' % uni),
                             item='<Item uni="%d"><RefItem name="Cash"/></Item>\n' % uni)


def documents(deliveries, seed=1):
    shift = Shift(seed)
    for _ in range(deliveries):
        yield shift.event()


def write_shift(folder, deliveries, seed=1):
    os.makedirs(folder, exist_ok=True)
    files = []
    for i, text in enumerate(documents(deliveries, seed)):
        path = os.path.join(folder, "%07d.xml" % i)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)
        files.append(path)
    return files
