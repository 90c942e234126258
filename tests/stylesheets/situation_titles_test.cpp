// Each situation's title for one dinner order, with the attribute and child
// order the video system reads, and the gates that suppress a title.
#include <gtest/gtest.h>

#include <string>

#include "stylesheets/order_document.h"
#include "stylesheets/render_fixture.h"
#include "support/xml_select.h"

namespace stylesheet_test {
namespace {

using test_support::XmlSelect;

// The expected titles are put together from these pieces and compared as text, so the order of
// attributes within a piece matters as much as their values. A change here moves the expectation
// of nearly the whole file.
const std::string kSys = R"(RestCode="901" Time="2026-12-22T19:20:00" UnitNum="3" UnitName="Bar")";
// Both attributes come from the single openTime of the order: 2026-12-22T19:05:33 is cut at the T
// into a date and a time.
const std::string kOpen = R"(DateOpen="2026-12-22" TimeOpen="19:05:33")";
const std::string kLogin = R"(<LoginPerson Code="12" Name="Irina" Ptype="Cashier"/>)";
// Most titles with order lines wrap the system attributes and the login person in this element;
// the simpler ones, such as Drawer or LogIn, put the same attributes on the title itself and the
// person directly below it.
const std::string kSysparams = "<Sysparams " + kSys + ">" + kLogin + "</Sysparams>";
const std::string kWaiter = R"(<Waiter Code="31" Name="Pavel" Ptype="Waiter"/>)";
const std::string kSuperlogin = R"(<Superlogin Code="40" Name="Olga" Ptype="Manager"/>)";
const std::string kSteak =
    R"(<CheckLine Code="205" Name="Steak" Price="18.00" Qnt="1.000" DishUNI="12" Store="1" New="0"/>)";
// The soup was just added by the last change record.
const std::string kCheckLines =
    R"(<CheckLines><CheckLine Code="101" Name="Soup" Price="4.75" Qnt="2.000" DishUNI="11" Store="1" New="1" Changed="1">)"
    R"(<Modifiers><Modifier Name="Cream" Qnt="1" Price="0.25"/></Modifiers></CheckLine>)" +
    kSteak + "</CheckLines>";
// The same lines when the last change record is not about a line.
const std::string kPlainLines =
    R"(<CheckLines><CheckLine Code="101" Name="Soup" Price="4.75" Qnt="2.000" DishUNI="11" Store="1" New="0">)"
    R"(<Modifiers><Modifier Name="Cream" Qnt="1" Price="0.25"/></Modifiers></CheckLine>)" +
    kSteak + "</CheckLines>";
const std::string kDiscounts =
    R"(<discounts><discount Name="Club" Code="3" Sum="-1.50" BaseSum="-1.50" Card="C77" InterfaceCode="5"/></discounts>)";
const std::string kPayLines = R"(<PayLines><Pay Name="Cash" Sum="45.75"/></PayLines>)";
// Lines, discounts and payments follow one another in this order wherever a title lists all three.
// It uses the lines with the Soup marked as new, so it fits only documents whose last change
// record added that line.
const std::string kOrderParts = kCheckLines + kDiscounts + kPayLines;

struct TitleCase {
  const char* resource;
  std::string expected;  // the title's element line; "" for no title
  // Situation put into the document as the previous one; only the MODE_11 case sets it, because a
  // new order is reported only after certain earlier situations.
  std::string prev = "";
};

class SituationTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(SituationTitle, ForTheDinnerOrder) {
  const TitleCase& c = GetParam();
  OrderDocument doc;
  // Cuts off the five characters of "MODE_", so MODE_11 gives situation 11. The document's
  // situation and the stylesheet rendered for it thus cannot drift apart within a case.
  doc.situation = std::string(c.resource).substr(5);
  doc.prev = c.prev;
  // No title means an entirely empty result, so the empty expectation is compared bare and not
  // passed through Titled.
  EXPECT_EQ(Render(c.resource, doc.Text()), c.expected.empty() ? "" : Titled(c.expected));
}

// The layouts differ in ways that look like slips but are part of what is checked. Situation 4
// puts the opening time and guests on Sysparams and not on the title, 14 writes Superlogin before
// the login person, 16 writes it before the waiter, and 5 and 9 show the table as Hall 7 where
// others show Table 7. Situation 8 without other orders still writes empty table names and
// waiters. Situations 20 and 22 give nothing, as the default document holds no edit or screen to
// report.
INSTANTIATE_TEST_SUITE_P(
    Situations, SituationTitle,
    testing::Values(
        TitleCase{"MODE_1", R"(<Start Situation="1" )" + kSys + "/>"},
        TitleCase{"MODE_2",
                  R"(<Report Situation="2" )" + kSys + R"( Name="Daily report">)" + kLogin + "</Report>"},
        TitleCase{"MODE_3", R"(<ScreenCheck Table="Table 7" Situation="3" Sum="45.75" )" + kOpen +
                                R"( Guests="2" checknull="1">)" + kSysparams + kWaiter + kSuperlogin +
                                kOrderParts + "</ScreenCheck>"},
        TitleCase{"MODE_4",
                  R"(<CalcCheck Table="Table 7" Situation="4" Sum="45.75" Precheck="1" checknull="1">)"
                  "<Sysparams " +
                      kSys + " " + kOpen + R"( Guests="2">)" + kLogin + "</Sysparams>" + kWaiter +
                      kSuperlogin + kOrderParts + "</CalcCheck>"},
        TitleCase{
            "MODE_5",
            R"(<CloseCheck Table="Hall 7" Situation="5" Sum="45.75" TQServer="CASH-SRV" CheckNumber="88" )" +
                kOpen + R"( Guests="2" Precheck="1">)" + kSysparams + kWaiter + kSuperlogin + kOrderParts +
                "</CloseCheck>"},
        TitleCase{"MODE_6", R"(<Drawer Table="Table 7" Situation="6" )" + kSys + " " + kOpen +
                                R"( Guests="2">)" + kLogin + "</Drawer>"},
        TitleCase{"MODE_7",
                  R"(<Report Situation="7" )" + kSys + R"( Name="Daily report">)" + kLogin + "</Report>"},
        TitleCase{"MODE_8", R"(<OrderTransfer FromTable="" ToTable="" Situation="8" )" + kSys + ">" + kLogin +
                                "<FromWaiter/><Towaiter/>" + kCheckLines + "</OrderTransfer>"},
        TitleCase{"MODE_9", R"(<QuitOrder Situation="9" )" + kSys + R"( Table="Hall 7" )" + kOpen +
                                R"( Guests="2">)" + kLogin + "</QuitOrder>"},
        TitleCase{"MODE_10", R"(<LogOut Situation="10" )" + kSys + "/>"},
        TitleCase{"MODE_11",
                  "<NewOrder " + kSys + R"( Table="Table 7" )" + kOpen + R"( Situation="11" Guests="2">)" +
                      kLogin + kWaiter + "</NewOrder>",
                  R"(<a Situation="21"/>)"},
        TitleCase{"MODE_12", R"(<OpenOrder Table="Table 7" Situation="12" SerialNumber="1042" )" + kOpen +
                                 R"( Guests="2" Precheck="1">)" + kSysparams + kWaiter + kSuperlogin +
                                 kOrderParts + "</OpenOrder>"},
        TitleCase{"MODE_13", R"(<StoreCheck Table="Table 7" Situation="13" Sum="45.75" )" + kOpen +
                                 R"( Guests="2" Precheck="1">)" + kSysparams + kWaiter + kOrderParts +
                                 "</StoreCheck>"},
        TitleCase{"MODE_14", R"(<DeleteCheck Situation="14" )" + kSys +
                                 R"( CheckNumber="88" Table="Table 7" Sum="45.75" )" + kOpen +
                                 R"( Guests="2">)" + kSuperlogin + kLogin + "</DeleteCheck>"},
        TitleCase{"MODE_15", R"(<Precheck Table="Table 7" SerialNumber="1042" Situation="15" Sum="45.75" )" +
                                 kOpen + R"( Guests="2">)" + kSysparams + kWaiter + kSuperlogin +
                                 kOrderParts + "</Precheck>"},
        TitleCase{"MODE_16",
                  R"(<DeletePrecheck Table="Table 7" SerialNumber="1042" Situation="16" Sum="45.75" )" +
                      kOpen + R"( Guests="2">)" + kSysparams + kSuperlogin + kWaiter + kOrderParts +
                      "</DeletePrecheck>"},
        TitleCase{"MODE_20", ""},
        TitleCase{"MODE_21", R"(<LogIn Situation="21" )" + kSys + ">" + kLogin + "</LogIn>"},
        TitleCase{"MODE_22", ""}),
    [](const testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.resource); });

// The full form of CheckLines also lists the line that the last change record
// deleted; the short form (transfer, pre-check) lists only the order's lines.
TEST(SituationTitles, FullCheckLinesAddTheLineDeletedLast) {
  OrderDocument doc;
  // Changes only the guest count, so MODE_20 writes a single CorrectGuests element and the path
  // below selects one CheckLines there too.
  doc.item = R"(<Item FromGuestCount="2" ToGuestCount="3"/>)";
  doc.changeLog =
      R"(<Item number="1"><Oper id="446"/></Item>)"
      R"(<Dish number="2" line_guid="L13" deleted="1" code="300" name="Cola" price="250" quantity="1000" uni="13"/>)";
  // Reopens the plain list by cutting its closing tag, then appends what the deleted line becomes:
  // a CheckLine with quantity 0.000 and Changed="2", and a Delete with the quantity negated. The
  // price 250 is written as 2.50 and the quantity 1000 as -1.000.
  const std::string fullLines =
      kPlainLines.substr(0, kPlainLines.size() - std::string("</CheckLines>").size()) +
      R"(<CheckLine Code="300" Name="Cola" Price="2.50" Qnt="0.000" DishUNI="13" New="0" Changed="2"/>)"
      R"(<Delete Code="300" Name="Cola" Price="2.50" Qnt="-1.000"/></CheckLines>)";
  const struct {
    const char* resource;
    bool full;
  } cases[] = {{"MODE_3", true},  {"MODE_4", true},   {"MODE_5", true},  {"MODE_8", false}, {"MODE_12", true},
               {"MODE_13", true}, {"MODE_15", false}, {"MODE_16", true}, {"MODE_20", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.resource);
    doc.situation = std::string(c.resource).substr(5);
    // The title element has a different name in each stylesheet, so the path takes CheckLines
    // below whatever the root is.
    EXPECT_EQ(XmlSelect(Render(c.resource, doc.Text()), "/*/CheckLines"), c.full ? fullLines : kPlainLines);
  }
}

// Situation 13 has no gate on the order, so the title is still written in full. Text fields become
// empty, the guest count becomes 0, the missing sum turns into NaN, and the waiter and the three
// lists stay as empty elements.
TEST(SituationTitles, DocumentWithoutOrder) {
  OrderDocument doc;
  doc.situation = "13";
  doc.order = "";
  doc.session = "";
  doc.changeLog = "";
  EXPECT_EQ(Render("MODE_13", doc.Text()),
            Titled(R"(<StoreCheck Table="" Situation="13" Sum="NaN" DateOpen="" TimeOpen="" Guests="0">)" +
                   kSysparams + "<Waiter/><CheckLines/><discounts/><PayLines/></StoreCheck>"));
}

// The time alone, without a T before it, is not taken for a time: both halves come out empty.
// Clearing the order's children also brings the guest count to 0.
TEST(SituationTitles, OpenTimeWithoutDateSeparator) {
  OrderDocument doc;
  doc.situation = "6";
  doc.order = R"(orderName="Table 7" openTime="19:05:33")";
  doc.orderChildren = "";
  EXPECT_EQ(Render("MODE_6", doc.Text()),
            Titled(R"(<Drawer Table="Table 7" Situation="6" )" + kSys +
                   R"( DateOpen="" TimeOpen="" Guests="0">)" + kLogin + "</Drawer>"));
}

TEST(SituationTitles, TransferNamesBothOrdersAndTheLaterManager) {
  OrderDocument doc;
  doc.situation = "8";
  doc.otherOrders =
      R"(<FromOrder orderName="Table 7"><Waiter code="31" name="Pavel"><Role name="Waiter"/></Waiter></FromOrder>)"
      R"(<ToOrder orderName="Table 9"><Waiter code="32" name="Nina"><Role name="Waiter"/></Waiter></ToOrder>)";
  // Record 2 is the one expected: it is the last that holds operation 229, even though operation 5
  // follows within it. Record 3 comes later but has no 229, so its manager, code 42, must not
  // appear.
  doc.changeLog =
      R"(<Item number="1"><Oper id="229"/><Manager code="40" name="Olga"><Role name="Manager"/></Manager></Item>)"
      R"(<Item number="2"><Oper id="229"/><Oper id="5"/><Manager code="41" name="Boris"><Role name="Manager"/></Manager>)"
      R"(</Item><Item number="3"><Oper id="7"/><Manager code="42" name="Lev"/></Item>)";
  EXPECT_EQ(
      Render("MODE_8", doc.Text()),
      Titled(
          R"(<OrderTransfer FromTable="Table 7" ToTable="Table 9" Situation="8" )" + kSys + ">" + kLogin +
          R"(<Superlogin Code="41" Name="Boris" Ptype="Manager"/><FromWaiter Code="31" Name="Pavel" Ptype="Waiter"/>)"
          R"(<Towaiter Code="32" Name="Nina" Ptype="Waiter"/>)" +
          kPlainLines + "</OrderTransfer>"));
}

// The operation kind of Superlogin: the manager of a ChangeLog/Item record
// holding the situation's operation code, wherever the code stands in it.
TEST(SituationTitles, SuperloginOfTheOperation) {
  const struct {
    const char* resource;
    const char* code;
  } cases[] = {{"MODE_8", "229"}, {"MODE_9", "417"}, {"MODE_13", "416"}, {"MODE_20", "446"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.resource);
    OrderDocument doc;
    doc.situation = std::string(c.resource).substr(5);
    // A changed table makes MODE_20 write a transfer; without an edit it would give no title to
    // look for Superlogin in. The other three stylesheets do not need it.
    doc.item = R"(<Item><FromTable name="Table 6"/></Item>)";
    const std::string code = c.code;
    // Three records compete. The first is an Item with the situation's code, the second carries
    // the code too but is a Dish and must be passed over, and the third is an Item with 446.
    doc.changeLog = R"(<Item number="1"><Oper id=")" + code +
                    R"("/><Oper id="9"/><Manager code="41" name="Boris"/></Item>)"
                    R"(<Dish number="2"><Oper id=")" +
                    code +
                    R"("/><Manager code="43" name="Egor"/></Dish>)"
                    R"(<Item number="3"><Oper id="446"/><Manager code="44" name="Yana"/></Item>)";
    // For 446 both the first and the third record qualify and the later one wins, which gives
    // manager 44. For the other codes only the first record qualifies, which gives manager 41.
    const std::string expected = code == "446" ? R"(<Superlogin Code="44" Name="Yana" Ptype=""/>)"
                                               : R"(<Superlogin Code="41" Name="Boris" Ptype=""/>)";
    EXPECT_EQ(XmlSelect(Render(c.resource, doc.Text()), "/*[1]/Superlogin"), expected);
    // Now the Item has no manager and the Dish has a manager but no operation. Superlogin must
    // then be left out altogether and not written empty.
    doc.changeLog =
        R"(<Item number="3"><Oper id="446"/></Item><Dish number="4"><Manager code="43" name="Egor"/></Dish>)";
    EXPECT_EQ(XmlSelect(Render(c.resource, doc.Text()), "/*[1]/Superlogin"), "");
  }
}

struct GateCase {
  const char* name;
  const char* resource;
  std::string order;  // attributes of Order
  std::string changeLog;
  std::string prev;
  // Whether any title is expected; its content is left to the other tests.
  bool titled;
};

class Gate : public testing::TestWithParam<GateCase> {};

// Only emptiness is checked, so a case may set the order, change log and previous document without
// spelling out the title they lead to.
TEST_P(Gate, DecidesWhetherATitleIsWritten) {
  const GateCase& c = GetParam();
  OrderDocument doc;
  doc.situation = std::string(c.resource).substr(5);
  doc.order = c.order;
  doc.changeLog = c.changeLog;
  doc.prev = c.prev;
  const std::string title = Render(c.resource, doc.Text());
  if (c.titled)
    EXPECT_NE(title, "");
  else
    EXPECT_EQ(title, "");
}

const char kOpenOrder[] = R"(orderName="Table 7" finished="0")";
const char kFinished[] = R"(orderName="Table 7" finished="1")";
// A missing finished attribute is a state of its own. Situations 3, 4, 9 and 12 want an explicit
// "0" and stay silent here, while situation 11 refuses only the finished order and accepts this
// one.
const char kUnmarked[] = R"(orderName="Table 7")";

// MODE_9 also reports a finished order if 459 is the last operation: 1 then 459 passes, 459 then 1
// does not, and a later record without operations does not matter. The code is compared as a
// number, so 459.0 passes. MODE_11 looks at the previous document: none at all, one without a
// situation, or situation 9 suppresses the title, while 21 and 4 let it through.
INSTANTIATE_TEST_SUITE_P(
    Gates, Gate,
    testing::Values(
        GateCase{"ScreenOpen", "MODE_3", kOpenOrder, "", "", true},
        GateCase{"ScreenFinished", "MODE_3", kFinished, "", "", false},
        GateCase{"ScreenUnmarked", "MODE_3", kUnmarked, "", "", false},
        GateCase{"ScreenWithoutOrder", "MODE_3", "", "", "", false},
        GateCase{"CalcOpen", "MODE_4", kOpenOrder, "", "", true},
        GateCase{"CalcFinished", "MODE_4", kFinished, "", "", false},
        GateCase{"CalcUnmarked", "MODE_4", kUnmarked, "", "", false},
        GateCase{"OpenOrderOpen", "MODE_12", kOpenOrder, "", "", true},
        GateCase{"OpenOrderFinished", "MODE_12", kFinished, "", "", false},
        GateCase{"OpenOrderUnmarked", "MODE_12", kUnmarked, "", "", false},
        GateCase{"QuitOpen", "MODE_9", kOpenOrder, "", "", true},
        GateCase{"QuitFinished", "MODE_9", kFinished, "", "", false},
        GateCase{"QuitUnmarked", "MODE_9", kUnmarked, "", "", false},
        GateCase{"QuitFinishedAfter459", "MODE_9", kFinished,
                 R"(<Dish number="1"><Oper id="1"/><Oper id="459"/></Dish><Item number="2"/>)", "", true},
        GateCase{"QuitFinishedAfter459ReadAsNumber", "MODE_9", kFinished,
                 R"(<Dish number="1"><Oper id="459.0"/></Dish>)", "", true},
        GateCase{"QuitFinished459NotLast", "MODE_9", kFinished,
                 R"(<Dish number="1"><Oper id="459"/><Oper id="1"/></Dish>)", "", false},
        GateCase{"NewOrderFirstDocument", "MODE_11", kOpenOrder, "", "", false},
        GateCase{"NewOrderAfterQuit", "MODE_11", kOpenOrder, "", R"(<a Situation="9"/>)", false},
        GateCase{"NewOrderAfterUncodedDocument", "MODE_11", kOpenOrder, "", "<a/>", false},
        GateCase{"NewOrderAfterLogIn", "MODE_11", kOpenOrder, "", R"(<a Situation="21"/>)", true},
        GateCase{"NewOrderUnmarked", "MODE_11", kUnmarked, "", R"(<a Situation="4"/>)", true},
        GateCase{"NewOrderFinished", "MODE_11", kFinished, "", R"(<a Situation="4"/>)", false},
        GateCase{
            "EditWithout446", "MODE_20", kOpenOrder,
            R"(<Item number="1"><Oper id="446"/><Oper id="3"/></Item><Dish number="2"><Oper id="446"/></Dish>)",
            "", false}),
    [](const testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

struct ChecknullCase {
  const char* name;
  std::string changeLog;
  // Whether checknull="1" is expected on the title.
  bool written;
};

class Checknull : public testing::TestWithParam<ChecknullCase> {};

TEST_P(Checknull, MarksOrdersUnchangedSinceOperation472) {
  const ChecknullCase& c = GetParam();
  OrderDocument doc;
  doc.changeLog = c.changeLog;
  // Both stylesheets that write the mark go through the same records, so their rules have to stay
  // equal.
  for (const char* resource : {"MODE_3", "MODE_4"}) {
    SCOPED_TRACE(resource);
    doc.situation = std::string(resource).substr(5);
    const std::string title = Render(resource, doc.Text());
    // Taking the last attribute checks the place of the mark as well as its presence, since it
    // must close the attribute list. Selected attributes come with a leading space, which is why
    // the expected text starts with one.
    EXPECT_EQ(XmlSelect(title, "/*/@*[last()]") == R"( checknull="1")", c.written) << title;
  }
}

// The mark is dropped only if a line record marked changed, new or deleted has a higher number
// than the last 472. In Last472Counts the new line has number 2 and the last 472 number 3, so the
// mark stays. In NumbersNotPositionsCompare the deleted line stands later but has number 3 against
// 5, so it stays too. Here the code is compared as text: 472.0 does not count, unlike 459.0 for
// MODE_9.
INSTANTIATE_TEST_SUITE_P(
    Records, Checknull,
    testing::Values(
        ChecknullCase{"No472", R"(<Dish number="1" changed="1"/>)", true},
        ChecknullCase{"ChangedAfter472",
                      R"(<Item number="1"><Oper id="472"/></Item><Dish number="2" changed="1"/>)", false},
        ChecknullCase{"ChangedBefore472",
                      R"(<Dish number="1" changed="1"/><Item number="2"><Oper id="472"/></Item>)", true},
        ChecknullCase{"Last472Counts",
                      R"(<Item number="1"><Oper id="472"/></Item><Dish number="2" new="1"/>)"
                      R"(<Item number="3"><Oper id="472"/></Item>)",
                      true},
        ChecknullCase{"NumbersNotPositionsCompare",
                      R"(<Item number="5"><Oper id="472"/></Item><Dish number="3" deleted="1"/>)", true},
        ChecknullCase{"Code472ReadAsText",
                      R"(<Item number="1"><Oper id="472.0"/></Item><Dish number="2" changed="1"/>)", true},
        ChecknullCase{"NothingChanged", R"(<Item number="1"><Oper id="472"/></Item><Item number="2"/>)",
                      true}),
    [](const testing::TestParamInfo<ChecknullCase>& info) { return std::string(info.param.name); });

// Situation 20: a new waiter or table gives a transfer (shown as situation 8),
// a new guest count with the same waiter gives a guest correction.
TEST(OrderEdit, TransferAndGuestCorrection) {
  // Uses the plain lines because the change log below ends with an Item record, so no line is
  // marked as new.
  const std::string orderParts = kPlainLines + kDiscounts + kPayLines;
  // A side that is not given is left out here, while MODE_8 would write it empty: TableOnly has no
  // ToTable. In WaiterChanged the guest count changes too, yet only the transfer is written,
  // because a correction needs the same waiter. With a new table and new guests both elements
  // appear, separated by a line break, so the result has two top-level elements. The corrected
  // count is ToGuestCount, not the number of guests in the order.
  const struct {
    const char* name;
    std::string item;
    std::string expected;
  } cases[] = {
      {"TableOnly", R"(<Item><FromTable name="Table 6"/></Item>)",
       R"(<OrderTransfer Situation="8" )" + kSys + R"( FromTable="Table 6">)" + kLogin +
           R"(<Superlogin Code="44" Name="Yana" Ptype="Manager"/></OrderTransfer>)"},
      {"WaiterChanged",
       R"(<Item FromGuestCount="2" ToGuestCount="4"><FromWaiter code="31" name="Pavel"><Role name="Waiter"/></FromWaiter>)"
       R"(<ToWaiter code="32" name="Nina"/></Item>)",
       R"(<OrderTransfer Situation="8" )" + kSys + ">" + kLogin +
           R"(<FromWaiter Code="31" Name="Pavel" Ptype="Waiter"/><Towaiter Code="32" Name="Nina" Ptype=""/>)"
           R"(<Superlogin Code="44" Name="Yana" Ptype="Manager"/></OrderTransfer>)"},
      {"GuestsOnly", R"(<Item FromGuestCount="2" ToGuestCount="4"/>)",
       R"(<CorrectGuests Table="Table 7" SerialNumber="1042" Situation="20" )" + kOpen + R"( Guests="4">)" +
           kSysparams + kWaiter + R"(<Superlogin Code="44" Name="Yana" Ptype="Manager"/>)" + orderParts +
           "</CorrectGuests>"},
      {"TableAndGuests",
       R"(<Item FromGuestCount="2" ToGuestCount="3"><FromTable name="Table 6"/><ToTable name="Table 7"/></Item>)",
       R"(<OrderTransfer Situation="8" )" + kSys + R"( FromTable="Table 6" ToTable="Table 7">)" + kLogin +
           R"(<Superlogin Code="44" Name="Yana" Ptype="Manager"/></OrderTransfer>)" + "\r\n" +
           R"(<CorrectGuests Table="Table 7" SerialNumber="1042" Situation="20" )" + kOpen +
           R"( Guests="3">)" + kSysparams + kWaiter +
           R"(<Superlogin Code="44" Name="Yana" Ptype="Manager"/>)" + orderParts + "</CorrectGuests>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OrderDocument doc;
    doc.situation = "20";
    doc.item = c.item;
    // Operation 446 stands last in the only record, which satisfies both the rule of the transfer
    // and the stricter one of the correction, so the two elements name the same manager.
    doc.changeLog =
        R"(<Item number="7"><Oper id="12"/><Oper id="446"/><Manager code="44" name="Yana"><Role name="Manager"/>)"
        R"(</Manager></Item>)";
    EXPECT_EQ(Render("MODE_20", doc.Text()), Titled(c.expected));
  }
}

// Outside test mode both elements of one edit carry the version stamp.
TEST(OrderEdit, BothElementsAreStamped) {
  OrderDocument doc;
  doc.situation = "20";
  doc.item = R"(<Item FromGuestCount="2" ToGuestCount="3"><FromTable name="Table 6"/></Item>)";
  doc.changeLog = R"(<Item number="1"><Oper id="446"/></Item>)";
  const std::string title = Render("MODE_20", doc.Text(), false);
  // The stamp comes after the attributes of the title, so it follows FromTable here and Guests in
  // the correction. The titles expected elsewhere in this file carry no stamp, as they are
  // rendered in test mode.
  EXPECT_EQ(XmlSelect(title, "/OrderTransfer/@*"),
            R"( Situation="8" )" + kSys + R"( FromTable="Table 6" title_dll_version="1")");
  EXPECT_EQ(XmlSelect(title, "/CorrectGuests/@*"), R"( Table="Table 7" SerialNumber="1042" Situation="20" )" +
                                                       kOpen + R"( Guests="3" title_dll_version="1")");
}

// The transfer takes the last record holding 446 anywhere, the correction the
// last record whose last operation is 446.
TEST(OrderEdit, EachElementPicksItsOwnManager) {
  OrderDocument doc;
  doc.situation = "20";
  doc.item = R"(<Item FromGuestCount="2" ToGuestCount="3"><FromTable name="Table 6"/></Item>)";
  // Record 2 holds 446 but ends with operation 9, so it serves the transfer only. The correction
  // goes back to record 1, where 446 is the last operation.
  doc.changeLog = R"(<Item number="1"><Oper id="446"/><Manager code="44" name="Yana"/></Item>)"
                  R"(<Item number="2"><Oper id="446"/><Oper id="9"/><Manager code="45" name="Zoya"/></Item>)";
  const std::string title = Render("MODE_20", doc.Text());
  EXPECT_EQ(XmlSelect(title, "/OrderTransfer/Superlogin"), R"(<Superlogin Code="45" Name="Zoya" Ptype=""/>)");
  EXPECT_EQ(XmlSelect(title, "/CorrectGuests/Superlogin"), R"(<Superlogin Code="44" Name="Yana" Ptype=""/>)");
}

// Both the new screen and the one before it decide. Screen 14 is reported after 12 but not after
// 7, while screen 81 is reported even after 7, so a previous screen does not suppress a title by
// itself. The name of the operation, when there is one, replaces that of the screen: screen 5 is
// reported as X.
TEST(ScreenChange, ReportsOnlyScreensOfInterest) {
  const struct {
    std::string item;
    const char* name;  // the report's Name, nullptr for no title
  } cases[] = {
      {"<Item/>", nullptr},
      {R"(<Item><Form id="14" name="Orders"/><PrevForm id="7"/></Item>)", nullptr},
      {R"(<Item><Form id="19" name="Menu"/><PrevForm id="40"/></Item>)", nullptr},
      {R"(<Item><Form id="14" name="Orders"/><PrevForm id="12"/></Item>)", "Orders"},
      {R"(<Item><Form id="19" name="Menu"/></Item>)", "Menu"},
      {R"(<Item><Form id="5" name="Shift"/><Oper name="X"/></Item>)", "X"},
      {R"(<Item><Form id="81" name="Stock"/><PrevForm id="7"/></Item>)", "Stock"},
  };
  // One document serves all cases; only its item is replaced, so nothing else may vary between
  // them.
  OrderDocument doc;
  doc.situation = "22";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    doc.item = c.item;
    const std::string expected = c.name ? Titled(R"(<Report Situation="22" )" + kSys + R"( Name=")" + c.name +
                                                 R"(" Table="Table 7" Sum="45.75" )" + kOpen +
                                                 R"( Guests="2">)" + kLogin + "</Report>")
                                        : "";
    EXPECT_EQ(Render("MODE_22", doc.Text()), expected);
  }
  // These screens give no title even with no previous screen to suppress it. Their neighbour 81 is
  // reported above, so 80 and 81 mark an edge of the ignored ids.
  for (const char* screen : {"0", "1", "7", "10", "11", "35", "36", "40", "68", "69", "80"}) {
    SCOPED_TRACE(screen);
    doc.item = std::string(R"(<Item><Form id=")") + screen + R"(" name="S"/></Item>)";
    EXPECT_EQ(Render("MODE_22", doc.Text()), "");
  }
}

TEST(ScreenChange, SumOnlyWithAnOrderSum) {
  OrderDocument doc;
  doc.situation = "22";
  // Leaves out orderSum. The Sum attribute must then disappear, where MODE_13 would write NaN in
  // the same situation, and the rest of the report stays as it is.
  doc.order = R"(orderName="Table 7" openTime="2026-12-22T19:05:33")";
  doc.orderChildren = "";
  doc.item = R"(<Item><Form id="3" name="Order"/></Item>)";
  EXPECT_EQ(Render("MODE_22", doc.Text()),
            Titled(R"(<Report Situation="22" )" + kSys + R"( Name="Order" Table="Table 7" )" + kOpen +
                   R"( Guests="0">)" + kLogin + "</Report>"));
}

}  // namespace
}  // namespace stylesheet_test
