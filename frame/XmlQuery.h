#pragma once
// The one way the module sends XML to the host: the host XML query interface
// of the host services. Called from any thread.
#include <string>
#include <string_view>

// Wraps Xml (UTF-8, without a declaration of its own) in a TQ3Query document,
// sends it and returns the host's answer, read as tInterfaceCommon::GetHostString
// reads a host string (decoded from UTF-8). Without host services, or when
// the host offers no query interface, nothing is sent and the answer is
// empty. A failure raised by the host's query method reaches the caller; the
// answer host string is released in every case once the query was sent,
// except on a thread that DONEDLL cut off (frame/DetachedHostWork.h): that
// one sends nothing, and one that was inside the query when it was cut off
// leaves the answer string and its references, and returns empty (or passes
// the host's failure on).
std::u16string SendXmlQuery(std::string_view Xml);
