#include "host/cli/report/LogEntries.h"

#include <cctype>
#include <memory>

#include "host/cli/report/PushedDocument.h"
#include "logging/LogVocabulary.h"
#include "standart/stdtypes/XmlDeclaration.h"

namespace tq3host::report {

namespace {

constexpr size_t kMaxShownBytes = 4096;

// A line at which a message of the module surely begins.
bool StartsMessage(const LogLine& line) { return line.lineStart && BeginsLogMessage(line.text); }

bool Printing(const std::string& text) {
  const std::optional<TLogLine> read = ReadLogLine(text);
  return read && read->kind == LogLineKind::Printing;
}

// A second top-level element of the same title: the module writes every
// element of a title on a line of its own, after the first one. The
// processed document's root ("<a") always begins a text of its own.
bool ContinuesTitle(const LogLine& line) {
  const std::string& t = line.text;
  if (!line.lineStart || t.size() < 2 || t[0] != '<' || Printing(t)) return false;
  const unsigned char c = static_cast<unsigned char>(t[1]);
  if (!(std::isalpha(c) || c == '_' || c == ':' || c >= 0x80)) return false;
  return !(t[1] == 'a' && (t.size() == 2 || t[2] == ' ' || t[2] == '>' || t[2] == '/' || t[2] == '\t'));
}

// UTF-16 units of UTF-8 text: four-byte sequences take two.
size_t Utf16Units(const std::string& text, size_t from = 0) {
  size_t units = 0;
  for (size_t i = from; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) != 0x80) units += c >= 0xF0 ? 2 : 1;
  }
  return units;
}

// The byte at which `units` UTF-16 units of `text` end.
size_t ByteAfterUnits(const std::string& text, size_t units) {
  size_t i = 0;
  while (i < text.size() && units > 0) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t take = c >= 0xF0 ? 2 : 1;
    if (take > units) break;
    units -= take;
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

void AppendShown(std::string& shown, std::string_view text) {
  if (shown.size() >= kMaxShownBytes) return;
  shown.append(text.substr(0, kMaxShownBytes - shown.size()));
  if (shown.size() >= kMaxShownBytes) shown += " [...]";
}

bool Blank(std::string_view text) { return text.find_first_not_of(" \t\r") == std::string_view::npos; }

}  // namespace

bool EntryReader::Next(LogEntry& entry) {
  LogLine line;
  // A blank line carries nothing to show.
  do {
    if (!lines_.Next(line)) return false;
  } while (line.lineStart && line.lineEnd && Blank(line.text));
  entry = LogEntry{};
  entry.place = {part_, line.number};
  if (!line.lineStart) {
    ReadUnreadable(line, Unreadable::LineTooLong, "the rest of a line too long to read", entry);
    return true;
  }
  const std::optional<TLogLine> read = ReadLogLine(line.text);
  // The stamp is read once: a line of the module's brings its time along.
  const bool stamped = read ? !read->time.empty() : ReadLogStamp(line.text, entry.logTime);
  if (stamped && !read) {
    ReadUnreadable(line, Unreadable::UnknownStamped, "a time-stamped line the module does not write", entry);
    return true;
  }
  if (!read) {
    ReadUnreadable(line, Unreadable::UnknownLine, "not a line the module writes", entry);
    return true;
  }
  // Every kind goes to the report as the vocabulary read it.
  entry.kind = read->kind;
  entry.logTime = read->time;
  entry.code = read->code;
  entry.situation = read->situation;
  switch (read->kind) {
    case LogLineKind::Received:
      ReadXml(std::move(line), read->text, false, entry);
      break;
    case LogLineKind::Failure:
      ReadText(line, read->text, true, entry);
      entry.text.insert(0, line.text, read->message, read->text - read->message);
      break;
    case LogLineKind::ReportFailed:
    case LogLineKind::ReceiveFailed:
    case LogLineKind::HostCallDropped:
    case LogLineKind::TransformFailed:
      ReadText(line, read->message, false, entry);
      break;
    case LogLineKind::Xml:
      ReadXml(std::move(line), 0, true, entry);
      break;
    case LogLineKind::Sent:
    case LogLineKind::Printing:
      break;
    case LogLineKind::Start:
    case LogLineKind::PreviousInRoot:
    case LogLineKind::DestroyBegin:
    case LogLineKind::DestroyUnsent:
    case LogLineKind::DestroyEnd:
    case LogLineKind::LogDaysRefused:
      entry.text = line.text.substr(read->message);
      break;
  }
  return true;
}

void EntryReader::ReadXml(LogLine line, size_t offset, bool keepDocs, LogEntry& entry) {
  // The lines of the element so far: shown, and read again from the first
  // message among them, when the text turns out not to be XML.
  std::vector<LogLine> kept;
  uint64_t bytes = 0;
  const bool mayContinue = keepDocs && line.text == xml::kUtf8Declaration;
  // A received document is logged again as processed: its first copy only
  // has to end.
  auto document = std::make_unique<PushedDocument>(keepDocs);
  std::string_view text = std::string_view(line.text).substr(offset);
  auto fail = [&](Unreadable why, std::string reason) {
    if (entry.docs.empty()) {
      FailXml(kept, why, std::move(reason), entry);
    } else {
      // A line taken for a further element of a title that is none: the
      // title stands, the line is read again on its own.
      lines_.PushBack(std::move(kept));
    }
  };
  for (;;) {
    bytes += line.text.size() + 1;
    if (bytes > kMaxXmlBytes) {
      kept.push_back(std::move(line));
      fail(Unreadable::XmlTooLong, "an XML text longer than " + std::to_string(kMaxXmlBytes >> 20) + " MiB");
      return;
    }
    bool closed = false;
    std::string remainder;
    bool fed = true;
    if (line.lineEnd) {
      // The root may close before the end of the line when the next message
      // follows on the same line: the text up to the line's last '>' is fed
      // first, and the rest only while the root is open.
      const size_t close = text.rfind('>');
      const std::string_view head =
          close == std::string_view::npos ? std::string_view() : text.substr(0, close + 1);
      fed = document->Feed(head);
      if (fed && document->RootClosed()) {
        closed = true;
        remainder = std::string(text.substr(head.size()));
      } else if (fed) {
        fed = document->Feed(text.substr(head.size())) && document->Feed("\n");
      }
    } else {
      fed = document->Feed(text);
    }
    const uint64_t number = line.number;
    kept.push_back(std::move(line));
    if (!fed) {
      fail(document->NotUtf8() ? Unreadable::NotUtf8 : Unreadable::NotWellFormed, document->Error());
      return;
    }
    if (!closed) {
      if (!lines_.Next(line)) {
        fail(Unreadable::LogEnds, "the log ends inside this XML text");
        return;
      }
      text = line.text;
      continue;
    }
    xml::DocPtr doc = document->Finish();
    if (!doc) {
      fail(document->NotUtf8() ? Unreadable::NotUtf8 : Unreadable::NotWellFormed, document->Error());
      return;
    }
    xmlNode* root = xmlDocGetRootElement(doc.get());
    const bool orderDocument = root && xmlStrcmp(root->name, BAD_CAST "a") == 0;
    if (keepDocs) entry.docs.push_back(std::move(doc));
    if (!Blank(remainder)) {
      lines_.PushBack({LogLine{remainder, number, true, true, false}});
      return;
    }
    LogLine next;
    if (!mayContinue || orderDocument || !lines_.Next(next)) return;
    if (!ContinuesTitle(next)) {
      lines_.PushBack({std::move(next)});
      return;
    }
    document = std::make_unique<PushedDocument>();
    kept.clear();
    bytes = 0;
    line = std::move(next);
    text = line.text;
  }
}

void EntryReader::FailXml(std::vector<LogLine>& kept, Unreadable why, std::string reason, LogEntry& entry) {
  entry.kind.reset();
  entry.unreadable = why;
  entry.reason = std::move(reason);
  size_t again = 1;
  while (again < kept.size() && !StartsMessage(kept[again])) ++again;
  entry.text.clear();
  for (size_t i = 0; i < again; ++i) {
    if (i > 0 && kept[i].lineStart) AppendShown(entry.text, "\n");
    AppendShown(entry.text, kept[i].text);
  }
  if (again < kept.size()) {
    lines_.PushBack(
        std::vector<LogLine>(std::make_move_iterator(kept.begin() + static_cast<std::ptrdiff_t>(again)),
                             std::make_move_iterator(kept.end())));
    return;
  }
  // The rest of the broken text goes with it, up to the next message.
  LogLine next;
  while (lines_.Next(next)) {
    if (StartsMessage(next)) {
      lines_.PushBack({std::move(next)});
      return;
    }
    if (next.lineStart) AppendShown(entry.text, "\n");
    AppendShown(entry.text, next.text);
  }
}

void EntryReader::ReadText(const LogLine& first, size_t offset, bool limited, LogEntry& entry) {
  // A failure's text is cut to a fixed length, so it ends there even within
  // a line (the next message then follows on the same line); other messages
  // end with their line unless the next line continues them.
  entry.text.clear();
  size_t units = 0;
  bool crlf = first.crlf;  // how the last line taken ended
  auto take = [&](std::string piece, uint64_t number) {
    if (limited && units + Utf16Units(piece) > kFailureTextUnits) {
      const size_t cut = ByteAfterUnits(piece, kFailureTextUnits - units);
      if (!Blank(piece.substr(cut))) lines_.PushBack({LogLine{piece.substr(cut), number, true, true, false}});
      piece.resize(cut);
    }
    units += Utf16Units(piece);
    AppendShown(entry.text, piece);
    return !limited || units < kFailureTextUnits;
  };
  if (!take(first.text.substr(offset), first.number)) return;
  LogLine next;
  while (lines_.Next(next)) {
    if (!next.lineStart) {
      crlf = next.crlf;
      if (!take(next.text, next.number)) return;
      continue;
    }
    const size_t breakUnits = crlf ? 2 : 1;
    const bool room = !limited || units + breakUnits < kFailureTextUnits;
    if (!room || StartsMessage(next) || (!limited && !next.text.empty() && next.text[0] == '<')) {
      lines_.PushBack({std::move(next)});
      return;
    }
    units += breakUnits;
    AppendShown(entry.text, "\n");
    crlf = next.crlf;
    if (!take(next.text, next.number)) return;
  }
}

void EntryReader::ReadUnreadable(const LogLine& first, Unreadable why, std::string reason, LogEntry& entry) {
  entry.kind.reset();
  entry.unreadable = why;
  entry.reason = std::move(reason);
  entry.text.clear();
  AppendShown(entry.text, first.text);
  LogLine next;
  while (lines_.Next(next)) {
    if (next.lineStart && (StartsMessage(next) || (!next.text.empty() && next.text[0] == '<'))) {
      lines_.PushBack({std::move(next)});
      return;
    }
    if (next.lineStart) AppendShown(entry.text, "\n");
    AppendShown(entry.text, next.text);
  }
}

}  // namespace tq3host::report
