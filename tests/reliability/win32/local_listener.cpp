/*
 * Opens a non-blocking TCP socket on the loopback address and tells whether something has
 * connected to it. The constructor leaves the chosen port and the outcome in members, Contacted
 * takes one waiting connection per call, and the destructor closes the socket.
 */
#include "reliability/local_listener.h"

#include <winsock2.h>

namespace reliability {

namespace {

SOCKET Handle(std::intptr_t socket) { return static_cast<SOCKET>(socket); }

}  // namespace

// Winsock counts its start-ups: each listener starts it and cleans it up.
LocalListener::LocalListener() {
  WSADATA data{};
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
  const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) {
    WSACleanup();
    return;
  }
  // Kept before the later steps can fail, so that the destructor closes the socket and balances
  // WSAStartup even when ok_ ends up false.
  socket_ = static_cast<std::intptr_t>(s);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  u_long nonBlocking = 1;
  // The port in address is still 0, so bind lets the system pick a free one and getsockname writes
  // it back.
  ok_ = ::ioctlsocket(s, FIONBIO, &nonBlocking) == 0 &&
        ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(s, 8) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  port_ = ntohs(address.sin_port);
}

LocalListener::~LocalListener() {
  if (socket_ == -1) return;
  ::closesocket(Handle(socket_));
  WSACleanup();
}

bool LocalListener::Contacted() {
  const SOCKET client = ::accept(Handle(socket_), nullptr, nullptr);
  if (client == INVALID_SOCKET) return false;
  ::closesocket(client);
  return true;
}

}  // namespace reliability
