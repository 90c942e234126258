#pragma once
// A TCP port on the loopback interface that nobody should contact: a test
// hands its address to the module and afterwards asks whether anything
// connected.
#include <cstdint>
#include <string>

namespace reliability {

class LocalListener {
 public:
  LocalListener();
  ~LocalListener();
  LocalListener(const LocalListener&) = delete;
  LocalListener& operator=(const LocalListener&) = delete;

  bool ok() const { return ok_; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // A connection made so far waits in the backlog, accepted or not.
  bool Contacted();

 private:
  // The system's handle of the listening socket: a file descriptor, or a
  // Windows SOCKET; -1 when there is none.
  std::intptr_t socket_ = -1;
  bool ok_ = false;
  int port_ = 0;
};

}  // namespace reliability
