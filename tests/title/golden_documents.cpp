/*
 * Turns order descriptions and hand-written XML into the UTF-16 deliveries of each golden stream.
 * Except for the shift, whose files are read from disk, a stream is built in memory: an order is
 * filled in, rendered as a UTF-8 document, wrapped as a delivery and converted by the Deliver
 * overloads. The order of the pushes is part of the data, because a document is processed together
 * with the one before it; inserting, moving or dropping a delivery changes the recorded result of
 * its successor as well. Rendering uses fixed values and counters, with no clock or random source
 * here.
 */
#include "golden_documents.h"

#include <algorithm>
#include <filesystem>

#include "platform/codepage.h"
#include "support/generated_orders.h"
#include "support/order_documents.h"

namespace title_test {

namespace {

using test_support::GeneratedOrder;
using test_support::LastChange;

// Takes UTF-8 and converts last, so the wrapping and any edits to the document happen on bytes
// before the text becomes UTF-16.
std::u16string Deliver(const std::string& document) {
  return platform::Utf8ToUtf16(test_support::GeneratedDelivery(document));
}

// Renders the order first and then takes the same way as a hand-written document, so both kinds
// reach the stream in the same wrapping.
std::u16string Deliver(const GeneratedOrder& order) {
  return Deliver(test_support::GeneratedOrderDocument(order));
}

// The files are pushed as they stand, without GeneratedDelivery, so each must already be a whole
// delivery and not a bare order document. A folder that does not exist makes directory_iterator
// throw.
GoldenStream Shift(const std::string& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".xml") files.push_back(entry.path());
  // The order in which a directory is iterated is unspecified. Without the sort the documents
  // could get other predecessors on another file system, and the recorded bytes would no longer
  // match.
  std::sort(files.begin(), files.end());
  GoldenStream stream{"shift", {}};
  for (const auto& file : files)
    stream.deliveries.push_back(platform::Utf8ToUtf16(test_support::ReadText(file)));
  return stream;
}

// Sets only what tells one event from the next; the other fields keep the defaults of
// GeneratedOrder until the caller changes them. The situation is text, not a number, so that
// values such as "x1" can be given too.
GeneratedOrder Event(const char* situation, const char* name, LastChange last, int lastLine = 1) {
  GeneratedOrder o;
  o.situation = situation;
  o.name = name;
  o.last = last;
  o.lastLine = lastLine;
  return o;
}

// Guest count, waiter and table all change in this one item: 2 to 3 guests, code 17 to 18, table 5
// to 9. The "Guests" event in Lifecycle has the same situation and operation but changes the guest
// count alone.
const char* const kTransferItem =
    "<Item uni=\"1042\" FromGuestCount=\"2\" ToGuestCount=\"3\"><FromWaiter code=\"17\" name=\"Oleg Ivanov\">"
    "<Role name=\"Waiter\"/></FromWaiter><ToWaiter code=\"18\" name=\"Vera\"><Role "
    "name=\"Waiter\"/></ToWaiter>"
    "<FromTable name=\"5\"/><ToTable name=\"9\"/></Item>";

// One order of a dozen lines from its opening to its closing, and the events
// around it: every situation stylesheet, the gates, the filter.
GoldenStream Lifecycle() {
  GoldenStream stream{"lifecycle", {}};
  int seq = 0;
  // Takes the order by value, so numbering it leaves the caller's object alone. The counter is
  // raised before use: the log-in gets 1, the first new order 2, and version follows seq.
  // Inserting an event renumbers all the later ones.
  auto add = [&](GeneratedOrder o) {
    o.seq = ++seq;
    o.version = seq;
    stream.deliveries.push_back(Deliver(o));
  };
  // Works on a copy and returns it, so it can wrap Event directly inside a call of add.
  auto sized = [](GeneratedOrder o, int lines, int changes) {
    o.lines = lines;
    o.changes = changes;
    return o;
  };
  GeneratedOrder login = Event("21", "Log-in", LastChange::kNone);
  login.order = false;
  login.lines = 0;
  add(login);
  add(sized(Event("11", "New order", LastChange::kNone), 0, 0));  // opens: the previous is no 9
  // The order now has twelve lines and a change log of twelve records.
  add(sized(Event("3", "Add dishes", LastChange::kNew, 4), 12, 12));
  // Both change logs end with a record that adds the same line.
  add(sized(Event("3", "Add more", LastChange::kNew, 4), 12, 12));
  // From here the count of change records follows the story: raise, lower, delete dish and delete
  // combo bring it to 13, 14, 15 and 16. Store and precheck keep 16, and the raise in "Calculate"
  // makes it 17.
  add(sized(Event("3", "Raise", LastChange::kRaise, 2), 12, 13));
  GeneratedOrder lower = sized(Event("3", "Lower", LastChange::kLower, 3), 12, 14);
  lower.manager = true;
  add(lower);
  add(sized(Event("3", "Delete dish", LastChange::kDeleteDish, 5), 12, 15));
  add(sized(Event("4", "Delete combo", LastChange::kDeleteCombo, 7), 12, 16));
  GeneratedOrder store = sized(Event("13", "Store", LastChange::kOper, 1), 12, 16);
  store.lastOper = "416";
  store.manager = true;
  add(store);
  GeneratedOrder precheck = sized(Event("15", "Precheck", LastChange::kOper), 12, 16);
  precheck.lastOper = "472";
  add(precheck);
  add(sized(Event("4", "Calculate", LastChange::kRaise, 9), 12, 17));
  GeneratedOrder printed = sized(Event("3", "Check printed", LastChange::kOper), 12, 17);
  printed.lastOper = "472";
  add(printed);
  GeneratedOrder deletePrecheck = sized(Event("16", "Delete precheck", LastChange::kDeleteDish, 10), 12, 17);
  deletePrecheck.manager = true;
  add(deletePrecheck);
  // Differs from the deletion of the precheck just before in zeroLines and in an item of its own,
  // while lines and changes stay at 12 and 17.
  GeneratedOrder deleteCheck = sized(Event("14", "Delete check", LastChange::kDeleteDish, 8), 12, 17);
  deleteCheck.zeroLines = true;
  deleteCheck.item = "<Item uni=\"500\"/>";
  add(deleteCheck);
  GeneratedOrder close = sized(Event("5", "Close", LastChange::kOper), 12, 17);
  close.lastOper = "256";
  close.item = "<Item uni=\"500\"><RefItem name=\"Cash\"/></Item>";
  add(close);
  GeneratedOrder quit = sized(Event("9", "Quit order", LastChange::kOper), 12, 17);
  quit.finished = true;
  quit.lastOper = "459";
  add(quit);
  add(sized(Event("11", "New order after quit", LastChange::kNone), 0, 0));  // stays shut after 9
  // The predecessor is a situation 11 and not a 9, so the gate that looks for a 9 does not decide
  // here. What sets this event apart from the first new order is the finished flag.
  GeneratedOrder finished = sized(Event("11", "New order, finished", LastChange::kNone), 0, 0);
  finished.finished = true;
  add(finished);
  // A new order that already has lines: two of them, with a change count of 0.
  add(sized(Event("11", "New order again", LastChange::kNew, 1), 2, 0));
  GeneratedOrder open = sized(Event("12", "Open order", LastChange::kLower, 6), 12, 18);
  open.manager = true;
  add(open);
  // The second situation 9 leaves finished unset, where "Quit order" sets it, so both forms of
  // quitting are recorded.
  GeneratedOrder quitOpen = sized(Event("9", "Quit open order", LastChange::kOper), 12, 18);
  quitOpen.lastOper = "417";
  quitOpen.manager = true;
  add(quitOpen);
  GeneratedOrder transfer = sized(Event("20", "Transfer", LastChange::kOper), 12, 18);
  transfer.lastOper = "446";
  transfer.manager = true;
  transfer.item = kTransferItem;
  add(transfer);
  GeneratedOrder guests = sized(Event("20", "Guests", LastChange::kOper), 12, 18);
  guests.lastOper = "446";
  guests.item = "<Item uni=\"1042\" FromGuestCount=\"2\" ToGuestCount=\"4\"/>";
  add(guests);
  // No order of its own: the source and target stand in otherOrders, and the moved dish and combo
  // in the item.
  GeneratedOrder move = sized(Event("8", "Move lines", LastChange::kOper), 4, 3);
  move.lastOper = "229";
  move.manager = true;
  move.order = false;
  move.otherOrders =
      "<FromOrder orderName=\"Bar 2\" seqNumber=\"1043\" openTime=\"2026-12-22T12:05:31\" orderSum=\"1240\">"
      "<Waiter code=\"17\" name=\"Oleg Ivanov\"><Role name=\"Waiter\"/></Waiter></FromOrder>"
      "<ToOrder orderName=\"Table 9\" seqNumber=\"1044\" openTime=\"2026-12-22T12:06:00\" orderSum=\"1240\">"
      "<Guests><Guest guestLabel=\"Guest 1\"/></Guests><Waiter code=\"18\" name=\"Vera\"><Role "
      "name=\"Waiter\"/>"
      "</Waiter></ToOrder>";
  move.item =
      "<Item uni=\"1044\"><Session><Dish code=\"205\" name=\"Pelmeni\" price=\"620\" quantity=\"2000\" "
      "uni=\"2\" "
      "line_guid=\"{L-00002}\"><ID>00002</ID></Dish><Combo code=\"700\" name=\"Lunch\" price=\"900\" "
      "quantity=\"1000\" uni=\"7\"><Component code=\"601\" name=\"Soup\" count=\"1\"/><ID>00001</ID></Combo>"
      "</Session></Item>";
  add(move);
  // Each row holds the form, the form before it and the screen's name. Form 14 comes twice with
  // different previous forms, 3 and 7, so that the previous form alone can make a difference.
  const char* const screens[][3] = {{"14", "3", "Orders"},
                                    {"14", "7", "Orders from the editor"},
                                    {"35", "3", "Service"},
                                    {"19", "40", "Menu from the editor"},
                                    {"52", "19", "Reports"}};
  for (const auto& [form, prevForm, screen] : screens) {
    GeneratedOrder o = sized(Event("22", screen, LastChange::kNone), 1, 0);
    // Of the five forms only "52" begins with '5', so only "Reports" gets the Oper element. A new
    // row whose form begins with '5' would get it too.
    o.item = std::string("<Item><Form id=\"") + form + "\" name=\"" + screen + "\"/><PrevForm id=\"" +
             prevForm + "\"/>" + (form[0] == '5' ? "<Oper name=\"Print reports\"/>" : "") + "</Item>";
    add(o);
  }
  // The events share one body and differ only in situation and numbering, so a difference between
  // their commands comes from the situation. The list includes zero, a negative number and a text
  // that is no number.
  for (const char* situation : {"6", "7", "2", "1", "10", "17", "18", "0", "-5", "x1", "23"}) {
    GeneratedOrder o = sized(Event(situation, "Station event", LastChange::kNone), 0, 0);
    o.item = "<Item><RefItem name=\"Z report\"/></Item>";
    add(o);
  }
  // A delivery the filter cannot read, then an order without Order and with
  // an opening time without "T".
  stream.deliveries.push_back(
      u"<TQ3CMD CMD=\"XmlTransport\"><CUST_DISP><![CDATA[<a Situation=\"3\">]]></CUST_DISP></TQ3CMD>");
  // Goes through add like the others and takes the next number, since the unreadable delivery was
  // pushed directly and used none.
  GeneratedOrder bare = sized(Event("3", "No order", LastChange::kRaise, 2), 3, 2);
  bare.order = false;
  add(bare);
  GeneratedOrder noT = sized(Event("12", "Odd time", LastChange::kNew, 2), 3, 1);
  noT.openTime = "12:05";
  add(noT);
  return stream;
}

// A purchase order: quantities negated, components by their own quantity.
GoldenStream Purchase() {
  GoldenStream stream{"purchase", {}};
  int seq = 100;
  // The first entry is written as std::tuple to fix the element type; the plain braces after it
  // are converted to that type. Removing the first entry means the new first one has to name the
  // tuple.
  for (auto [situation, last, line] : {std::tuple{"11", LastChange::kNew, 1},
                                       {"3", LastChange::kLower, 2},
                                       {"3", LastChange::kDeleteDish, 3},
                                       {"12", LastChange::kDeleteCombo, 7},
                                       {"5", LastChange::kRaise, 14}}) {
    GeneratedOrder o = Event(situation, "Purchase", last, line);
    o.purchase = true;
    o.lines = 15;
    o.changes = 10;
    o.seq = ++seq;
    o.version = seq;
    stream.deliveries.push_back(Deliver(o));
  }
  return stream;
}

// Layouts other than the usual one, a previous document that fits nowhere,
// and documents the host writes with CR LF.
GoldenStream Layouts() {
  GoldenStream stream{"layouts", {}};
  GeneratedOrder o = Event("3", "Layout", LastChange::kRaise, 2);
  o.lines = 3;
  o.changes = 2;
  // All the variants are edits of this one text, so the documents differ in layout alone. The
  // edits below rely on the declaration being the whole first line.
  const std::string usual = test_support::GeneratedOrderDocument(o);
  std::string oneLine;
  for (char c : usual)
    if (c != '\n') oneLine += c;
  std::string crlf;
  // Replaces each LF by CR LF and copies any other character as it is.
  for (char c : usual) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::string other = usual;
  // The range ends before the first line break, so the break stays and the root is still on a line
  // of its own.
  other.replace(0, other.find('\n'), "<?xml version='1.0' encoding='UTF-8' standalone='yes'?>");
  // Cuts the first line together with its break, so the text begins without a declaration.
  std::string rootFirst = usual.substr(usual.find('\n') + 1);
  std::string doctype = usual;
  doctype.insert(doctype.find('\n') + 1, "<!DOCTYPE a>\n");
  // The order matters at the end. A document type declaration cannot stand inside PrevXML, so the
  // first "usual" after doctype meets a predecessor that fits nowhere, and the second shows the
  // chain working again. With one of them the recovery would go unrecorded.
  for (const std::string& document : {usual, oneLine, crlf, other, rootFirst, doctype, usual, usual})
    stream.deliveries.push_back(Deliver(document));
  return stream;
}

// Orders of a thousand lines whose change logs of a thousand records stand
// in the document and in the previous one.
GoldenStream Large() {
  // The third value sets large, which makes the test run this stream at log level 0.
  GoldenStream stream{"large", {}, true};
  int seq = 200;
  for (auto [situation, last, line] : {std::tuple{"3", LastChange::kLower, 500},
                                       {"3", LastChange::kDeleteDish, 31},
                                       {"12", LastChange::kDeleteCombo, 62},
                                       {"14", LastChange::kRaise, 93},
                                       {"5", LastChange::kNew, 999}}) {
    GeneratedOrder o = Event(situation, "Large order", last, line);
    o.lines = 1000;
    o.changes = 1000;
    // Looks at the second character, so it is true for "14" only. For the one-digit situations
    // that character is the terminating zero, which may be read.
    o.zeroLines = situation[1] == '4';
    o.seq = ++seq;
    o.version = seq;
    stream.deliveries.push_back(Deliver(o));
  }
  return stream;
}

// Corners of the line rules' paths: a purchase seen only in the previous
// document, change logs below the root's children, line identities that are
// empty, and a root that is itself a change log (which the paths starting
// "//" see and those starting "/*//" do not).
GoldenStream Corners() {
  GoldenStream stream{"corners", {}};
  GeneratedOrder purchase = Event("3", "Purchase", LastChange::kLower, 2);
  purchase.purchase = true;
  purchase.lines = 8;
  purchase.changes = 6;
  stream.deliveries.push_back(Deliver(purchase));
  // Leaves purchase unset, so the mark reaches this document only through its predecessor. The two
  // must stay next to each other.
  GeneratedOrder after = Event("3", "After the purchase", LastChange::kRaise, 3);
  after.lines = 8;
  after.changes = 6;
  after.seq = 2;
  stream.deliveries.push_back(Deliver(after));
  // Left open on purpose: each use appends its own quantity and closes the tag. This gives two
  // dishes that share the uni and the empty line_guid, one with quantity 0 and one with 1000.
  const std::string line = "<Dish code=\"1\" name=\"Soup\" price=\"100\" uni=\"1\" line_guid=\"\"";
  // Has two change logs at different depths. The one inside Item adds L2, from 0 to 500; the one
  // directly under the root deletes the line with the empty identity, from 1000 to 0.
  stream.deliveries.push_back(Deliver(
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<a Situation=\"3\">\n<Order finished=\"0\"/>\n<Session>" +
      line + " quantity=\"0\"><ID>1</ID></Dish>" + line +
      " quantity=\"1000\"><ID>2</ID></Dish>"
      "<Dish code=\"2\" name=\"Tea\" price=\"50\" quantity=\"0\" uni=\"2\" line_guid=\"L2\"><ID>3</ID>"
      "<Void quantity=\"500\"/></Dish></Session>\n"
      "<Item><ChangeLog><Dish line_guid=\"L2\" uni=\"2\" new=\"1\" oldvalue=\"0\" "
      "newvalue=\"500\"/></ChangeLog></Item>\n"
      "<ChangeLog>" +
      line + " quantity=\"1000\" deleted=\"1\" oldvalue=\"1000\" newvalue=\"0\"/></ChangeLog>\n</a>\n"));
  // Identity R1 stands twice in this root, as a dish of quantity 0 and as a deleted one, while R2
  // rises from 0 to 1000. The second round has the first as its predecessor, so such a root is
  // also seen inside PrevXML.
  for (const char* situation : {"3", "12"}) {
    stream.deliveries.push_back(Deliver(
        std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ChangeLog Situation=\"") + situation +
        "\">\n<Dish code=\"1\" name=\"Soup\" price=\"100\" quantity=\"0\" uni=\"1\" line_guid=\"R1\"/>\n"
        "<Dish code=\"2\" name=\"Tea\" price=\"50\" quantity=\"1000\" uni=\"2\" line_guid=\"R2\" new=\"1\" "
        "oldvalue=\"0\" newvalue=\"1000\"/>\n<Dish code=\"3\" name=\"Cake\" quantity=\"0\" uni=\"3\" "
        "line_guid=\"R1\" "
        "deleted=\"1\"/>\n</ChangeLog>\n"));
  }
  return stream;
}

// Documents of a host that writes UTF-16: a byte-order mark before a
// declaration of each form, the usual one too; the previous document loses
// both, so each document carries its predecessor whatever the form.
GoldenStream Marks() {
  GoldenStream stream{"marks", {}};
  int seq = 300;
  for (const char* declaration : {"<?xml version=\"1.0\" encoding=\"UTF-16\"?>", "<?xml version=\"1.0\"?>",
                                  "<?xml version='1.0' encoding='utf-16'?>",
                                  "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"yes\"?>",
                                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>"}) {
    GeneratedOrder o = Event("3", "Marked", LastChange::kRaise, 2);
    o.lines = 3;
    o.changes = 2;
    o.seq = ++seq;
    o.version = seq;
    std::string document = test_support::GeneratedOrderDocument(o);
    // The mark is written as its three UTF-8 bytes because Deliver expects UTF-8 and converts the
    // whole text afterwards. The declared encoding is therefore only text at this point and need
    // not match the bytes.
    document.replace(0, document.find('\n'), std::string("\xEF\xBB\xBF") + declaration);
    stream.deliveries.push_back(Deliver(document));
  }
  // Carries no mark itself, so the last marked document is also seen as the predecessor of a plain
  // one.
  stream.deliveries.push_back(Deliver(Event("11", "After the marks", LastChange::kRaise, 2)));
  return stream;
}

}  // namespace

// The tests find a stream by its name and use that name as a folder of the golden data, so
// renaming one means changing the test cases and the folder too. The position in this list does
// not matter to them.
std::vector<GoldenStream> GoldenStreams(const std::string& shiftFolder) {
  return {Shift(shiftFolder), Lifecycle(), Purchase(), Layouts(), Corners(), Marks(), Large()};
}

}  // namespace title_test
