// The host object helpers of tInterfaceCommon against the substitute host's
// objects and reference tables.
#include <gtest/gtest.h>

#include "frame/HostObjectsFixture.h"
#include "platform/register_convention.h"

namespace {

using Kind = host::HostInterface::Kind;

class HostObjectsTest : public HostObjectsFixture {
 protected:
  std::vector<std::string> PropertyCalls() {
    std::vector<std::string> calls = host_.Calls();
    host_.ClearCalls();
    return calls;
  }
};

TEST_F(HostObjectsTest, DottedPathsFollowPointerProperties) {
  host::HostObject& ticket = host_.AddObject("ticket");
  host::HostObject& order = host_.AddObject("order");
  host::HostObject& waiter = host_.AddObject("waiter");
  ticket.SetObject("Order", &order);
  order.SetObject("Waiter", &waiter);
  waiter.values["Code"] = 42;
  waiter.int64s["Card"] = 1234567890123;
  waiter.texts["Name"] = "Anna";
  ticket.values["Guests"] = 3;

  struct Case {
    std::string path;
    int32_t value;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"Order.Waiter.Code", 42, {"7 ticket Order", "7 order Waiter", "7 waiter Code"}},
      // The second is missing: no request for the third.
      {"Order.Cook.Code", -1, {"7 ticket Order", "7 order Cook"}},
      {"Guests", 3, {"7 ticket Guests"}},
      {"Missing", -1, {"7 ticket Missing"}},
  };
  host_.ClearCalls();
  for (const Case& c : cases) {
    EXPECT_EQ(object_->HostObjects().GetIntProperty(&ticket, c.path, -1), c.value) << c.path;
    EXPECT_EQ(PropertyCalls(), c.calls) << c.path;
  }
  EXPECT_EQ(object_->HostObjects().GetObjProperty(&ticket, "Order.Waiter", nullptr), &waiter);
  EXPECT_EQ(object_->HostObjects().GetInt64Property(&ticket, "Order.Waiter.Card", -1), 1234567890123);
  EXPECT_EQ(object_->HostObjects().GetStringProperty(&ticket, "Order.Waiter.Name", "?"), "Anna");
  EXPECT_EQ(object_->HostObjects().GetStringProperty(&ticket, "Order.Nobody.Name", "?"), "?");
  EXPECT_EQ(object_->HostObjects().GetIntProperty(static_cast<void*>(nullptr), "Guests", -1), -1);

  std::string name = "Order.Waiter.Code";
  EXPECT_EQ(object_->HostObjects().FindObjectForProp(&ticket, name), &waiter);
  EXPECT_EQ(name, "Code");
}

TEST_F(HostObjectsTest, LongTextPropertiesTakeASecondCallOfExactlyTheirLength) {
  host::HostObject& obj = host_.AddObject("obj");
  const std::pair<size_t, std::vector<std::string>> cases[] = {
      {1024, {"9 obj Text 1024"}},
      {1500, {"9 obj Text 1024", "9 obj Text 1500"}},
  };
  for (const auto& [length, calls] : cases) {
    obj.texts["Text"] = std::string(length, 't');
    host_.ClearCalls();
    EXPECT_EQ(object_->HostObjects().GetStringAttribute(&obj, "Text", "?"), std::string(length, 't'));
    EXPECT_EQ(PropertyCalls(), calls);
  }
  EXPECT_EQ(object_->HostObjects().GetStringAttribute(&obj, "None", "?"), "?");
  EXPECT_EQ(object_->HostObjects().GetStringAttribute(nullptr, "Text", "?"), "?");
}

TEST_F(HostObjectsTest, ReferentItemsByIdentifierAndByCode) {
  host::HostInterface& first = host_.AddItem(50, 1, "first");
  first.code = 7;
  first.name = "Cola";
  first.altName = "Coke";
  host::HostInterface& inactive = host_.AddItem(50, 2, "inactive");
  inactive.code = 9;
  inactive.intProperties["Status"] = 0;
  host_.AddNilToTable(50);
  host::HostInterface& active = host_.AddItem(50, 3, "active");
  active.code = 9;
  active.intProperties["Status"] = 1;
  host::HostInterface& noStatus = host_.AddItem(50, 4, "noStatus");
  noStatus.code = 11;

  const HostPtr<IReferentItem> byId = object_->HostObjects().FindReferentItem(50, 1);
  EXPECT_EQ(static_cast<void*>(byId.get()), &first);
  EXPECT_EQ(tHostObjects::RefItemName(byId.get()), "Cola");
  EXPECT_EQ(tHostObjects::RefItemAltName(byId.get()), "Coke");
  EXPECT_EQ(tHostObjects::RefItemCode(byId.get()), 7);
  EXPECT_FALSE(object_->HostObjects().FindReferentItem(50, 99));

  const std::pair<int32_t, void*> byCode[] = {{9, &active}, {11, &noStatus}, {7, &first}, {12, nullptr}};
  for (const auto& [code, expected] : byCode) {
    EXPECT_EQ(static_cast<void*>(object_->HostObjects().FindReferentItemByCode(50, code).get()), expected)
        << code;
  }
  EXPECT_EQ(tHostObjects::RefItemName(nullptr), "");
  EXPECT_EQ(tHostObjects::RefItemCode(nullptr), 0);
  EXPECT_EQ(object_->HostObjects().GetIntProperty(static_cast<IReferentItem*>(nullptr), "Status", -1), -1);
}

TEST_F(HostObjectsTest, ThisServerAndItsRestaurant) {
  host_.SetIntSysParameter("#SYS#ThisServerIdent", 15);
  host::HostInterface& server = host_.AddItem(94, 15, "server");
  server.intProperties["MainParentIdent"] = 4;
  host::HostInterface& restaurant = host_.AddItem(137, 4, "restaurant", true);
  EXPECT_EQ(static_cast<void*>(object_->HostObjects().ThisServerItem().get()), &server);
  EXPECT_EQ(static_cast<void*>(object_->HostObjects().ThisRestaurantItem().get()), &restaurant);

  // A parent that is no classifier, or none at all, gives nil.
  host::HostInterface& plain = host_.AddItem(137, 5, "plain");
  (void)plain;
  server.intProperties["MainParentIdent"] = 5;
  EXPECT_FALSE(object_->HostObjects().ThisRestaurantItem());
  server.intProperties.erase("MainParentIdent");
  EXPECT_FALSE(object_->HostObjects().ThisRestaurantItem());
}

TEST_F(HostObjectsTest, CategoryIsTheClassificationOrADirectChild) {
  host::HostInterface& menuItem = host_.AddItem(1, 1, "dish");
  host::HostInterface& top = host_.AddItem(2, 1, "top", true);
  host::HostInterface& drinks = host_.AddItem(2, 2, "drinks", true);
  host::HostInterface& food = host_.AddItem(2, 3, "food", true);
  host::HostInterface& deep = host_.AddItem(2, 4, "deep", true);
  top.children = {nullptr, &drinks, &food};
  food.children = {&deep};
  auto* classification = top.AsClassifier();
  auto* item = menuItem.AsReferent();

  EXPECT_FALSE(tHostObjects::FindCategoryFor(classification, item));
  deep.members = {&menuItem};  // children further down are not searched
  EXPECT_FALSE(tHostObjects::FindCategoryFor(classification, item));
  food.members = {&menuItem};
  EXPECT_EQ(static_cast<void*>(tHostObjects::FindCategoryFor(classification, item).get()), &food);
  top.members = {&menuItem};
  EXPECT_EQ(static_cast<void*>(tHostObjects::FindCategoryFor(classification, item).get()), &top);
}

// Both callbacks receive this as their self pointer and append to it, so the list keeps the order
// in which the enumerator called them.
struct Seen {
  std::vector<std::string> calls;
};

}  // namespace

// The callbacks are methods in the host's register convention.
extern "C" void ORB_REGISTER_BODY(OnCheckItem)(void* self, void* obj, void* param, void* session) {
  // The session arrives as the last argument but is written first, so an entry reads from outside
  // in: "s1/a/p" is session, item, parameter.
  static_cast<Seen*>(self)->calls.push_back(static_cast<host::HostObject*>(session)->label + "/" +
                                            static_cast<host::HostObject*>(obj)->label + "/" +
                                            static_cast<const char*>(param));
}

// This pairs with the body above; ORB_REGISTER_CODE(OnCheckItem) supplies the code address that
// the test hands to the enumerator.
ORB_REGISTER_THUNK(OnCheckItem, 1, 16)

namespace {

TEST_F(HostObjectsTest, CheckItemsOfEverySession) {
  host::HostObject& sessions = host_.AddObject("sessions");
  host::HostObject& s1 = host_.AddObject("s1");
  host::HostObject& s2 = host_.AddObject("s2");
  host::HostObject& s3 = host_.AddObject("s3");
  host::HostObject& lines1 = host_.AddObject("lines1");
  host::HostObject& lines3 = host_.AddObject("lines3");
  host::HostObject& a = host_.AddObject("a");
  host::HostObject& b = host_.AddObject("b");
  host::HostObject& c = host_.AddObject("c");
  sessions.elements = {&s1, &s2, &s3};
  s1.SetObject("Lines", &lines1);
  s3.SetObject("Lines", &lines3);  // s2 has no lines
  lines1.elements = {&a, &b};
  lines3.elements = {&c};
  a.values["RefColNum"] = 8;
  c.values["RefColNum"] = 8;
  b.values["RefColNum"] = 9;

  char param[] = "p";
  const std::pair<int32_t, std::vector<std::string>> cases[] = {
      {0, {"s1/a/p", "s1/b/p", "s3/c/p"}},
      {8, {"s1/a/p", "s3/c/p"}},
      {5, {}},
  };
  for (const auto& [refColNum, expected] : cases) {
    Seen seen;
    object_->HostObjects().EnumCheckItems(&sessions, refColNum, {ORB_REGISTER_CODE(OnCheckItem), &seen},
                                          param);
    EXPECT_EQ(seen.calls, expected) << refColNum;
  }
}

}  // namespace

extern "C" void ORB_REGISTER_BODY(OnPayBinding)(void* self, iPayBinding* binding, iCheckCurrLine* line,
                                                void* param) {
  // The casts hold because the substitute host's interface pointers are the addresses of its
  // HostInterface objects.
  static_cast<Seen*>(self)->calls.push_back(reinterpret_cast<host::HostInterface*>(line)->label + "/" +
                                            reinterpret_cast<host::HostInterface*>(binding)->label + "/" +
                                            static_cast<const char*>(param));
}

ORB_REGISTER_THUNK(OnPayBinding, 1, 16)

namespace {

TEST_F(HostObjectsTest, PayBindingsOfEveryLine) {
  host::HostInterface& check = host_.AddCheckItem(Kind::kPrintCheck, "check");
  host::HostInterface& l1 = host_.AddCheckItem(Kind::kCheckLine, "l1");
  host::HostInterface& l2 = host_.AddCheckItem(Kind::kCheckLine, "l2");
  host::HostInterface& l3 = host_.AddCheckItem(Kind::kCheckLine, "l3");
  host::HostInterface& cash = host_.AddCheckItem(Kind::kPayBinding, "cash");
  host::HostInterface& card = host_.AddCheckItem(Kind::kPayBinding, "card");
  host::HostInterface& tip = host_.AddCheckItem(Kind::kPayBinding, "tip");
  check.subItems = {&l1, &l2, &l3};
  l1.subItems = {&cash, &card};
  l3.subItems = {&tip};

  Seen seen;
  char param[] = "p";
  object_->HostObjects().EnumPayBindings(check.AsPrintCheck(), {ORB_REGISTER_CODE(OnPayBinding), &seen},
                                         param);
  EXPECT_EQ(seen.calls, (std::vector<std::string>{"l1/cash/p", "l1/card/p", "l3/tip/p"}));
}

}  // namespace
