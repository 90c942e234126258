/*
 * Builds log texts in memory by running the module's own log writer into a string, and reads such
 * texts back into report rows. Written is the base: it sets the stamp, opens a log over a string
 * sink and hands a writer to the caller's function; Marker and Processed go through it. Document,
 * Title and Record only glue XML from an Event. On the way back, RowsOf chains a byte stream, line
 * reader, entry reader and assembler, and Describe flattens a row into one comparable string. The
 * stamp is a shared variable, so calls to Written must not overlap.
 */
#include "report_log_support.h"

#include <algorithm>
#include <cstring>

#include "host/cli/report/Amounts.h"
#include "host/cli/report/LogEntries.h"
#include "host/cli/report/LogLines.h"
#include "host/cli/report/ShiftAssembler.h"
#include "logging/LogThreadUnit.h"
#include "logging/LogTime.h"
#include "standart/stdtypes/ITransportStream.h"

namespace report_test {

namespace {

using namespace tq3host::report;

class TextStream : public ByteStream {
 public:
  // Keeps a reference, so the string must outlive the stream; a temporary passed here would
  // dangle.
  explicit TextStream(const std::string& text) : text_(text) {}
  size_t Read(char* buffer, size_t size) override {
    // at_ never passes the end, so the subtraction cannot wrap. A 10-byte text read through a
    // 4-byte buffer gives 4, 4, 2 and then 0, which marks the end.
    const size_t n = std::min(size, text_.size() - at_);
    std::memcpy(buffer, text_.data() + at_, n);
    at_ += n;
    return n;
  }

 private:
  const std::string& text_;
  size_t at_ = 0;
};

std::string Join(const std::vector<std::string>& parts, const char* glue) {
  std::string out;
  // The glue depends on what is already joined, not on the position: {"a", "", "b"} gives "a,,b"
  // with a comma, but {"", "a"} gives just "a".
  for (const auto& p : parts) out += (out.empty() ? "" : glue) + p;
  return out;
}

// The log's bytes, kept in memory.
class TextSink : public TInterfacedObject, public ITransportStream {
 public:
  explicit TextSink(std::string& text) : text_(text) {}
  int32_t ORB_STDCALL QueryInterface(const TGUID&, void** out) override {
    *out = nullptr;
    return kE_NOINTERFACE;
  }
  uint32_t ORB_STDCALL AddRef() override { return AddRefObject(); }
  uint32_t ORB_STDCALL Release() override { return ReleaseObject(); }
  int32_t ORB_STDCALL Read(void*, int32_t) override { return 0; }
  int32_t ORB_STDCALL Write(const void* buffer, int32_t count) override {
    // Appends by count, not up to a zero byte, so the text holds exactly the bytes written. The
    // count must not be negative, since the cast would make it huge.
    text_.append(static_cast<const char*>(buffer), size_t(count));
    return count;
  }
  int64_t ORB_STDCALL Seek(int64_t, uint16_t) override { return 0; }
  void ORB_STDCALL SetSize(int64_t) override {}

 private:
  std::string& text_;
};

// The stamp the writer puts on the lines written now.
std::string gStamp;
// Reads the variable at each call, so all lines written within one Written call carry the same
// stamp.
std::string FixedStamp() { return gStamp; }

// A kind other than Command and Failure falls through to "unreadable"; a new RowKind needs its own
// branch here.
const char* KindName(RowKind kind) {
  return kind == RowKind::Command ? "command" : kind == RowKind::Failure ? "failure" : "unreadable";
}

}  // namespace

std::string Written(const std::function<void(const TLogWriter&)>& write, int second, int millisecond,
                    bool testMode) {
  // Declared before the log so that it outlives it: the log's sink holds a reference to this
  // string.
  std::string text;
  gStamp = FormatLogTime({2026, 12, 24, 9, 2, second, millisecond}, ':');
  TLogThread log(256, ComPtr<ITransportStream>(TInterfacedObject::Make<TextSink>(text)), testMode);
  write(TLogWriter(&log, FixedStamp));
  return text;
}

std::string Marker(int second) {
  // The defaults put this at 58:204, just after the 57:203 of Written, so a marker appended to a
  // document carries the later time.
  return Written([](const TLogWriter& log) { log.Sent("", ""); }, second, 204);
}

std::string Document(const Event& e) {
  // Event values go in unescaped, so they must already be valid XML; this also lets changeLog
  // carry whole elements. The nested previous document has its own situation and station, which a
  // reader must not take for the current ones.
  return kDeclaration + "<a Situation=\"" + e.situation +
         "\" DateTime=\"2026-12-22T12:06:02\" name=\"Order edit\" guid=\"{G}\">\r\n"
         "<PrevXML>\n<a Situation=\"11\"><Station code=\"9\" name=\"Previous\"/></a>\n</PrevXML>\r\n"
         "<Station code=\"1\" name=\"" +
         e.station +
         "\"/>\r\n"
         "<Waiter code=\"12\" name=\"" +
         e.person +
         "\"><Role name=\"Cashier\"/></Waiter>\r\n"
         "<Order orderName=\"" +
         e.table + "\" seqNumber=\"1042\" orderSum=\"" + e.sum +
         "\"/>\r\n"
         "<ChangeLog>" +
         e.changeLog + "</ChangeLog>\r\n</a>\r\n";
}

std::string Title(const Event& e) {
  // The Sum is fixed and does not follow e.sum; it matches the default, where 1250 hundredths are
  // 12.50.
  return kDeclaration + "<ScreenCheck Table=\"" + e.table + "\" Situation=\"" + e.situation +
         "\" Sum=\"12.50\" title_dll_version=\"1\"><Sysparams RestCode=\"117\" Time=\"2026-12-22T12:06:02\" "
         "UnitNum=\"1\" UnitName=\"" +
         e.station + "\"><LoginPerson Code=\"12\" Name=\"" + e.person +
         "\" Ptype=\"Cashier\"/></Sysparams></ScreenCheck>\r\n";
}

std::string Record(const Event& e) {
  return kDeclaration + "<Document item_code=\"" + e.situation +
         "\" item_name=\"Order edit\" guid=\"{G}\" "
         "title_dll_version=\"1\"><SysParams><rest_code>117</rest_code>"
         "<unit_code>1</unit_code><transaction_time>2026-12-22T12:06:02</transaction_time><LoginPerson>"
         "<item_code>12</item_code><item_name>" +
         e.person +
         "</item_name></LoginPerson></SysParams><Order>"
         "<item_code>1042</item_code><item_name>" +
         e.table + "</item_name><item_total>" + e.sum + "</item_total></Order></Document>\r\n";
}

std::string Processed(const Event& e) {
  // Either call may run first, because each sets its own stamp; the + alone decides that the
  // document stands before the title and record.
  return Written([&](const TLogWriter& log) { log.Document(Document(e)); }) +
         Written([&](const TLogWriter& log) { log.Sent(Title(e), Record(e)); }, 58, 204);
}

std::vector<ShiftRow> RowsOf(const std::string& log) {
  TextStream stream(log);
  LineReader lines(stream);
  EntryReader entries(lines, "test.log");
  std::vector<ShiftRow> rows;
  ShiftAssembler assembler([&](ShiftRow&& row) { rows.push_back(std::move(row)); });
  LogEntry entry;
  while (entries.Next(entry)) assembler.Add(std::move(entry));
  // Needed after the last entry, so that a row still being assembled when the log ends reaches the
  // vector before it is returned.
  assembler.Finish();
  return rows;
}

std::string Describe(const ShiftRow& row) {
  const EventFacts& f = row.facts;
  std::string station = f.stationCode + (f.stationName.empty() ? "" : " " + f.stationName);
  // The sum is tested for presence, not for its value: a sum of zero is printed, a missing one
  // leaves the field empty.
  return std::string(KindName(row.kind)) + "|" + f.situation + "|" + station + "|" + f.person + "|" +
         f.table + "|" + (f.sum ? FormatMoney(*f.sum) : "") + "|" + Join(row.marks, ",");
}

}  // namespace report_test
