/*
 * Opens a non-blocking listening socket on a loopback port the system picks, and later tells
 * whether anyone connected by trying one accept that returns at once.
 */
#include "reliability/local_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace reliability {

LocalListener::LocalListener() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  socket_ = fd;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port was left 0, so bind picks a free one and getsockname must come after it to read the
  // number.
  ok_ = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(fd, 8) == 0 && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  port_ = ntohs(address.sin_port);
}

LocalListener::~LocalListener() {
  if (socket_ >= 0) ::close(static_cast<int>(socket_));
}

bool LocalListener::Contacted() {
  const int client = ::accept4(static_cast<int>(socket_), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (client < 0) return false;
  ::close(client);
  return true;
}

}  // namespace reliability
