/*
 * Reads decimal text into scaled integers, calculates with them and formats them again. Both
 * readers leave parsing to XPath and share Scaled for rounding and limits, while Times and Plus
 * stop at kMaxAmount instead of overflowing.
 */
#include "host/cli/report/Amounts.h"

#include <libxml/xpath.h>

#include <algorithm>
#include <cmath>

namespace tq3host::report {

namespace {

// Pads with leading zeros: 1205 with unit 100 and 2 places gives "05". The value must not be
// negative, so the formatters take the sign off first.
std::string Fraction(int64_t value, int64_t unit, int places) {
  std::string digits = std::to_string(value % unit);
  while (digits.size() < static_cast<size_t>(places)) digits.insert(digits.begin(), '0');
  return digits;
}

std::optional<int64_t> Scaled(double value, int decimals) {
  for (int i = 0; i < decimals; ++i) value *= 10;
  // Tested before llround, which has no usable result for NaN or a value too large for its type.
  if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(kMaxAmount)) return std::nullopt;
  return std::llround(value);
}

}  // namespace

std::optional<int64_t> ReadNumber(std::string_view text, int decimals) {
  // XPath's NaN is set up with the parser.
  xmlInitParser();
  // A string_view need not end in a null character, which libxml2 relies on.
  const std::string copy(text);
  return Scaled(xmlXPathCastStringToNumber(reinterpret_cast<const xmlChar*>(copy.c_str())), decimals);
}

std::optional<int64_t> NodeNumber(xmlNode* node, int decimals) {
  if (!node) return std::nullopt;
  xmlInitParser();
  return Scaled(xmlXPathCastNodeToNumber(node), decimals);
}

namespace {

int64_t Bounded(int64_t value) { return std::clamp(value, -kMaxAmount, kMaxAmount); }

}  // namespace

// For example, 333 times 1500 is 499500: the division gives 499 with a rest of 500, which rounds
// up to 500. A negative product has a negative rest and rounds down in the same way.
int64_t Times(int64_t hundredths, int64_t thousandths) {
  int64_t product = 0;
  if (__builtin_mul_overflow(hundredths, thousandths, &product))
    return (hundredths < 0) != (thousandths < 0) ? -kMaxAmount : kMaxAmount;
  int64_t result = product / 1000;
  const int64_t rest = product % 1000;
  if (rest >= 500) ++result;
  if (rest <= -500) --result;
  return Bounded(result);
}

int64_t Plus(int64_t a, int64_t b) {
  int64_t sum = 0;
  // A sum overflows only when both operands have the same sign, so the sign of `a` decides the
  // limit.
  if (__builtin_add_overflow(a, b, &sum)) return a < 0 ? -kMaxAmount : kMaxAmount;
  return Bounded(sum);
}

std::string FormatMoney(int64_t hundredths) {
  const bool minus = hundredths < 0;
  const int64_t value = minus ? -hundredths : hundredths;
  return (minus ? "-" : "") + std::to_string(value / 100) + "." + Fraction(value, 100, 2);
}

std::string FormatQuantity(int64_t thousandths) {
  const bool minus = thousandths < 0;
  const int64_t value = minus ? -thousandths : thousandths;
  std::string text = (minus ? "-" : "") + std::to_string(value / 1000);
  if (value % 1000 != 0) {
    // The fraction is not zero here, so stripping its zeros stops at a digit: 1500 gives "500",
    // then "5", and the text "1.5".
    std::string fraction = Fraction(value, 1000, 3);
    while (fraction.back() == '0') fraction.pop_back();
    text += "." + fraction;
  }
  return text;
}

}  // namespace tq3host::report
