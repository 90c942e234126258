// The host object helpers of tInterfaceCommon when the host raises inside
// one of their calls, in each way a host raises: the helper gives up with the
// host's failure (EExternalException) and keeps no reference; a release,
// which cannot pass a failure on, drops it.
#include <gtest/gtest.h>

#include <tuple>

#include "frame/HostObjectsFixture.h"
#include "platform/register_convention.h"
#include "standart/stdtypes/Exception.h"
#include "support/host_failures.h"

namespace {

using Kind = host::HostInterface::Kind;
using Table = host::SubstituteHost::Table;

// One of everything the helpers read.
struct HostWorld {
  explicit HostWorld(host::SubstituteHost& h)
      : ticket(h.AddObject("ticket")),
        sessions(h.AddObject("sessions")),
        session(h.AddObject("session")),
        lines(h.AddObject("lines")),
        line(h.AddObject("line")),
        dish(h.AddItem(50, 1, "dish")),
        menu(h.AddItem(60, 1, "menu", true)),
        drinks(h.AddItem(60, 2, "drinks", true)),
        check(h.AddCheckItem(Kind::kPrintCheck, "check")),
        checkLine(h.AddCheckItem(Kind::kCheckLine, "checkLine")),
        cash(h.AddCheckItem(Kind::kPayBinding, "cash")) {
    ticket.values["Guests"] = 3;
    ticket.int64s["Card"] = 1234567890123;
    ticket.texts["Name"] = "Anna";
    dish.code = 7;
    menu.children = {&drinks};
    drinks.members = {&dish};
    sessions.elements = {&session};
    session.SetObject("Lines", &lines);
    lines.elements = {&line};
    check.subItems = {&checkLine};
    checkLine.subItems = {&cash};
  }
  host::HostObject& ticket;
  host::HostObject& sessions;
  host::HostObject& session;
  host::HostObject& lines;
  host::HostObject& line;
  host::HostInterface& dish;
  host::HostInterface& menu;
  host::HostInterface& drinks;
  host::HostInterface& check;
  host::HostInterface& checkLine;
  host::HostInterface& cash;
};

}  // namespace

// Enumeration callbacks of a host that raises in them: `self` says how.
extern "C" void ORB_REGISTER_BODY(RaisingCheckItemCallback)(void* self, void*, void*, void*) {
  platform::RaiseAsHost(*static_cast<const platform::HostRaise*>(self), "host failed");
}
ORB_REGISTER_THUNK(RaisingCheckItemCallback, 1, 16)
extern "C" void ORB_REGISTER_BODY(RaisingPayBindingCallback)(void* self, iPayBinding*, iCheckCurrLine*,
                                                             void*) {
  platform::RaiseAsHost(*static_cast<const platform::HostRaise*>(self), "host failed");
}
ORB_REGISTER_THUNK(RaisingPayBindingCallback, 1, 16)

namespace {

struct HelperCall {
  const char* name;
  // Plans the raise and calls the helper.
  void (*call)(host::SubstituteHost& h, HostWorld& w, tInterfaceCommon& object,
               const platform::HostRaise& how);
  bool dropped;
};

void RaiseInServices(host::SubstituteHost& h, int slot, const platform::HostRaise& how) {
  h.RaiseIn(Table::Services, slot, how, "host failed");
}
void RaiseInItem(host::HostInterface& item, int slot, const platform::HostRaise& how) {
  item.raiseHow = how;
  item.raiseSlot = slot;
}

const HelperCall kCalls[] = {
    {"ObjectProperty",
     [](auto& h, auto& w, auto& o, auto& how) {
       RaiseInServices(h, hostslots::kGetObjProperty, how);
       o.HostObjects().GetIntProperty(&w.ticket, "Guests", -1);
     },
     false},
    {"Int64Property",
     [](auto& h, auto& w, auto& o, auto& how) {
       RaiseInServices(h, hostslots::kGetInt64Property, how);
       o.HostObjects().GetInt64Property(&w.ticket, "Card", -1);
     },
     false},
    {"TextProperty",
     [](auto& h, auto& w, auto& o, auto& how) {
       RaiseInServices(h, hostslots::kGetStrProperty, how);
       o.HostObjects().GetStringProperty(&w.ticket, "Name", "?");
     },
     false},
    {"ReferentObject",
     [](auto& h, auto&, auto& o, auto& how) {
       RaiseInServices(h, hostslots::kFindReferentObject, how);
       o.HostObjects().FindReferentItem(50, 1);
     },
     false},
    {"ObjectInterface",
     [](auto& h, auto&, auto& o, auto& how) {
       RaiseInServices(h, hostslots::kGetObjInterface, how);
       o.HostObjects().FindReferentItem(50, 1);
     },
     false},
    {"ReferentCount",
     [](auto& h, auto&, auto& o, auto& how) {
       RaiseInServices(h, hostslots::kReferentCount, how);
       o.HostObjects().FindReferentItemByCode(50, 7);
     },
     false},
    {"ReferentAt",
     [](auto& h, auto&, auto& o, auto& how) {
       RaiseInServices(h, hostslots::kReferentObjectAt, how);
       o.HostObjects().FindReferentItemByCode(50, 7);
     },
     false},
    {"ItemCode",
     [](auto&, auto& w, auto& o, auto& how) {
       RaiseInItem(w.dish, hostslots::kRefItemCode, how);
       o.HostObjects().FindReferentItemByCode(50, 7);
     },
     false},
    {"ClassifierChildCount",
     [](auto&, auto& w, auto&, auto& how) {
       RaiseInItem(w.menu, hostslots::kClassifierChildCount, how);
       tHostObjects::FindCategoryFor(w.menu.AsClassifier(), w.dish.AsReferent());
     },
     false},
    {"ClassifierContains",
     [](auto&, auto& w, auto&, auto& how) {
       RaiseInItem(w.drinks, hostslots::kClassifierContains, how);
       tHostObjects::FindCategoryFor(w.menu.AsClassifier(), w.dish.AsReferent());
     },
     false},
    {"ListCount",
     [](auto& h, auto& w, auto& o, auto& how) {
       RaiseInServices(h, hostslots::kListCount, how);
       o.HostObjects().EnumCheckItems(&w.sessions, 0, {ORB_REGISTER_CODE(RaisingCheckItemCallback), nullptr},
                                      nullptr);
     },
     false},
    {"ListItem",
     [](auto& h, auto& w, auto& o, auto& how) {
       RaiseInServices(h, hostslots::kListItem, how);
       o.HostObjects().EnumCheckItems(&w.sessions, 0, {ORB_REGISTER_CODE(RaisingCheckItemCallback), nullptr},
                                      nullptr);
     },
     false},
    {"CheckItemCallback",
     [](auto&, auto& w, auto& o, auto& how) {
       o.HostObjects().EnumCheckItems(
           &w.sessions, 0,
           {ORB_REGISTER_CODE(RaisingCheckItemCallback), const_cast<void*>(static_cast<const void*>(&how))},
           nullptr);
     },
     false},
    {"CheckLineCount",
     [](auto&, auto& w, auto& o, auto& how) {
       RaiseInItem(w.check, hostslots::kSubItemCount, how);
       o.HostObjects().EnumPayBindings(w.check.AsPrintCheck(),
                                       {ORB_REGISTER_CODE(RaisingPayBindingCallback), nullptr}, nullptr);
     },
     false},
    {"CheckLine",
     [](auto&, auto& w, auto& o, auto& how) {
       RaiseInItem(w.checkLine, hostslots::kSubItem, how);
       o.HostObjects().EnumPayBindings(w.check.AsPrintCheck(),
                                       {ORB_REGISTER_CODE(RaisingPayBindingCallback), nullptr}, nullptr);
     },
     false},
    {"PayBindingCallback",
     [](auto&, auto& w, auto& o, auto& how) {
       o.HostObjects().EnumPayBindings(
           w.check.AsPrintCheck(),
           {ORB_REGISTER_CODE(RaisingPayBindingCallback), const_cast<void*>(static_cast<const void*>(&how))},
           nullptr);
     },
     false},
    {"ItemRelease",
     [](auto&, auto& w, auto& o, auto& how) {
       RaiseInItem(w.dish, 2, how);
       o.HostObjects().FindReferentItem(50, 1);
     },
     true},
};

void PrintTo(const HelperCall& call, std::ostream* os) { *os << call.name; }

using RaiseCase = std::tuple<HelperCall, platform::HostRaise>;

class HostObjectRaises : public HostObjectsFixture, public ::testing::WithParamInterface<RaiseCase> {};

INSTANTIATE_TEST_SUITE_P(Helpers, HostObjectRaises,
                         ::testing::Combine(::testing::ValuesIn(kCalls), test_support::HostRaiseValues()),
                         [](const ::testing::TestParamInfo<RaiseCase>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

TEST_P(HostObjectRaises, TheHelperGivesUpWithTheHostsFailure) {
  const auto& [helper, how] = GetParam();
  HostWorld world(host_);
  const std::string expected = test_support::HostFailureMessage(how, "host failed");
  if (helper.dropped) {
    EXPECT_NO_THROW(helper.call(host_, world, *object_.get(), how));
    // The host raised instead of releasing: its count still has that reference.
    EXPECT_EQ(world.dish.refs.load(), 1);
    world.dish.refs = 0;
    return;
  }
  try {
    helper.call(host_, world, *object_.get(), how);
    ADD_FAILURE() << "the host's failure did not reach the caller";
  } catch (const EExternalException& e) {
    EXPECT_EQ(e.what(), expected);
  }
  // The helper works again once the host does.
  EXPECT_EQ(static_cast<void*>(object_->HostObjects().FindReferentItemByCode(50, 7).get()), &world.dish);
}

}  // namespace
