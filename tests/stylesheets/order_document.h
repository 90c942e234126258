#pragma once
// A host order document of a typical dinner order, with the parts that a test
// changes held apart.
#include <string>

namespace stylesheet_test {

struct OrderDocument {
  std::string situation = "3";
  // The previous document's root element; placed first, as the sender does.
  std::string prev;
  std::string loginPerson = R"(<Waiter code="12" name="Irina"><Role name="Cashier"/></Waiter>)";
  // Attributes of Order; an empty text leaves the order out.
  std::string order =
      R"(orderName="Table 7" seqNumber="1042" openTime="2026-12-22T19:05:33" orderSum="4575" finished="0" guid="{O-1}")";
  std::string orderChildren =
      R"(<Table name="Hall 7"/><Guests><Guest guestLabel="A"/><Guest guestLabel="B"/></Guests>)"
      R"(<Waiter code="31" name="Pavel"><Role name="Waiter"/></Waiter>)";
  // FromOrder and ToOrder of a transfer, written after Order.
  std::string otherOrders;
  std::string sessionAttrs = R"(printed="1")";
  std::string session =
      R"(<Dish code="101" name="Soup" price="450" quantity="2000" uni="11" line_guid="L11"><ID>1</ID>)"
      R"(<Modi name="Cream" code="7" count="1" price="25"/></Dish>)"
      R"(<Dish code="205" name="Steak" price="1800" quantity="1000" uni="12" line_guid="L12"><ID>2</ID></Dish>)"
      R"(<Discount code="3" name="Club" amount="-150" cardCode="C77"><Interface code="5"/></Discount>)"
      R"(<PrintCheck bill="1" deleted="0" uni="21" CheckNum="88" amount="4575"><Pay code="1" name="Cash" amount="4575"/></PrintCheck>)";
  std::string item = R"(<Item uni="21"><RefItem name="Daily report"/></Item>)";
  std::string changeLog =
      R"(<Dish number="1" line_guid="L11" new="1" uni="11" oldvalue="0" newvalue="2000"><Oper id="1" name="Add"/>)"
      R"(<Manager code="40" name="Olga"><Role name="Manager"/></Manager></Dish>)";

  std::string Text() const {
    std::string t = R"(<a Situation=")" + situation +
                    R"(" RestCode="901" DateTime="2026-12-22T19:20:00" ShiftDate="2026-12-22" ShiftNum="5">)";
    if (!prev.empty()) t += "<PrevXML>" + prev + "</PrevXML>";
    t += R"(<Station code="3" name="Bar"/><Server NetName="CASH-SRV"/>)";
    t += loginPerson;
    if (!order.empty()) t += "<Order " + order + ">" + orderChildren + "</Order>";
    t += otherOrders;
    t += "<Session " + sessionAttrs + ">" + session + "</Session>";
    t += item;
    t += "<ChangeLog>" + changeLog + "</ChangeLog>";
    return t + "</a>";
  }
};

}  // namespace stylesheet_test
