// The shared templates as the situation titles show them: order lines with
// their modifiers, combos, changes and deletions, discounts, payments and the
// persons. Each case renders the edit-screen title and compares one element.
#include <gtest/gtest.h>

#include <string>

#include "stylesheets/order_document.h"
#include "stylesheets/render_fixture.h"
#include "support/xml_select.h"

namespace stylesheet_test {
namespace {

using test_support::XmlSelect;

// Renders with Render's default test mode, and Render adds a test failure for each message logged.
// A case that goes through here therefore also requires that the stylesheet ran without logging,
// whichever element it compares.
std::string ScreenTitle(const OrderDocument& doc) { return Render("Mode_3", doc.Text()); }

// One row of the table below, filled by position. The fields with defaults stand last so that most
// rows can stop after the expected text; a row that needs a later one must spell out those before
// it, as the situation 14 row passes an empty prev first. New fields belong at the end, with a
// default, or the existing rows shift.
struct LineCase {
  // Also becomes the test's name through the generator at the end of the table, so it must be
  // unique there and hold just letters and digits.
  const char* name;
  // The line price takes in its modifiers as count times price: 450 + 3 * 50 = 600 gives 6.00, and
  // a modifier without a price adds nothing. A priced modifier without a count turns the sum into
  // NaN. Consumables are listed but not added: Tea at 150 with a Cup of amount 20 stays 1.50.
  // Entries repeat by count, where 2.5 gives three and 0 still gives one.
  std::string session;
  // The last record of the log decides about a change. With oldvalue 2000 and newvalue 1000 the
  // line gets Changed="2" and a Delete of (1000 - 2000) / 1000 = -1.000 follows it; a rise from
  // 1000 to 3000 gives Changed="1" and no Delete. The Delete carries the price without modifiers,
  // 4.50 beside a line at 4.75. When the last record names another line, an earlier record for
  // this one leaves no mark.
  std::string changeLog;
  // Compared as text, so attribute order, number formatting and the order of elements all count,
  // as does an attribute that must be absent, such as Changed on an unchanged line.
  std::string expected;  // the CheckLines element
  // The previous document takes part in three ways. Its change log goes before the current one, so
  // a line that went from 1000 to 3000 there and to 2000 now still shows Changed="1" and no
  // Delete. Its new records add to the count, giving New="2" for one in each log. A purchase mark
  // on its Order negates the quantities, 2000 becoming -2.000.
  std::string prev = "";
  // Situation 14 shows a line of zero quantity with no change record. In situation 3 such a line
  // is left out unless a record refers to it, as Water is dropped beside Tea.
  std::string situation = "3";
  // Empty here, while OrderDocument starts with printed="1". That attribute brings Store="1" onto
  // the lines, so the rows that leave this field alone expect no Store.
  std::string sessionAttrs = "";
  // A purchase="1" among these attributes negates quantities and changes how a component gets its
  // own. Normally it is count times the combo's quantity, 2 * 2000 giving 4.000; in a purchase it
  // is the component's own quantity, 500 giving -0.500, and NaN where it has none.
  std::string order = R"(orderName="Table 7" finished="0")";
};

// Holds no state of its own; each row builds a fresh document in the test body.
class LineTemplate : public testing::TestWithParam<LineCase> {};

// Overwrites the parts of the default document that bear on the lines and leaves the rest, such as
// the persons and the station, at their defaults.
TEST_P(LineTemplate, WritesCheckLines) {
  const LineCase& c = GetParam();
  OrderDocument doc;
  doc.situation = c.situation;
  doc.prev = c.prev;
  doc.order = c.order;
  doc.sessionAttrs = c.sessionAttrs;
  doc.session = c.session;
  // Assigned even when the row's log is empty, because the default log holds a new record for L11,
  // the line_guid that kSoup and other rows use, and it would bear on the expected line.
  doc.changeLog = c.changeLog;
  EXPECT_EQ(XmlSelect(ScreenTitle(doc), "/ScreenCheck/CheckLines"), c.expected);
}

// The plain line for rows that vary just the change log or the previous document. Price is in
// hundredths and quantity in thousandths, so it shows as Price="4.50" and Qnt="2.000".
const char kSoup[] = R"(<Dish code="101" name="Soup" price="450" quantity="2000" uni="11" line_guid="L11"/>)";

// Some rows fix rules that are easy to break. Ids sort as text, so "05" comes before "10" and "10"
// before "9"; a line without an ID comes first and equal ids keep document order, dishes and
// combos mixed. A combo with components counts its own modifiers in the price, 900 + 100 = 10.00,
// without listing them, while one without components lists them and adds an empty ComboItems.
// Soup's void of 500 and the session's 250 sum to Void="0.750".
INSTANTIATE_TEST_SUITE_P(
    Lines, LineTemplate,
    testing::Values(
        LineCase{
            "ModifierCountRepeatsEntriesAndMultipliesPrice",
            R"(<Dish code="101" name="Soup" price="450" quantity="2000" uni="11" line_guid="L11">)"
            R"(<Modi name="Cream" count="3" price="50"/><Modi name="Salt" count="2"/></Dish>)",
            "",
            R"(<CheckLines><CheckLine Code="101" Name="Soup" Price="6.00" Qnt="2.000" DishUNI="11" New="0">)"
            R"(<Modifiers><Modifier Name="Cream" Qnt="1" Price="0.50"/><Modifier Name="Cream" Qnt="1" Price="0.50"/>)"
            R"(<Modifier Name="Cream" Qnt="1" Price="0.50"/><Modifier Name="Salt" Qnt="1"/>)"
            R"(<Modifier Name="Salt" Qnt="1"/></Modifiers></CheckLine></CheckLines>)"},
        LineCase{
            "PricedModifierWithoutCountMakesPriceNaN",
            R"(<Dish code="102" name="Fries" price="300" quantity="500" uni="13" line_guid="L13">)"
            R"(<Modi name="Sauce" price="30"/><Modi name="Salt" count="2.5"/><Modi name="Herbs" count="0"/></Dish>)",
            "",
            R"(<CheckLines><CheckLine Code="102" Name="Fries" Price="NaN" Qnt="0.500" DishUNI="13" New="0">)"
            R"(<Modifiers><Modifier Name="Sauce" Qnt="1" Price="0.30"/><Modifier Name="Salt" Qnt="1"/>)"
            R"(<Modifier Name="Salt" Qnt="1"/><Modifier Name="Salt" Qnt="1"/><Modifier Name="Herbs" Qnt="1"/>)"
            R"(</Modifiers></CheckLine></CheckLines>)"},
        LineCase{
            "ConsumablesShowTheirAmountWhenPriced",
            R"(<Dish code="104" name="Tea" price="150" quantity="1000" uni="15" line_guid="L15">)"
            R"(<Consum name="Cup" amount="20" price="1"/><Consum name="Napkin" amount="5"/></Dish>)",
            "",
            R"(<CheckLines><CheckLine Code="104" Name="Tea" Price="1.50" Qnt="1.000" DishUNI="15" New="0">)"
            R"(<Modifiers><Modifier Name="Cup" Qnt="1" Price="0.20"/><Modifier Name="Napkin" Qnt="1"/></Modifiers>)"
            R"(</CheckLine></CheckLines>)"},
        LineCase{
            "RaisedQuantityOfAChangedLine",
            R"(<Dish code="101" name="Soup" price="450" quantity="3000" uni="11" line_guid="L11"/>)",
            R"(<Dish number="4" line_guid="L11" changed="1" oldvalue="1000" newvalue="3000"/>)",
            R"(<CheckLines><CheckLine Code="101" Name="Soup" Price="4.50" Qnt="3.000" DishUNI="11" New="0" Changed="1"/>)"
            R"(</CheckLines>)"},
        LineCase{
            "RaisedQuantityWithoutChangedOrNewMark", kSoup,
            R"(<Dish number="4" line_guid="L11" oldvalue="1000" newvalue="2000"/>)",
            R"(<CheckLines><CheckLine Code="101" Name="Soup" Price="4.50" Qnt="2.000" DishUNI="11" New="0"/></CheckLines>)"},
        LineCase{
            "LoweredQuantityAddsDeleteWithUnitPrice",
            R"(<Dish code="101" name="Soup" price="450" quantity="1000" uni="11" line_guid="L11">)"
            R"(<Modi name="Cream" count="1" price="25"/></Dish>)",
            R"(<Dish number="4" line_guid="L11" changed="1" oldvalue="2000" newvalue="1000"/>)",
            R"(<CheckLines><CheckLine Code="101" Name="Soup" Price="4.75" Qnt="1.000" DishUNI="11" New="0" Changed="2">)"
            R"(<Modifiers><Modifier Name="Cream" Qnt="1" Price="0.25"/></Modifiers></CheckLine>)"
            R"(<Delete Code="101" Name="Soup" Price="4.50" Qnt="-1.000"/></CheckLines>)"},
        LineCase{
            "LineWithoutPriceHasNaNPriceAndDeleteWithoutPrice",
            R"(<Dish code="103" name="Bread" quantity="1000" uni="14" line_guid="L14"/>)",
            R"(<Dish number="4" line_guid="L14" changed="1" oldvalue="3000" newvalue="1000"/>)",
            R"(<CheckLines><CheckLine Code="103" Name="Bread" Price="NaN" Qnt="1.000" DishUNI="14" New="0" Changed="2"/>)"
            R"(<Delete Code="103" Name="Bread" Qnt="-2.000"/></CheckLines>)"},
        LineCase{
            "LastRecordWithoutValuesGivesNoChange", kSoup,
            R"(<Dish number="4" line_guid="L11" changed="1"/>)",
            R"(<CheckLines><CheckLine Code="101" Name="Soup" Price="4.50" Qnt="2.000" DishUNI="11" New="0"/></CheckLines>)"},
        LineCase{
            "OnlyTheLastRecordGivesTheChange", kSoup,
            R"(<Dish number="4" line_guid="L11" changed="1" oldvalue="3000" newvalue="2000"/>)"
            R"(<Dish number="5" line_guid="L12" changed="1" oldvalue="1000" newvalue="2000"/>)",
            R"(<CheckLines><CheckLine Code="101" Name="Soup" Price="4.50" Qnt="2.000" DishUNI="11" New="0"/></CheckLines>)"},
        LineCase{
            "LineDeletedByTheLastRecordIsWrittenFromTheRecord",
            R"(<Dish code="101" name="Soup" price="450" quantity="0" uni="11" line_guid="L11"/>)",
            R"(<Dish number="5" line_guid="L11" deleted="1" code="101" name="Soup" price="450" quantity="2000")"
            R"( uni="11" oldvalue="2000" newvalue="0"/>)",
            R"(<CheckLines><CheckLine Code="101" Name="Soup" Price="4.50" Qnt="0.000" DishUNI="11" New="0" Changed="2"/>)"
            R"(<Delete Code="101" Name="Soup" Price="4.50" Qnt="-2.000"/></CheckLines>)"},
        LineCase{
            "DeletedComboRecordListsItsComponents", "",
            R"(<Combo number="6" deleted="1" line_guid="L30" code="300" name="Lunch" price="900" quantity="1000")"
            R"( uni="30"><Component code="301" name="Salad" price="0" count="2" uni="31" line_guid="L31"/></Combo>)",
            R"(<CheckLines><CheckLine Code="300" Name="Lunch" Price="9.00" Qnt="0.000" DishUNI="30" New="0" Changed="2">)"
            R"(<ComboItems><Dish Code="301" Name="Salad" Price="0.00" Qnt="0.000" DishUNI="31" New="0" Changed="2"/>)"
            R"(<Delete Code="301" Name="Salad" Price="0.00" Qnt="-2.000"/></ComboItems></CheckLine>)"
            R"(<Delete Code="300" Name="Lunch" Price="9.00" Qnt="-1.000"><ComboItems>)"
            R"(<Dish Code="301" Name="Salad" Price="0.00" Qnt="2.000" DishUNI="31" New="0"/></ComboItems></Delete>)"
            R"(</CheckLines>)"},
        LineCase{
            "ZeroQuantityShownOnlyWhenAChangeRecordRefersToIt",
            R"(<Dish code="104" name="Tea" price="150" quantity="0" uni="15" line_guid="L15"/>)"
            R"(<Dish code="105" name="Water" price="100" quantity="0" uni="16" line_guid="L16"/>)",
            R"(<Dish number="4" line_guid="L15" changed="1" oldvalue="1000" newvalue="0"/>)",
            R"(<CheckLines><CheckLine Code="104" Name="Tea" Price="1.50" Qnt="0.000" DishUNI="15" New="0" Changed="2"/>)"
            R"(<Delete Code="104" Name="Tea" Price="1.50" Qnt="-1.000"/></CheckLines>)"},
        LineCase{
            "ZeroQuantityShownInSituation14",
            R"(<Dish code="105" name="Water" price="100" quantity="0" uni="16" line_guid="L16"/>)", "",
            R"(<CheckLines><CheckLine Code="105" Name="Water" Price="1.00" Qnt="0.000" DishUNI="16" New="0"/>)"
            R"(</CheckLines>)",
            "", "14"},
        LineCase{
            "ComboComponentsAndWhichLinesListModifiers",
            R"(<Combo code="300" name="Lunch" price="900" quantity="2000" uni="30" line_guid="L30">)"
            R"(<Modi name="Big" count="1" price="100"/>)"
            R"(<Component code="301" name="Salad" price="0" count="2" uni="31" line_guid="L31"><Modi name="Oil" count="1"/>)"
            R"(</Component></Combo>)"
            R"(<Combo code="310" name="Kids" price="500" quantity="1000" uni="33" line_guid="L33">)"
            R"(<Modi name="Toy" count="1"/><Consum name="Box" amount="20" price="1"/></Combo>)",
            "",
            R"(<CheckLines><CheckLine Code="300" Name="Lunch" Price="10.00" Qnt="2.000" DishUNI="30" New="0"><ComboItems>)"
            R"(<Dish Code="301" Name="Salad" Price="0.00" Qnt="4.000" DishUNI="31" New="0">)"
            R"(<Modifiers><Modifier Name="Oil" Qnt="1"/></Modifiers></Dish></ComboItems></CheckLine>)"
            R"(<CheckLine Code="310" Name="Kids" Price="5.00" Qnt="1.000" DishUNI="33" New="0">)"
            R"(<Modifiers><Modifier Name="Toy" Qnt="1"/><Modifier Name="Box" Qnt="1" Price="0.20"/></Modifiers>)"
            R"(<ComboItems/></CheckLine></CheckLines>)"},
        LineCase{
            "PurchaseOrderNegatesOwnQuantities",
            R"(<Combo code="300" name="Lunch" price="900" quantity="1000" uni="30" line_guid="L30">)"
            R"(<Component code="301" name="Salad" price="0" count="2" quantity="500" uni="31" line_guid="L31"/>)"
            R"(<Component code="302" name="Juice" price="0" count="1" uni="32" line_guid="L32"/></Combo>)",
            "",
            R"(<CheckLines><CheckLine Code="300" Name="Lunch" Price="9.00" Qnt="-1.000" DishUNI="30" New="0"><ComboItems>)"
            R"(<Dish Code="301" Name="Salad" Price="0.00" Qnt="-0.500" DishUNI="31" New="0"/>)"
            R"(<Dish Code="302" Name="Juice" Price="0.00" Qnt="NaN" DishUNI="32" New="0"/></ComboItems></CheckLine>)"
            R"(</CheckLines>)",
            "", "3", "", R"(orderName="Table 7" finished="0" purchase="1")"},
        LineCase{
            "PurchaseMarkOfThePreviousDocumentCounts", kSoup,
            R"(<Dish number="5" line_guid="L16" deleted="1" code="106" name="Juice" price="200" quantity="1000" uni="16"/>)",
            R"(<CheckLines><CheckLine Code="101" Name="Soup" Price="4.50" Qnt="-2.000" DishUNI="11" New="0"/>)"
            R"(<CheckLine Code="106" Name="Juice" Price="2.00" Qnt="0.000" DishUNI="16" New="0"/></CheckLines>)",
            R"(<a Situation="4"><Order purchase="1"/></a>)"},
        LineCase{
            "StoreAndVoidsOfLineAndParent",
            R"(<Dish code="101" name="Soup" price="450" quantity="1000" uni="11" line_guid="L11"><Void quantity="500"/></Dish>)"
            R"(<Dish code="205" name="Steak" price="1800" quantity="1000" uni="12" line_guid="L12"><Void quantity="1000"/>)"
            R"(</Dish><Void quantity="250"/>)",
            R"(<Dish number="4" line_guid="L11" changed="1"/>)",
            R"(<CheckLines><CheckLine Code="101" Name="Soup" Price="4.50" Qnt="1.000" DishUNI="11" Store="1" Void="0.750")"
            R"( New="0"/><CheckLine Code="205" Name="Steak" Price="18.00" Qnt="1.000" DishUNI="12" Store="1" New="0"/>)"
            R"(</CheckLines>)",
            "", "3", R"(printed="1")"},
        LineCase{
            "NewCountsThePreviousChangeLogToo", kSoup,
            R"(<Dish number="4" line_guid="L11" new="1" uni="11"/>)",
            R"(<CheckLines><CheckLine Code="101" Name="Soup" Price="4.50" Qnt="2.000" DishUNI="11" New="2"/></CheckLines>)",
            R"(<a Situation="12"><ChangeLog><Dish number="1" line_guid="L11" new="1" uni="11"/></ChangeLog></a>)"},
        LineCase{
            "PreviousChangeLogStandsFirst", kSoup,
            R"(<Dish number="4" line_guid="L11" changed="1" oldvalue="3000" newvalue="2000"/>)",
            R"(<CheckLines><CheckLine Code="101" Name="Soup" Price="4.50" Qnt="2.000" DishUNI="11" New="0" Changed="1"/>)"
            R"(</CheckLines>)",
            R"(<a Situation="12"><ChangeLog><Dish number="3" line_guid="L11" changed="1" oldvalue="1000" newvalue="3000"/>)"
            R"(</ChangeLog></a>)"},
        LineCase{
            "LinesSortedByIdAsText",
            R"(<Dish code="1" name="N" price="100" quantity="1000" uni="1"><ID>9</ID></Dish>)"
            R"(<Dish code="2" name="N" price="100" quantity="1000" uni="2"><ID>10</ID></Dish>)"
            R"(<Dish code="3" name="N" price="100" quantity="1000" uni="3"/>)"
            R"(<Dish code="4" name="N" price="100" quantity="1000" uni="4"><ID>10</ID></Dish>)"
            R"(<Combo code="5" name="N" price="100" quantity="1000" uni="5"><ID>05</ID></Combo>)",
            "",
            R"(<CheckLines><CheckLine Code="3" Name="N" Price="1.00" Qnt="1.000" DishUNI="3" New="0"/>)"
            R"(<CheckLine Code="5" Name="N" Price="1.00" Qnt="1.000" DishUNI="5" New="0"><ComboItems/></CheckLine>)"
            R"(<CheckLine Code="2" Name="N" Price="1.00" Qnt="1.000" DishUNI="2" New="0"/>)"
            R"(<CheckLine Code="4" Name="N" Price="1.00" Qnt="1.000" DishUNI="4" New="0"/>)"
            R"(<CheckLine Code="1" Name="N" Price="1.00" Qnt="1.000" DishUNI="1" New="0"/></CheckLines>)"}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// The order's own discounts come first although the session holds them after the dishes. A dish's
// discount follows with the dish name put before its own, as in "Soup: Happy".
TEST(SharedTemplates, DiscountsOfTheOrderThenOfItsDishes) {
  OrderDocument doc;
  // The Menu discount inside the combo is there to be left out of the result. The amount of
  // -123456 checks that large sums come out as -1234.56, with no grouping of thousands.
  doc.session =
      R"(<Dish code="101" name="Soup" price="450" quantity="1000" uni="11"><Discount code="8" name="Happy" amount="-45"/></Dish>)"
      R"(<Combo code="300" name="Lunch" price="900" quantity="1000" uni="30"><Discount code="9" name="Menu" amount="-90"/>)"
      R"(</Combo><Discount code="3" name="Club" amount="-123456" cardCode="C77"><Interface code="5"/></Discount>)"
      R"(<Discount code="4" name="Round" amount="5"/>)";
  // Card and InterfaceCode appear just where the discount has a cardCode or an Interface child;
  // the others must lack the attributes rather than carry empty ones.
  EXPECT_EQ(
      XmlSelect(ScreenTitle(doc), "/ScreenCheck/discounts"),
      R"(<discounts><discount Name="Club" Code="3" Sum="-1234.56" BaseSum="-1234.56" Card="C77" InterfaceCode="5"/>)"
      R"(<discount Name="Round" Code="4" Sum="0.05" BaseSum="0.05"/>)"
      R"(<discount Name="Soup: Happy" Code="8" Sum="-0.45" BaseSum="-0.45"/></discounts>)");
}

// A payment counts when deleted="0" is written out on the prepayment or on the check around it. A
// missing mark is treated like a deleted one, not like a valid one.
TEST(SharedTemplates, PaymentsOfChecksAndPrepaymentsNotDeleted) {
  OrderDocument doc;
  // The names tell why an entry must not show: both Unmarked ones lack the attribute, Deleted and
  // Returned carry deleted="1", and Loose stands outside a PrintCheck, so even its own deleted="0"
  // does not bring it in.
  doc.session =
      R"(<Prepay name="Deposit" amount="1000" deleted="0" cardCode="K1"><Interface code="2"/></Prepay>)"
      R"(<PrintCheck uni="1" CheckNum="5"><Pay name="Unmarked" amount="1"/></PrintCheck>)"
      R"(<PrintCheck uni="2" deleted="1"><Pay name="Deleted" amount="2"/></PrintCheck>)"
      R"(<PrintCheck uni="3" deleted="0"><Pay name="Cash" amount="2000"/>)"
      R"(<Pay name="Visa" amount="575" cardCode="4111"><Interface code="9"/></Pay></PrintCheck>)"
      R"(<Pay name="Loose" amount="7" deleted="0"/><Prepay name="Unmarked" amount="300"/>)"
      R"(<Prepay name="Returned" amount="300" deleted="1"/>)";
  // Deposit, Cash and Visa remain, with 2000 shown as 20.00 and 575 as 5.75.
  EXPECT_EQ(
      XmlSelect(ScreenTitle(doc), "/ScreenCheck/PayLines"),
      R"(<PayLines><PrePay Name="Deposit" Sum="10.00" Card="K1" InterfaceCode="2"/><Pay Name="Cash" Sum="20.00"/>)"
      R"(<Pay Name="Visa" Sum="5.75" Card="4111" InterfaceCode="9"/></PayLines>)");
}

// Each entry of a repeated modifier is one nested template call; a count
// past the engine's nesting limit loses the title with a logged failure
// rather than exhausting the stack.
TEST(SharedTemplates, AbsurdModifierCountFailsCleanly) {
  OrderDocument doc;
  doc.session =
      R"(<Dish code="101" name="Soup" price="450" quantity="1000" uni="11"><Modi name="Salt" count="1000000"/></Dish>)";
  TStylesheetTransformer transformer(true, 1);
  const TStylesheetResult result = transformer.ApplyStylesheet("Mode_3", doc.Text());
  EXPECT_EQ(result.Text, "");
  EXPECT_FALSE(result.Failure.empty());
}

// One row for the two person elements of the title, which come from different places: the login
// from the document's waiters, the superlogin from the change log.
struct PersonCase {
  const char* name;
  // Zero or more Waiter elements. None gives an empty LoginPerson element rather than no element.
  std::string loginPerson;
  // The last record is looked at whatever its element name, Dish or Item. If it has no Manager,
  // there is no superlogin, even when an earlier record names one.
  std::string changeLog;
  std::string login;       // the LoginPerson element
  // Ptype is taken from the Role name and is written empty when the person has no Role.
  std::string superlogin;  // the Superlogin element, "" when absent
};

class Persons : public testing::TestWithParam<PersonCase> {};

// With waiters 12 and 13 logged in, code 13 stands, and its Ptype is empty rather than left over
// from the Cashier role of 12.
TEST_P(Persons, LastSelectedPersonStands) {
  const PersonCase& c = GetParam();
  OrderDocument doc;
  // Replaces the default waiter, who would otherwise appear in the row where nobody is logged in.
  doc.loginPerson = c.loginPerson;
  // Replaces the default log, whose one record names a manager; rows that expect no superlogin
  // depend on this.
  doc.changeLog = c.changeLog;
  // Rendered once, so that both comparisons look at the same title.
  const std::string title = ScreenTitle(doc);
  EXPECT_EQ(XmlSelect(title, "/ScreenCheck/Sysparams/LoginPerson"), c.login);
  EXPECT_EQ(XmlSelect(title, "/ScreenCheck/Superlogin"), c.superlogin);
}

// In the first row Boris of record 2 replaces Olga of record 1. In the second, record 2 is empty,
// so Olga is not used and no Superlogin is expected.
INSTANTIATE_TEST_SUITE_P(
    Employees, Persons,
    testing::Values(
        PersonCase{
            "ManagerOfTheLastRecord", R"(<Waiter code="12" name="Irina"><Role name="Cashier"/></Waiter>)",
            R"(<Dish number="1"><Manager code="40" name="Olga"><Role name="Manager"/></Manager></Dish>)"
            R"(<Item number="2"><Manager code="41" name="Boris"/></Item>)",
            R"(<LoginPerson Code="12" Name="Irina" Ptype="Cashier"/>)",
            R"(<Superlogin Code="41" Name="Boris" Ptype=""/>)"},
        PersonCase{
            "TwoLoggedInWaitersLastWins",
            R"(<Waiter code="12" name="Irina"><Role name="Cashier"/></Waiter><Waiter code="13" name="Ivan"/>)",
            R"(<Dish number="1"><Manager code="40" name="Olga"/></Dish><Dish number="2"/>)",
            R"(<LoginPerson Code="13" Name="Ivan" Ptype=""/>)", ""},
        PersonCase{"NobodyLoggedIn", "", "", "<LoginPerson/>", ""}),
    [](const testing::TestParamInfo<PersonCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace stylesheet_test
