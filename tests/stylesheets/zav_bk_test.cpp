// The back-office record that ZAV_BK makes of a host order document, compared
// exactly: element order and the number forms are what the video system reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "stylesheets/render_fixture.h"
#include "support/xml_select.h"

namespace {

using stylesheet_test::Render;
using stylesheet_test::Titled;
using test_support::XmlSelect;

// One host document and what is expected of its record. Depending on the test, the expected text
// is the whole document element or just the elements an XPath selects, so a case cannot be moved
// between tests without rewriting it.
struct Case {
  const char* name;
  std::string document;
  std::string expected;
};

// Leaves the test mode argument at its default, which keeps the version stamp out of the record;
// the one test that wants the stamp calls Render itself.
std::string Record(const std::string& document) { return Render("ZAV_BK", document); }

// What `xpath` selects of each case's record, exactly as written.
void ExpectElements(const std::vector<Case>& cases, const std::string& xpath) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string record = Record(c.document);
    // Several cases expect the selection to be empty, and an empty record would satisfy them for
    // the wrong reason. The assertion leaves this helper at once, so the cases after a failing one
    // are not run.
    ASSERT_FALSE(record.empty());
    EXPECT_EQ(XmlSelect(record, xpath), c.expected);
  }
}

// The system fields are written even if the document has none of them. LoginPerson is the
// exception: it appears only with a Waiter directly under the root.
const std::string kEmptySysParams =
    "<SysParams><rest_code/><unit_code/><server_name/><transaction_time/><shift_date/><shift_num/>"
    "</SysParams>";
// The contents of an Order element made from a bare order. The order type keeps its two inner
// elements while guests and waiter shrink to empty ones, so a reader finds the same children in
// the same order for any order.
const std::string kEmptyOrderFields =
    "<item_code/><item_name/><guid/><item_total/><transaction_time/>"
    "<order_type><item_code/><item_name/></order_type><Guests/><Waiter/>";

// A dish or combo line without attributes of its own, apart from its count.
std::string BareDish(const std::string& count) {
  // The price is NaN because the source line has no price to convert, while the missing name, code
  // and seat give empty elements. There is no printed element: a dish gets one only if its parent
  // carries the mark.
  return "<CheckLine><item_code/><item_name/><guid/><item_price>NaN</item_price><item_count>" + count +
         "</item_count><item_seat/><kds_state/></CheckLine>";
}
// Unlike a dish, a combo has no kds_state and keeps an empty printed element when its parent has
// no mark. The tail is replaceable because printed, a total of voids and the components all come
// after the seat.
std::string BareCombo(const std::string& count, const std::string& tail = "<printed/><ComboItems/>") {
  return "<CheckLine><item_code/><item_name/><guid/><item_price>NaN</item_price><item_count>" + count +
         "</item_count><item_seat/>" + tail + "</CheckLine>";
}
// A dish known by its code alone, for cases where the order of lines matters and not their
// numbers. With no quantity given the count is NaN too.
std::string CodedDish(const std::string& code) {
  return "<CheckLine><item_code>" + code +
         "</item_code><item_name/><guid/><item_price>NaN</item_price><item_count>NaN</item_count><item_seat/>"
         "<kds_state/></CheckLine>";
}

TEST(ZavBk, FullRecordOfAnOrder) {
  // Fills nearly all the fields at once, with values chosen by the place they must reach. The
  // combo has ID 1 and the dish ID 2, so the combo is listed first although it comes second here.
  // Item and PrintCheck share uni 9, which makes the check the subject of the document. The root
  // and the order have waiters of their own, one for LoginPerson and one for the order.
  const std::string document = R"(<?xml version="1.0" encoding="utf-8"?>
<a Situation="5" RestCode="R1" DateTime="02.01.2026 10:00:00" ShiftDate="02.01.2026" ShiftNum="3" name="Edit order" guid="EV">
  <Station code="7" name="Bar"/>
  <Server NetName="SRV"/>
  <Waiter code="11" name="Ann"><Role name="Cashier"/></Waiter>
  <Order orderName="T1" seqNumber="42" openTime="2026-01-02T09:00:00" orderSum="150" guid="OG">
    <Table name="Hall 1"/>
    <OrderType code="1" name="Hall"/>
    <Guests><Guest guestLabel="A"/><Guest guestLabel="B" cardCode="C1"><Interface code="9"/></Guest></Guests>
    <Waiter code="12" name="Bob"><Role name="Waiter"/></Waiter>
  </Order>
  <Session printed="1">
    <Dish code="1" name="Soup" price="250" quantity="1000" uni="1" guid="D1" seat="2" kdsstate="3">
      <ID>2</ID>
      <Modi code="m" name="Salt" guid="MG" count="2" price="5"/>
      <Discount code="d" name="Happy" amount="-25" guid="DG" seat="2"/>
      <Void quantity="500" amount="125" code="v" name="Mistake" guid="VG" dateTime="02.01.2026 09:30:00">
        <Author code="5" name="Vic"><Role name="Manager"/></Author>
      </Void>
    </Dish>
    <Combo code="2" name="Lunch" price="900" quantity="1000" guid="C1">
      <ID>1</ID>
      <Component code="3" name="Tea" price="0" count="1" guid="P1" kdsstate="0"/>
    </Combo>
    <Discount code="x" name="Total" amount="-100" guid="XG"/>
    <PrintCheck uni="9" CheckNum="77" guid="PC" amount="150" seat="0" deleted="0" printTime="02.01.2026 10:00:00">
      <Pay code="p" name="Cash" amount="150" guid="PG"/>
      <Author code="5" name="Vic"><Role name="Manager"/></Author>
    </PrintCheck>
    <Pay deleted="0"/>
  </Session>
  <Item uni="9"><RefItem name="Receipt"/></Item>
  <ChangeLog>
    <Dish code="1" name="Soup" price="250" quantity="1000" line_guid="L" guid="CG" new="1">
      <Oper id="1" name="Add" guid="OpG"/>
      <Manager code="8" name="Max"><Role name="Boss"/></Manager>
    </Dish>
  </ChangeLog>
</a>)";
  // The Soup as the change log gives it, not as the session does: its guid is CG and not D1, the
  // seat and state are empty, and there is no printed mark because the ChangeLog element has none.
  const std::string soupFields =
      "<item_code>1</item_code><item_name>Soup</item_name><guid>CG</guid><item_price>2.50</item_price>"
      "<item_count>1.000</item_count><item_seat/><kds_state/>";
  // Worth following are the numbers: price 250 becomes 2.50, the modifier's 5 becomes .05 and the
  // discount's -25 becomes -.25, yet the order sum 150 is copied unconverted while the check's
  // amount 150 becomes 1.50. The dish keeps its count of 1.000 although half of it was voided; the
  // void is listed below it with .500. Within a void the cashier comes before the code and name.
  EXPECT_EQ(
      Record(document),
      Titled(
          "<Document item_code=\"5\" item_name=\"Edit order\" guid=\"EV\">"
          "<Comment>Receipt</Comment>"
          "<SysParams><rest_code>R1</rest_code><unit_code>7</unit_code><server_name>SRV</server_name>"
          "<transaction_time>02.01.2026 10:00:00</transaction_time><shift_date>02.01.2026</shift_date>"
          "<shift_num>3</shift_num>"
          "<LoginPerson><item_code>11</item_code><item_name>Ann</item_name><ptype>Cashier</ptype>"
          "</LoginPerson>"
          "</SysParams>"
          "<Order><item_code>42</item_code><item_name>T1</item_name><guid>OG</guid>"
          "<item_total>150</item_total>"
          "<transaction_time>2026-01-02T09:00:00</transaction_time>"
          "<order_type><item_code>1</item_code><item_name>Hall</item_name></order_type>"
          "<Guests><Guest><item_seat>1</item_seat><item_name>A</item_name></Guest>"
          "<Guest><item_seat>2</item_seat><item_name>B</item_name><card_code>C1</card_code>"
          "<interface_code>9</interface_code></Guest></Guests>"
          "<Waiter><item_code>12</item_code><item_name>Bob</item_name><ptype>Waiter</ptype></Waiter></Order>"
          "<CheckLines>"
          "<CheckLine><item_code>2</item_code><item_name>Lunch</item_name><guid>C1</guid>"
          "<item_price>9.00</item_price><item_count>1.000</item_count><item_seat/><printed>1</printed>"
          "<ComboItems><Dish><item_code>3</item_code><item_name>Tea</item_name><guid>P1</guid>"
          "<item_count>1</item_count><item_price>.00</item_price><kds_state>0</kds_state></Dish></ComboItems>"
          "</CheckLine>"
          "<CheckLine><item_code>1</item_code><item_name>Soup</item_name><guid>D1</guid>"
          "<item_price>2.50</item_price><item_count>1.000</item_count><item_seat>2</item_seat>"
          "<printed>1</printed><kds_state>3</kds_state>"
          "<Modifiers><Modifier><item_code>m</item_code><item_name>Salt</item_name><guid>MG</guid>"
          "<item_count>2</item_count><item_price>.05</item_price></Modifier></Modifiers>"
          "<Discounts><Discount><item_code>d</item_code><item_name>Happy</item_name><guid>DG</guid>"
          "<item_total>-.25</item_total><item_seat>2</item_seat></Discount></Discounts>"
          "<Voids><Void><Cashier><item_code>5</item_code><item_name>Vic</item_name><ptype>Manager</ptype>"
          "</Cashier><item_code>v</item_code><item_name>Mistake</item_name><guid>VG</guid>"
          "<item_count>.500</item_count><item_total>1.25</item_total>"
          "<transaction_time>02.01.2026 09:30:00</transaction_time></Void></Voids>"
          "</CheckLine>"
          "</CheckLines>"
          "<Discounts><Discount><item_code>x</item_code><item_name>Total</item_name><guid>XG</guid>"
          "<item_total>-1.00</item_total><item_seat/></Discount></Discounts>"
          "<PayLines><Pay><item_code>p</item_code><item_name>Cash</item_name><guid>PG</guid>"
          "<item_total>1.50</item_total></Pay></PayLines>"
          "<Check><check_number>77</check_number><guid>PC</guid><item_total>1.50</item_total>"
          "<item_seat>0</item_seat><transaction_time>02.01.2026 10:00:00</transaction_time>"
          "<Cashier><item_code>5</item_code><item_name>Vic</item_name><ptype>Manager</ptype></Cashier>"
          "</Check>"
          "<ChangedItem><guid>CG</guid><new>1</new><oper_guid>OpG</oper_guid><oper_code>1</oper_code>"
          "<oper_name>Add</oper_name>"
          "<Manager><item_code>8</item_code><item_name>Max</item_name><ptype>Boss</ptype></Manager>"
          "<Item><CheckLine>" +
          soupFields +
          "</CheckLine></Item></ChangedItem>"
          "</Document>"));
}

TEST(ZavBk, DocumentsWithoutAnOrder) {
  // Without an order there must be no Order element, no line, discount or payment lists and no
  // check, not even empty ones. The nested document in PrevXML has an order, a line and a change
  // record, and all of them must be ignored, which guards against paths that search the whole
  // tree. The comment needs a RefItem with a name; a RefItem alone gives no empty Comment.
  const std::vector<Case> cases = {
      {"empty root", "<a/>",
       "<Document item_code=\"\" item_name=\"\" guid=\"\">" + kEmptySysParams + "</Document>"},
      {"log-in with the person logged in",
       R"(<a Situation="1" name="Login" guid="G"><Waiter code="1" name="Al"><Role name="Cashier"/></Waiter></a>)",
       "<Document item_code=\"1\" item_name=\"Login\" "
       "guid=\"G\"><SysParams><rest_code/><unit_code/><server_name/>"
       "<transaction_time/><shift_date/><shift_num/><LoginPerson><item_code>1</item_code>"
       "<item_name>Al</item_name>"
       "<ptype>Cashier</ptype></LoginPerson></SysParams></Document>"},
      {"change log without an order",
       R"(<a Situation="3"><ChangeLog><Item guid="I"><Oper id="7" name="Open" guid="O"/></Item></ChangeLog></a>)",
       "<Document item_code=\"3\" item_name=\"\" guid=\"\">" + kEmptySysParams +
           "<ChangedItem><guid>I</guid><oper_guid>O</oper_guid><oper_code>7</oper_code>"
           "<oper_name>Open</oper_name>"
           "<Item/></ChangedItem></Document>"},
      {"empty change log", R"(<a Situation="3"><ChangeLog/></a>)",
       "<Document item_code=\"3\" item_name=\"\" guid=\"\">" + kEmptySysParams + "</Document>"},
      {"previous document's order and change log are not this record's",
       R"(<a Situation="1"><PrevXML><a Situation="5"><Order seqNumber="1"/><Session><Dish code="1"/></Session>)"
       R"(<ChangeLog><Dish guid="x"/></ChangeLog></a></PrevXML></a>)",
       "<Document item_code=\"1\" item_name=\"\" guid=\"\">" + kEmptySysParams + "</Document>"},
      {"comment from the reference object", R"(<a Situation="12"><Item><RefItem name="Menu"/></Item></a>)",
       "<Document item_code=\"12\" item_name=\"\" guid=\"\"><Comment>Menu</Comment>" + kEmptySysParams +
           "</Document>"},
      {"no comment without the reference object's name", R"(<a Situation="12"><Item><RefItem/></Item></a>)",
       "<Document item_code=\"12\" item_name=\"\" guid=\"\">" + kEmptySysParams + "</Document>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole record is compared here, since these cases are about elements that must not appear
    // and a selection could miss a stray one.
    EXPECT_EQ(Record(c.document), Titled(c.expected));
  }
}

TEST(ZavBk, VersionStampFollowsTheIdentityOutsideTestMode) {
  // The last argument turns test mode off. The stamp is expected after guid and on the document
  // element only, with the children unchanged.
  EXPECT_EQ(Render("ZAV_BK", R"(<a Situation="1" name="Login" guid="G"/>)", false),
            Titled("<Document item_code=\"1\" item_name=\"Login\" guid=\"G\" title_dll_version=\"1\">" +
                   kEmptySysParams + "</Document>"));
}

TEST(ZavBk, OrderAndTargetOrderEachListTheSameLines) {
  // ToOrder stands first and Order last in the source, with FromOrder between them, so the order
  // of the elements in the record cannot simply come from the order in the document. The single
  // session has one dish and one payment for both orders to list.
  const std::string document =
      R"(<a Situation="6"><ToOrder seqNumber="2" orderName="T2"/><FromOrder seqNumber="1" orderName="T1"/>)"
      R"(<Order seqNumber="1" orderName="T1" orderSum="900"/>)"
      R"(<Session><Dish code="1" name="Tea" price="100" quantity="1000"/>)"
      R"(<PrintCheck uni="4" CheckNum="9" amount="100" deleted="0"><Pay name="Card" amount="100"/></PrintCheck>)"
      R"(<Pay deleted="0"/></Session><Item uni="4"/></a>)";
  // What follows an order in the record: its lines, discounts, payments and the check. Discounts
  // is written although empty. The check appears because its uni 4 is also that of the Item.
  const std::string groups =
      "<CheckLines><CheckLine><item_code>1</item_code><item_name>Tea</item_name><guid/>"
      "<item_price>1.00</item_price>"
      "<item_count>1.000</item_count><item_seat/><kds_state/></CheckLine></CheckLines><Discounts/>"
      "<PayLines><Pay><item_code/><item_name>Card</item_name><guid/><item_total>1.00</item_total></Pay>"
      "</PayLines>"
      "<Check><check_number>9</check_number><guid/><item_total>1.00</item_total><item_seat/><Cashier/>"
      "</Check>";
  // The part after the name for orders that have only a number and a name. The middle order has a
  // sum of 900 and is therefore spelled out below.
  const std::string fields =
      "<guid/><item_total/><transaction_time/><order_type><item_code/><item_name/></order_type>"
      "<Guests/><Waiter/>";
  // The target order comes first with the lists, then the document's own order with the same lists
  // again, and last FromOrder, which gets its fields but no lists. The lists belong to the session
  // and not to an order, so both copies must be identical.
  EXPECT_EQ(
      Record(document),
      Titled(
          "<Document item_code=\"6\" item_name=\"\" guid=\"\">" + kEmptySysParams +
          "<Order><item_code>2</item_code><item_name>T2</item_name>" + fields + "</Order>" + groups +
          "<Order><item_code>1</item_code><item_name>T1</item_name><guid/><item_total>900</item_total>"
          "<transaction_time/><order_type><item_code/><item_name/></order_type><Guests/><Waiter/></Order>" +
          groups + "<FromOrder><item_code>1</item_code><item_name>T1</item_name>" + fields +
          "</FromOrder></Document>"));
}

TEST(ZavBk, OrderFields) {
  // Seats number the Guest elements alone: the Child between the two guests is skipped, so the
  // second gets seat 2 and not 3. The card elements go together: a guest without cardCode has
  // neither, while one with a card but no Interface still gets an empty interface_code. The
  // Cyrillic name must come out as characters and not as numeric references.
  ExpectElements(
      {
          {"bare order", "<a><Order/></a>", "<Order>" + kEmptyOrderFields + "</Order>"},
          {"names copied as characters", "<a><Order orderName=\"Стол 5\"/></a>",
           "<Order><item_code/><item_name>Стол 5</item_name><guid/><item_total/><transaction_time/>"
           "<order_type><item_code/><item_name/></order_type><Guests/><Waiter/></Order>"},
          {"guest seats count only the Guest siblings",
           R"(<a><Order><Guests><Guest guestLabel="A"/><Child/><Guest guestLabel="B" cardCode="K"/></Guests></Order></a>)",
           "<Order><item_code/><item_name/><guid/><item_total/><transaction_time/>"
           "<order_type><item_code/><item_name/></order_type><Guests>"
           "<Guest><item_seat>1</item_seat><item_name>A</item_name></Guest>"
           "<Guest><item_seat>2</item_seat><item_name>B</item_name><card_code>K</card_code>"
           "<interface_code/></Guest>"
           "</Guests><Waiter/></Order>"},
      },
      "/Document/Order");
}

TEST(ZavBk, NumberForms) {
  // Amounts are whole hundredths. The written form always has two decimals, no zero before the
  // point and no grouping: 50 gives .50, 0 gives .00 and 123456789 gives 1234567.89. Text that is
  // no number gives NaN, and so does a missing attribute, which the null entry stands for.
  const std::vector<std::pair<const char*, const char*>> money = {
      {"50", ".50"},  {"0", ".00"},     {"-25", "-.25"}, {"100050", "1000.50"}, {"123456789", "1234567.89"},
      {"abc", "NaN"}, {nullptr, "NaN"},
  };
  for (const auto& [amount, written] : money) {
    SCOPED_TRACE(amount ? amount : "no amount");
    // For the null entry the attribute is left out altogether, which is not the same input as an
    // empty one. The text starts with a space because it is placed directly behind the element
    // name.
    const std::string attribute = amount ? std::string(" amount=\"") + amount + "\"" : "";
    const std::string record = Record("<a><Order/><Session><Discount" + attribute + "/></Session></a>");
    EXPECT_EQ(XmlSelect(record, "/Document/Discounts//item_total"),
              std::string("<item_total>") + written + "</item_total>");
  }
  // Quantities are thousandths and follow the same pattern with three decimals: 500 gives .500,
  // -250 gives -.250 and 1000500 gives 1000.500.
  const std::vector<std::pair<const char*, const char*>> quantities = {
      {"1000", "1.000"}, {"500", ".500"},         {"0", ".000"},
      {"-250", "-.250"}, {"1000500", "1000.500"}, {"x", "NaN"},
  };
  for (const auto& [quantity, written] : quantities) {
    SCOPED_TRACE(quantity);
    const std::string record =
        Record(std::string("<a><Order/><Session><Dish quantity=\"") + quantity + "\"/></Session></a>");
    // Compares the whole list, so the one dish with its other fields empty is checked along with
    // the count.
    EXPECT_EQ(XmlSelect(record, "/Document/CheckLines"),
              "<CheckLines>" + BareDish(written) + "</CheckLines>");
  }
}

// A purchase order puts a minus before the count of a dish, even before zero, so 0 becomes -.000;
// combos keep their sign. The mark counts if it is found on the order of the previous document as
// well, though the current order says 0. A component's count is reduced by its voids in whole
// units: 2 less 500 thousandths is 1.5, written as a plain number without fixed decimals, and a
// missing count gives NaN.
TEST(ZavBk, CheckLines) {
  // The void inside a component, listed in full although the component's count has already been
  // reduced by it. Only the quantity is given, so 500 becomes .500 and the total NaN.
  const std::string componentVoid =
      "<Voids><Void><Cashier/><item_code/><item_name/><guid/><item_count>.500</item_count>"
      "<item_total>NaN</item_total>"
      "<transaction_time/></Void></Voids>";
  // Combo voids are summed into one element, 250 and 250 giving .500, and a sum of zero or NaN
  // writes none; modifiers and discounts of a combo are dropped. IDs sort as text, so the missing
  // one comes first, then both 10s in document order, then 9. In situation 8 the subject's lines
  // are sorted by themselves and appended: the order's line with ID 2 stays ahead of the subject's
  // 1 and 3. Other situations ignore the subject's lines.
  ExpectElements(
      {
          {"purchase order signs dishes only",
           R"(<a><Order purchase="1"/><Session><Dish quantity="1000"/><Dish quantity="0"/>)"
           R"(<Combo quantity="1000"/></Session></a>)",
           "<CheckLines>" + BareDish("-1.000") + BareDish("-.000") + BareCombo("1.000") + "</CheckLines>"},
          {"purchase order of the previous document counts too",
           R"(<a><PrevXML><a><Order purchase="1"/></a></PrevXML><Order purchase="0"/>)"
           R"(<Session><Dish quantity="500"/></Session></a>)",
           "<CheckLines>" + BareDish("-.500") + "</CheckLines>"},
          {"component count less its voids, as a plain number",
           R"(<a><Order/><Session><Combo quantity="2000">)"
           R"(<Component count="2"><Void quantity="500"/></Component><Component count="3"/><Component/>)"
           R"(</Combo></Session></a>)",
           "<CheckLines>" +
               BareCombo("2.000",
                         "<printed/><ComboItems>"
                         "<Dish><item_code/><item_name/><guid/><item_count>1.5</item_count>"
                         "<item_price>NaN</item_price>"
                         "<kds_state/>" +
                             componentVoid +
                             "</Dish>"
                             "<Dish><item_code/><item_name/><guid/>"
                             "<item_count>3</item_count><item_price>NaN</item_price>"
                             "<kds_state/></Dish>"
                             "<Dish><item_code/><item_name/><guid/>"
                             "<item_count>NaN</item_count><item_price>NaN</item_price>"
                             "<kds_state/></Dish></ComboItems>") +
               "</CheckLines>"},
          {"printed mark of the parent: combos always, dishes when present",
           R"(<a><Order/><Session><Dish quantity="1000"/><Combo quantity="1000"/></Session></a>)",
           "<CheckLines>" + BareDish("1.000") + BareCombo("1.000") + "</CheckLines>"},
          {"printed mark copied as it stands",
           R"(<a><Order/><Session printed="0"><Dish quantity="1000"/><Combo quantity="1000"/></Session></a>)",
           "<CheckLines><CheckLine><item_code/><item_name/><guid/><item_price>NaN</item_price>"
           "<item_count>1.000</item_count><item_seat/><printed>0</printed><kds_state/></CheckLine>" +
               BareCombo("1.000", "<printed>0</printed><ComboItems/>") + "</CheckLines>"},
          {"combo voids as one quantity, only when neither zero nor NaN; no lists",
           R"(<a><Order/><Session>)"
           R"(<Combo quantity="1000"><Void quantity="250"/><Void quantity="250"/><Modi name="m"/><Discount/></Combo>)"
           R"(<Combo quantity="1000"><Void quantity="0"/></Combo><Combo quantity="1000"><Void quantity="x"/></Combo>)"
           R"(</Session></a>)",
           "<CheckLines>" + BareCombo("1.000", "<printed/><Void>.500</Void><ComboItems/>") +
               BareCombo("1.000") + BareCombo("1.000") + "</CheckLines>"},
          {"sorted by ID as text, equal keys in document order",
           R"(<a><Order/><Session><Dish code="a"><ID>9</ID></Dish><Dish code="b"><ID>10</ID></Dish>)"
           R"(<Dish code="c"/><Dish code="d"><ID>10</ID></Dish></Session></a>)",
           "<CheckLines>" + CodedDish("c") + CodedDish("b") + CodedDish("d") + CodedDish("a") +
               "</CheckLines>"},
          {"situation 8 lists the subject's lines after the order's",
           R"(<a Situation="8"><Order/><Session><Dish code="o"><ID>2</ID></Dish></Session>)"
           R"(<Item><Session><Dish code="y"><ID>3</ID></Dish><Dish code="x"><ID>1</ID></Dish></Session></Item></a>)",
           "<CheckLines>" + CodedDish("o") + CodedDish("x") + CodedDish("y") + "</CheckLines>"},
          {"other situations leave the subject's lines out",
           R"(<a Situation="5"><Order/><Session><Dish code="o"/></Session>)"
           R"(<Item><Session><Dish code="y"/></Session></Item></a>)",
           "<CheckLines>" + CodedDish("o") + "</CheckLines>"},
      },
      "/Document/CheckLines");
}

TEST(ZavBk, PayLinesNeedAnUndeletedSessionPay) {
  // A check that is explicitly not deleted, with one payment. The payments written come from
  // inside the checks; the Pay directly under the session only decides whether the list appears.
  const std::string cash = R"(<PrintCheck deleted="0"><Pay name="Cash" amount="150"/></PrintCheck>)";
  const std::string cashPay =
      "<Pay><item_code/><item_name>Cash</item_name><guid/><item_total>1.50</item_total></Pay>";
  // Two conditions work separately. Without a session Pay marked deleted="0" the whole PayLines
  // element is absent; with one, the element is there but may be empty. A missing deleted
  // attribute does not count as zero, neither on the session Pay nor on the check. On the check
  // the value 2 still lets its payments through, while 1 excludes them. Card code and interface
  // code are added only to a payment that has a cardCode.
  ExpectElements(
      {
          {"paid check and an undeleted session pay",
           "<a><Order/><Session>" + cash + R"(<Pay deleted="0"/></Session></a>)",
           "<PayLines>" + cashPay + "</PayLines>"},
          {"no session pay", "<a><Order/><Session>" + cash + "</Session></a>", ""},
          {"session pay without deleted", "<a><Order/><Session>" + cash + "<Pay/></Session></a>", ""},
          {"deleted session pay", "<a><Order/><Session>" + cash + R"(<Pay deleted="1"/></Session></a>)", ""},
          {"check without deleted gives no payments",
           R"(<a><Order/><Session><PrintCheck><Pay name="Cash"/></PrintCheck><Pay deleted="0"/></Session></a>)",
           "<PayLines/>"},
          {"deleted check gives no payments",
           R"(<a><Order/><Session><PrintCheck deleted="1"><Pay name="Cash"/></PrintCheck><Pay deleted="0"/></Session></a>)",
           "<PayLines/>"},
          {"payments of every undeleted check in document order, with card fields",
           "<a><Order/><Session>" + cash +
               R"(<PrintCheck deleted="2"><Pay code="c" name="Card" guid="g" amount="250" cardCode="4111">)"
               R"(<Interface code="3"/></Pay></PrintCheck><Pay deleted="0"/></Session></a>)",
           "<PayLines>" + cashPay +
               "<Pay><item_code>c</item_code><item_name>Card</item_name><guid>g</guid>"
               "<item_total>2.50</item_total>"
               "<card_code>4111</card_code><interface_code>3</interface_code></Pay></PayLines>"},
      },
      "/Document/PayLines");
}

TEST(ZavBk, ChecksOfTheSubject) {
  // The subject defaults to an Item with uni 9, so the cases vary only the checks; the last case
  // passes an empty string to remove the subject.
  const auto document = [](const std::string& checks, const std::string& item = R"(<Item uni="9"/>)") {
    return "<a><Order/><Session>" + checks + "</Session>" + item + "</a>";
  };
  // A check belongs to the record if its uni equals that of the Item, deleted or not, which
  // differs from PayLines, where deleted checks are left out. The manager who deleted the check
  // replaces its author as cashier, and with neither the Cashier element stays empty. The times
  // follow the order print, start, bill, delete whatever the order of the attributes, and those
  // missing leave no element.
  ExpectElements(
      {
          {"delete manager before author",
           document(R"(<PrintCheck uni="9" CheckNum="1" amount="100"><Author code="1" name="Au"/>)"
                    R"(<DeleteManager code="2" name="Dm"><Role name="Boss"/></DeleteManager></PrintCheck>)"),
           "<Check><check_number>1</check_number><guid/><item_total>1.00</item_total><item_seat/>"
           "<Cashier><item_code>2</item_code><item_name>Dm</item_name><ptype>Boss</ptype></Cashier></Check>"},
          {"author alone", document(R"(<PrintCheck uni="9"><Author code="1" name="Au"/></PrintCheck>)"),
           "<Check><check_number/><guid/><item_total>NaN</item_total><item_seat/>"
           "<Cashier><item_code>1</item_code><item_name>Au</item_name><ptype/></Cashier></Check>"},
          {"times in a fixed order, each only when present",
           document(R"(<PrintCheck uni="9" deleteTime="d" billTime="b" startTime="s" printTime="p"/>)"
                    R"(<PrintCheck uni="9" billTime="b2"/>)"),
           "<Check><check_number/><guid/><item_total>NaN</item_total><item_seat/>"
           "<transaction_time>p</transaction_time>"
           "<start_time>s</start_time><bill_time>b</bill_time><delete_time>d</delete_time><Cashier/></Check>"
           "<Check><check_number/><guid/><item_total>NaN</item_total><item_seat/>"
           "<bill_time>b2</bill_time><Cashier/>"
           "</Check>"},
          {"every check of the subject, deleted ones too, others not",
           document(R"(<PrintCheck uni="9" CheckNum="1" deleted="1"/><PrintCheck uni="8" CheckNum="2"/>)"
                    R"(<PrintCheck uni="9" CheckNum="3"/>)"),
           "<Check><check_number>1</check_number><guid/><item_total>NaN</item_total><item_seat/><Cashier/>"
           "</Check>"
           "<Check><check_number>3</check_number><guid/><item_total>NaN</item_total><item_seat/><Cashier/>"
           "</Check>"},
          {"no subject, no check", document(R"(<PrintCheck uni="9"/>)", ""), ""},
      },
      "/Document/Check");
}

TEST(ZavBk, ChangedItemFromTheLastRecord) {
  // There is no order in these documents, so the changed item is shown to depend on the change log
  // alone.
  const auto document = [](const std::string& records) {
    return "<a><ChangeLog>" + records + "</ChangeLog></a>";
  };
  // The three operation elements are written empty for a record without operations, unlike the
  // change marks before them, which appear only when they apply.
  const std::string noOper = "<oper_guid/><oper_code/><oper_name/>";
  // The old and new values need changed="1", while new is copied with any value and deleted is
  // written only for 1. The operation fields are each filled from the first Oper that has the
  // attribute: code and name come from operation 1, but the guid from 256, as the first has none.
  // Operation 256 need not stand first and adds the record directly before its own, so the Pay
  // named Cash is taken and not the older one. A check added this way gives its fields without a
  // Check element around them, and a lone record adds nothing.
  ExpectElements(
      {
          {"changed 0: no old or new value",
           document(R"(<Item guid="g" changed="0" OldStrValue="a" NewStrValue="b"/>)"),
           "<ChangedItem><guid>g</guid><changed>0</changed>" + noOper + "<Item/></ChangedItem>"},
          {"changed 1: old and new value",
           document(R"(<Item guid="g" changed="1" OldStrValue="a" NewStrValue="b"/>)"),
           "<ChangedItem><guid>g</guid><changed>1</changed><oldvalue>a</oldvalue><newvalue>b</newvalue>" +
               noOper + "<Item/></ChangedItem>"},
          {"new copied, deleted only when 1", document(R"(<Item new="0" deleted="0"/>)"),
           "<ChangedItem><guid/><new>0</new>" + noOper + "<Item/></ChangedItem>"},
          {"deleted line", document(R"(<Item new="1" deleted="1"/>)"),
           "<ChangedItem><guid/><new>1</new><deleted>1</deleted>" + noOper + "<Item/></ChangedItem>"},
          {"only the last record counts", document(R"(<Pay name="Cash"/><Item guid="last"/>)"),
           "<ChangedItem><guid>last</guid>" + noOper + "<Item/></ChangedItem>"},
          {"operation 256 brings the record before it; first value of each operation field",
           document(R"(<Pay name="Old"/><Pay code="p" name="Cash" amount="150"/>)"
                    R"(<Item guid="i"><Oper id="1" name="First"/><Oper id="256" name="Two" guid="og"/>)"
                    R"(<Manager code="8" name="Max"/></Item>)"),
           "<ChangedItem><guid>i</guid><oper_guid>og</oper_guid><oper_code>1</oper_code>"
           "<oper_name>First</oper_name>"
           "<Manager><item_code>8</item_code><item_name>Max</item_name><ptype/></Manager>"
           "<Item><Pay><item_code>p</item_code><item_name>Cash</item_name><guid/>"
           "<item_total>1.50</item_total></Pay>"
           "</Item></ChangedItem>"},
          {"operation 256 on a line after a check",
           document(
               R"(<PrintCheck CheckNum="5" amount="100"/>)"
               R"(<Dish code="1" name="Tea" price="100" quantity="1000" guid="d"><Oper id="256"/></Dish>)"),
           "<ChangedItem><guid>d</guid><oper_guid/><oper_code>256</oper_code><oper_name/>"
           "<Item><CheckLine><item_code>1</item_code><item_name>Tea</item_name><guid>d</guid>"
           "<item_price>1.00</item_price><item_count>1.000</item_count><item_seat/><kds_state/></CheckLine>"
           "<check_number>5</check_number><guid/><item_total>1.00</item_total><item_seat/><Cashier/></Item>"
           "</ChangedItem>"},
          {"operation 256 on the only record", document(R"(<Item><Oper id="256"/></Item>)"),
           "<ChangedItem><guid/><oper_guid/><oper_code>256</oper_code><oper_name/><Item/></ChangedItem>"},
      },
      "/Document/ChangedItem");
}

TEST(ZavBk, RecordsWithoutATemplateFallToTheBuiltInRules) {
  // Wraps a single record, which is thereby also the last one and the one the record describes.
  const auto document = [](const std::string& record) {
    return "<a><ChangeLog>" + record + "</ChangeLog></a>";
  };
  // For an element no template matches, XSLT's built-in rules go on to its children and copy text.
  // Prepay holds only attributes and so leaves Item empty, while Note leaves its text behind. An
  // Item record passes through to the session inside it: the dish there becomes a CheckLine with
  // NaN for price and count, and Consum adds nothing. A new kind of record with text content would
  // therefore show up in the output until it has a template.
  ExpectElements(
      {
          {"prepayment writes nothing", document(R"(<Prepay name="Pre" amount="100"/>)"), "<Item/>"},
          {"text content is copied", document("<Note>free text</Note>"), "<Item>free text</Item>"},
          {"children go through the same templates",
           document(R"(<Item><Session><Dish code="1"/><Consum name="c"/></Session></Item>)"),
           "<Item>" + CodedDish("1") + "</Item>"},
          {"a void record is a void",
           document(R"(<Void quantity="1000"><Author code="4" name="Vi"/></Void>)"),
           "<Item><Void><Cashier><item_code>4</item_code><item_name>Vi</item_name><ptype/>"
           "</Cashier><item_code/>"
           "<item_name/><guid/><item_count>1.000</item_count><item_total>NaN</item_total>"
           "<transaction_time/></Void>"
           "</Item>"},
      },
      "/Document/ChangedItem/Item");
}

}  // namespace
