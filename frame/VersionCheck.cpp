/*
 * Decides whether the host is recent enough for an interface of this module. VersionCheck stores
 * the host services, then tests protocol, server version and database version in that order, and
 * the first test that fails gives the result code. The server version goes through
 * CompareVersions, which takes one dotted part at a time off both texts until a pair differs or a
 * text runs out.
 */
#include "frame/VersionCheck.h"

#include "frame/HostServices.h"
#include "frame/InterfaceCommon.h"

namespace frame {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Characters at or below the blank are trimmed from both ends of a part.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// Takes the part before the first "." off text.
std::string_view TakePart(std::string_view& text) {
  const size_t dot = text.find('.');
  // The last part has no dot after it: text becomes empty, which is how CompareVersions sees that
  // this side has run out.
  if (dot == std::string_view::npos) {
    const std::string_view whole = text;
    text = {};
    return whole;
  }
  const std::string_view part = Trim(text.substr(0, dot));
  text.remove_prefix(dot + 1);
  return part;
}

// Decimal runs of any length: without leading zeros, the longer is larger.
int CompareNumbers(std::string_view a, std::string_view b) {
  while (!a.empty() && a.front() == '0') a.remove_prefix(1);
  while (!b.empty() && b.front() == '0') b.remove_prefix(1);
  // Comparing lengths first avoids any conversion, so a long run cannot overflow: 10 against 9 is
  // two digits against one, hence higher. Equal lengths compare correctly as text.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Bytes are compared unsigned, so those above 127 sort after ASCII whether or not char is signed.
// A text that is a prefix of the other is lower.
int CompareByCode(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

int CompareParts(std::string_view a, std::string_view b) {
  size_t da = 0;
  while (da < a.size() && IsDigit(a[da])) ++da;
  size_t db = 0;
  while (db < b.size() && IsDigit(b[db])) ++db;
  const int numbers = CompareNumbers(a.substr(0, da), b.substr(0, db));
  if (numbers != 0) return numbers;
  return CompareByCode(a.substr(da), b.substr(db));
}

}  // namespace

int CompareVersions(std::string_view a, std::string_view b) {
  for (;;) {
    // Runs again after each equal pair of parts. The side that runs out first is lower, so "1.2"
    // is below "1.2.0", while "1.02" equals "1.2".
    if (a == b) return 0;
    if (a.empty()) return -1;
    if (b.empty()) return 1;
    const std::string_view pa = TakePart(a);
    const std::string_view pb = TakePart(b);
    const int result = CompareParts(pa, pb);
    if (result != 0) return result;
  }
}

int32_t VersionCheck(IUnknown* Host, int32_t& Version, const tInterfaceClass& Class,
                     const std::string& MinText, int32_t MinDB) {
  // Stored before any test, so it stays set even when a test below refuses the host.
  SetHostServices(Host);
  const int32_t own = Class.ProtocolVersion();
  // A class version of 0 switches this test off. A host with an older protocol than the class
  // passes.
  if (own != 0 && own < Version) {
    Version = own;
    return kVersionNotSupported;
  }
  if (!MinText.empty()) {
    // An empty server version is lower than any non-empty MinText, so it is refused as too old.
    const std::string host = tInterfaceCommon::GetStrSysParameter(0, "#SYS#MidServVersion", "");
    if (CompareVersions(host, MinText) < 0) return kMidServerTooOld;
  }
  if (MinDB > 0 && tInterfaceCommon::GetIntSysParameter(0, "#SYS#CheckDBVersion", 0) < MinDB)
    return kDatabaseTooOld;
  return kResultOk;
}

}  // namespace frame
