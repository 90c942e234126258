#pragma once
// What each row of a shift was worth, worked out in the shift's order: the
// value of what an event removed, lowered, voided, discounted or deleted,
// and what a closed order took, with the changes in plain words. A deleted
// order is worth what it held before it was deleted, which only the rows
// before it can tell.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "host/cli/report/ShiftRow.h"

namespace tq3host::report {

class ShiftLedger {
 public:
  // Fills the row's worth and, for a row without a time of its own, the
  // log's time before it. A change log record, void or discount an earlier
  // row of the order told already is left out of the row, and its marks
  // with it, so that a host that repeats the order's earlier changes in
  // each document counts each change once; so is a change a title shows
  // that the order's previous row showed (the title shows the previous
  // document's last change again).
  void Add(ShiftRow& row);

  // A command row that shows a title or record but no processed document:
  // its voids and discounts are only what the title shows.
  bool TitlesOnly() const { return titlesOnly_; }

 private:
  struct Order {
    std::optional<int64_t> lastSum;
    std::optional<int64_t> taken;  // what its closings took so far
    // The change log records, voids and discounts told (their identities'
    // hashes), and what the order's previous row showed.
    std::unordered_set<size_t> told;
    std::unordered_set<std::string> shownBefore;
  };

  // By the order's guid, else its number, else its station and table.
  std::unordered_map<std::string, Order> orders_;
  std::string lastTime_;
  bool titlesOnly_ = false;
};

// A change in plain words: "Pelmeni lowered from 2 to 1: 1 x 6.20 = 6.20,
// confirmed by Irina Sokolova".
std::string Describe(const Change& change);
// The value of a change that removes, lowers or voids; 0 for any other.
int64_t LostValue(const Change& change);

}  // namespace tq3host::report
