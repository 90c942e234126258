#pragma once
// The session of the host-fault tests, in both modes, with the error
// reports that reached the test error library.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "service_fixture.h"
#include "standart/faults32/faults32_control.h"
#include "standart/faults32/record_view.h"

namespace reliability {

struct Report {
  int32_t code;
  std::string text;
  bool operator==(const Report&) const = default;
};
inline void PrintTo(const Report& r, std::ostream* os) { *os << r.code << " " << r.text; }

inline std::vector<Report> Reports() {
  std::vector<Report> out;
  for (int32_t i = 0; i < faults32_record_count(); ++i) {
    const faults32::RecordView record(faults32_record(i));
    out.push_back({record.Code(), record.ErrorMessage()});
  }
  return out;
}

// Instantiated for both modes in host_faults_test.cpp.
class HostFaults : public ServiceFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    faults32_reset();
  }
  bool TestMode() const { return GetParam(); }
};

}  // namespace reliability
