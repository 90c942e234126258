#include "host/cli/report/Amounts.h"

#include <algorithm>

namespace tq3host::report {

namespace {

// Digits enough for any amount a shift holds, far from overflowing.
constexpr size_t kMaxDigits = 15;

std::string Fraction(int64_t value, int64_t unit, int places) {
  std::string digits = std::to_string(value % unit);
  while (digits.size() < static_cast<size_t>(places)) digits.insert(digits.begin(), '0');
  return digits;
}

}  // namespace

std::optional<int64_t> ReadFixed(std::string_view text, int decimals) {
  bool minus = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    minus = text[0] == '-';
    text.remove_prefix(1);
  }
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view part = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if ((whole.empty() && part.empty()) || whole.size() > kMaxDigits ||
      part.size() > static_cast<size_t>(decimals))
    return std::nullopt;
  int64_t value = 0;
  for (char c : whole) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  for (int i = 0; i < decimals; ++i) {
    const size_t at = static_cast<size_t>(i);
    if (at < part.size() && (part[at] < '0' || part[at] > '9')) return std::nullopt;
    value = value * 10 + (at < part.size() ? part[at] - '0' : 0);
  }
  return minus ? -value : value;
}

namespace {

int64_t Bounded(int64_t value) { return std::clamp(value, -kMaxAmount, kMaxAmount); }

}  // namespace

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
    std::string fraction = Fraction(value, 1000, 3);
    while (fraction.back() == '0') fraction.pop_back();
    text += "." + fraction;
  }
  return text;
}

}  // namespace tq3host::report
