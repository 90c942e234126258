#pragma once
// Money and quantities as the documents write them: hundredths and
// thousandths as integers in the order document, decimals with or without a
// leading zero ("6.20", ".50", "-.60", "2") in the titles and records. Every
// number is read as the stylesheets read it, by XPath's number(): blanks
// around it are allowed, anything else that is not a number is none.
#include <libxml/tree.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tq3host::report {

// The text as number() reads it, in units of `decimals` places ("6.2" with 2
// gives 620, " 29950 " with 0 gives 29950), to the nearest unit, halves away
// from zero; none for NaN, an infinity or a value beyond kMaxAmount.
std::optional<int64_t> ReadNumber(std::string_view text, int decimals);
// The same of a node's string value (an attribute: its value); none for a
// null node.
std::optional<int64_t> NodeNumber(xmlNode* node, int decimals);

// Amounts are kept within this many hundredths either way, so that no text
// of the log can overflow a product or a sum.
inline constexpr int64_t kMaxAmount = 1'000'000'000'000'000;

// Hundredths times thousandths, in hundredths (halves away from zero),
// within kMaxAmount.
int64_t Times(int64_t hundredths, int64_t thousandths);
// a + b within kMaxAmount.
int64_t Plus(int64_t a, int64_t b);

// Hundredths as money: "-12.50".
std::string FormatMoney(int64_t hundredths);
// Thousandths as a quantity without needless zeros: "2", "1.5", "0.125".
std::string FormatQuantity(int64_t thousandths);

}  // namespace tq3host::report
