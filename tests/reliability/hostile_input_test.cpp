// Hostile input through the module's receiving filter: entity expansions,
// external resources, deep nesting, huge deliveries, broken UTF-16, NULs and
// bytes that are no XML. Each gives a clear error report or a clean drop, the
// host's call returns, memory stays bounded, and nothing outside the
// delivery is read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "hostile_documents.h"
#include "local_listener.h"
#include "platform/codepage.h"
#include "service_fixture.h"
#include "standart/faults32/faults32_control.h"
#include "standart/faults32/record_view.h"

namespace reliability {
namespace {

// A generous bound on the memory one small hostile delivery may cost; an
// expansion that got through would take gigabytes.
constexpr int64_t kSmallInputMiB = 256;

constexpr char kSecret[] = "SECRET-7f3a9c";

enum class Outcome { kReported, kAccepted };

struct HostileCase {
  const char* name;
  // Builds the delivery; the argument is a folder holding "secret.txt" and
  // "secret.dtd", files the module must never read.
  std::function<std::u16string(const std::string& folder)> delivery;
  Outcome outcome;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

std::u16string U16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// A file of the folder by its path, and as a URL ("file:///tmp/x" or
// "file:///C:/Users/x": a drive letter takes a slash of its own).
std::u16string FilePath(const std::string& folder, const char* name) {
  return U16((std::filesystem::path(folder) / name).string());
}
std::u16string FileUrl(const std::string& folder, const char* name) {
  const std::string path = (std::filesystem::path(folder) / name).generic_string();
  return U16("file://" + std::string(path.starts_with('/') ? "" : "/") + path);
}

const std::u16string kStation = u"<Station code=\"1\" name=\"Hall cash 1\"/>";

std::vector<HostileCase> HostileCases() {
  using F = std::string;
  return {
      {"ExponentialEntityInContent",
       [](const F&) {
         return Delivery(OrderDocument(u"11", kStation + u"<t>&e;</t>", ExponentialEntities(u"a", u"e")));
       },
       Outcome::kReported},
      {"ExponentialEntityInAnAttributeTheTitlesRead",
       [](const F&) {
         return Delivery(OrderDocument(u"11", OrderNamed(u"&e;"), ExponentialEntities(u"a", u"e")));
       },
       Outcome::kReported},
      {"ExponentialEntityInSituation",
       [](const F&) { return Delivery(OrderDocument(u"&e;", kStation, ExponentialEntities(u"a", u"e"))); },
       Outcome::kReported},
      {"ExponentialEntityInTheDeliverysCommand",
       [](const F&) {
         return std::u16string(kDeclaration) + u"\r\n" + ExponentialEntities(u"TQ3CMD", u"e") +
                u"<TQ3CMD CMD=\"&e;\"><CUST_DISP>XmlTransport</CUST_DISP></TQ3CMD>";
       },
       Outcome::kReported},
      {"NestingTenThousandDeepInThePayload",
       [](const F&) { return Delivery(OrderDocument(u"11", kStation + Nested(10000))); }, Outcome::kReported},
      {"NestingTenThousandDeepInTheDelivery",
       [](const F&) {
         return std::u16string(kDeclaration) + u"\r\n<TQ3CMD CMD=\"XmlTransport\"><CUST_DISP>x</CUST_DISP>" +
                Nested(10000) + u"</TQ3CMD>";
       },
       Outcome::kReported},
      {"ExternalFileEntity",
       [](const F& folder) {
         return Delivery(
             OrderDocument(u"11", OrderNamed(u"&x;"),
                           u"<!DOCTYPE a [<!ENTITY x SYSTEM \"" + FileUrl(folder, "secret.txt") + u"\">]>"));
       },
       Outcome::kReported},
      {"ExternalParameterEntity",
       [](const F& folder) {
         return Delivery(OrderDocument(
             u"11", kStation,
             u"<!DOCTYPE a [<!ENTITY % p SYSTEM \"" + FilePath(folder, "secret.dtd") + u"\"> %p;]>"));
       },
       Outcome::kReported},
      {"ExternalEntityInTheDelivery",
       [](const F& folder) {
         return std::u16string(kDeclaration) + u"\r\n<!DOCTYPE TQ3CMD [<!ENTITY x SYSTEM \"" +
                FilePath(folder, "secret.txt") +
                u"\">]>\r\n<TQ3CMD CMD=\"XmlTransport\"><CUST_DISP>&x;</CUST_DISP></TQ3CMD>";
       },
       Outcome::kReported},
      // The external subset is never loaded: its entity is unknown to the
      // parser, so the reference reads as nothing and the title stays clean.
      {"ExternalDtdSubsetFile",
       [](const F& folder) {
         return Delivery(OrderDocument(u"11", OrderNamed(u"Table &m;"),
                                       u"<!DOCTYPE a SYSTEM \"" + FileUrl(folder, "secret.dtd") + u"\">"));
       },
       Outcome::kAccepted},
      {"CharacterReferenceToNul",
       [](const F&) { return Delivery(OrderDocument(u"11", OrderNamed(u"x&#0;y"))); }, Outcome::kReported},
      // OnReceiveXml takes a NUL-terminated text: whatever follows a NUL is
      // not part of the delivery.
      {"EmbeddedNulCutsTheDelivery",
       [](const F&) {
         std::u16string d = Delivery(OrderDocument(u"11", kStation));
         d.insert(d.find(u"<a "), 1, u'\0');
         return d;
       },
       Outcome::kReported},
      {"BytesThatAreNoXml",
       [](const F&) {
         std::u16string noise = u"XmlTransport CUST_DISP ";
         for (char16_t c = 1; c < 0x3000; c += 7) noise += c;
         return noise;
       },
       Outcome::kReported},
      {"MarkupBrokenByALoneSurrogate",
       [](const F&) {
         std::u16string d = Delivery(OrderDocument(u"11", kStation));
         d[d.find(u"CUST_DISP>")] = u'\xD800';
         return d;
       },
       Outcome::kReported},
  };
}

class HostileInput : public ServiceFixture, public ::testing::WithParamInterface<HostileCase> {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    faults32_reset();
    std::ofstream(folder_ / "secret.txt") << kSecret;
    std::ofstream(folder_ / "secret.dtd") << "<!ENTITY m \"" << kSecret << "\"><!ELEMENT a ANY>";
  }
};

// Test mode: the whole processing has run when OnReceiveXml returns.
TEST_P(HostileInput, IsReportedOrAcceptedCleanlyWithBoundedMemory) {
  const HostileCase& c = GetParam();
  Start(/*testMode=*/true, /*logLevel=*/256);
  const std::u16string delivery = c.delivery(folder_.string());
  const int64_t before = PeakMemoryMiB();
  EXPECT_EQ(Deliver(delivery), 0);
  EXPECT_LT(PeakMemoryMiB() - before, kSmallInputMiB * kMemoryFactor);

  // What the module saw: the text up to its first NUL.
  const std::string received =
      platform::Utf16ToAnsi(std::u16string_view(delivery).substr(0, delivery.find(u'\0')));
  std::vector<int32_t> codes;
  for (int32_t i = 0; i < faults32_record_count(); ++i)
    codes.push_back(faults32::RecordView(faults32_record(i)).Code());
  if (c.outcome == Outcome::kReported) {
    EXPECT_EQ(codes, std::vector<int32_t>{2433});
    if (!codes.empty()) {
      EXPECT_EQ(faults32::RecordView(faults32_record(0)).ErrorMessage(),
                ("Exception processing XML: " + received).substr(0, 255));
    }
    EXPECT_TRUE(host_.Queries().empty());
    EXPECT_FALSE(Contains(LogText(), "OnReceiveXml: ")) << "a refused delivery is not logged as received";
  } else {
    EXPECT_EQ(codes, std::vector<int32_t>{});
    EXPECT_EQ(Commands().size(), 1u);
  }
  Stop();
  for (const std::string& query : host_.Queries()) EXPECT_FALSE(Contains(query, kSecret));
  EXPECT_FALSE(Contains(LogText(), kSecret)) << "the module read a file it was never given";
}

INSTANTIATE_TEST_SUITE_P(Deliveries, HostileInput, ::testing::ValuesIn(HostileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the network would be reached: an external entity, a DTD and a
// parameter entity, each on a port the test listens on.
TEST_F(ServiceFixture, NoDeliveryMakesTheModuleReachTheNetwork) {
  faults32_reset();
  LocalListener listener;
  ASSERT_TRUE(listener.ok());
  const std::u16string url = U16(listener.Url("/x"));
  Start(/*testMode=*/true);
  for (const std::u16string& prolog :
       {u"<!DOCTYPE a [<!ENTITY x SYSTEM \"" + url + u"\">]>", u"<!DOCTYPE a SYSTEM \"" + url + u"\">",
        u"<!DOCTYPE a [<!ENTITY % p SYSTEM \"" + url + u"\"> %p;]>"}) {
    EXPECT_EQ(Deliver(Delivery(OrderDocument(u"11", OrderNamed(u"&x;"), prolog))), 0);
  }
  EXPECT_FALSE(listener.Contacted());
}

// The titles read attribute values, where libxml2 expands entity references
// only when the value is read, after the parser's own guard has passed: an
// entity of 10,000 characters referenced 3,000 times in a 30 KB payload would
// become a 30 MB order name, expanded on the host's thread in test mode. The
// parse adds up what the references expand to and refuses the document.
TEST_F(ServiceFixture, QuadraticEntityExpansionInAnAttributeIsRefused) {
  faults32_reset();
  Start(/*testMode=*/true);
  const int64_t before = PeakMemoryMiB();
  EXPECT_EQ(Deliver(Delivery(
                OrderDocument(u"11", OrderNamed(References(u"e", 3000)), BigEntity(u"a", u"e", 10000)))),
            0);
  EXPECT_LT(PeakMemoryMiB() - before, 64 * kMemoryFactor);
  ASSERT_EQ(faults32_record_count(), 1);
  EXPECT_EQ(faults32::RecordView(faults32_record(0)).Code(), 2433);
  EXPECT_TRUE(host_.Queries().empty());
}

// A small internal entity is harmless and is read as its text.
TEST_F(ServiceFixture, SmallInternalEntitiesAreReadAsTheirText) {
  faults32_reset();
  Start(/*testMode=*/true);
  EXPECT_EQ(
      Deliver(Delivery(OrderDocument(u"11", OrderNamed(u"Table &t;"), u"<!DOCTYPE a [<!ENTITY t \"5\">]>"))),
      0);
  const std::vector<std::string> commands = Commands(1);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(RecordValue(commands[0], "/Document/Order/item_name"), "Table 5") << commands[0];
  EXPECT_EQ(faults32_record_count(), 0);
}

// Lone surrogates read as U+FFFD: the document is accepted and the title
// carries the replacement character where the broken one stood.
TEST_F(ServiceFixture, InvalidUtf16InAValueBecomesTheReplacementCharacter) {
  faults32_reset();
  Start(/*testMode=*/true);
  for (const std::u16string& name : {std::u16string(u"A\xD800"
                                                    u"B"),
                                     std::u16string(u"A\xDC00"
                                                    u"B"),
                                     std::u16string(u"A\xDC00\xD800"
                                                    u"B")}) {
    host_.Queries();
    EXPECT_EQ(Deliver(Delivery(OrderDocument(u"11", OrderNamed(name)))), 0);
  }
  const std::vector<std::string> commands = Commands(3);
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(RecordValue(commands[0], "/Document/Order/item_name"),
            "A\xEF\xBF\xBD"
            "B");
  EXPECT_EQ(RecordValue(commands[1], "/Document/Order/item_name"),
            "A\xEF\xBF\xBD"
            "B");
  EXPECT_EQ(RecordValue(commands[2], "/Document/Order/item_name"),
            "A\xEF\xBF\xBD\xEF\xBF\xBD"
            "B");
  EXPECT_EQ(faults32_record_count(), 0);
}

// A document with a DOCTYPE is accepted and becomes the previous document;
// attached inside PrevXML it would make the next text ill-formed. The next
// document is reported once and processed on its own, the one after it
// carries its predecessor again: nothing fails for ever.
TEST_F(ServiceFixture, ADocumentWithADoctypeDoesNotBlockTheOnesAfterIt) {
  faults32_reset();
  Start(/*testMode=*/false, /*logLevel=*/2);
  EXPECT_EQ(
      Deliver(Delivery(OrderDocument(u"11", OrderNamed(u"Table &t;"), u"<!DOCTYPE a [<!ENTITY t \"5\">]>"))),
      0);
  EXPECT_EQ(Deliver(Delivery(OrderDocument(u"11", OrderNamed(u"second")))), 0);
  EXPECT_EQ(Deliver(Delivery(OrderDocument(u"11", OrderNamed(u"third")))), 0);
  const std::vector<std::string> commands = Commands(3);
  Stop();
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(RecordValue(commands[0], "/Document/Order/item_name"), "Table 5");
  EXPECT_EQ(RecordValue(commands[1], "/Document/Order/item_name"), "second");
  EXPECT_EQ(RecordValue(commands[2], "/Document/Order/item_name"), "third");
  ASSERT_EQ(faults32_record_count(), 1);
  EXPECT_EQ(faults32::RecordView(faults32_record(0)).Code(), 101);
  const std::string log = LogText();
  // The parse of the delivery turned the payload's line ends into LF.
  EXPECT_TRUE(Contains(log, "<PrevXML>\n<a Situation=\"11\"")) << "the third document carries the second";
  EXPECT_FALSE(Contains(log, "<PrevXML>\n<!DOCTYPE")) << "the second document went on alone";
}

struct BigCase {
  const char* name;
  std::function<std::u16string()> delivery;
  Outcome outcome;
};

void PrintTo(const BigCase& c, std::ostream* os) { *os << c.name; }

constexpr size_t k50MB = 50u << 20;

// The station, then item lines up to about `chars` characters.
std::u16string ManyItems(size_t chars) {
  const std::u16string line = u"<Item code=\"1\" name=\"Borscht\" quantity=\"1000\"/>\r\n";
  std::u16string body = kStation + u"\r\n";
  body.reserve(chars + line.size());
  while (body.size() + line.size() < chars) body += line;
  return body;
}

std::vector<BigCase> BigCases() {
  return {
      // One text node past libxml2's limit of 10,000,000 bytes.
      {"OneHugeText",
       [] {
         return Delivery(OrderDocument(u"11", kStation + u"<t>" + std::u16string(k50MB / 2, u'x') + u"</t>"));
       },
       Outcome::kReported},
      // The payload travels as one CDATA section, a single text node too.
      {"ManyElements", [] { return Delivery(OrderDocument(u"11", ManyItems(k50MB / 2))); },
       Outcome::kReported},
      // Below the limit: a large document is still processed.
      {"NineMegabytesOfElements", [] { return Delivery(OrderDocument(u"11", ManyItems(9u << 20))); },
       Outcome::kAccepted},
      {"HugeBytesThatAreNoXml", [] { return u"XmlTransport CUST_DISP <" + std::u16string(k50MB / 2, u'<'); },
       Outcome::kReported},
  };
}

class BigDelivery : public ServiceFixture, public ::testing::WithParamInterface<BigCase> {};

// Up to 50 MB of UTF-16: the call returns, the memory it costs stays within a small
// multiple of the delivery, and the report carries only the head of the text.
TEST_P(BigDelivery, IsHandledWithinAFewTimesItsSize) {
  const BigCase& c = GetParam();
  faults32_reset();
  Start(/*testMode=*/true, /*logLevel=*/0);
  const std::u16string delivery = c.delivery();
  const int64_t before = PeakMemoryMiB();
  EXPECT_EQ(Deliver(delivery), 0);
  EXPECT_LT(PeakMemoryMiB() - before, 1024 * kMemoryFactor);
  if (c.outcome == Outcome::kReported) {
    ASSERT_EQ(faults32_record_count(), 1);
    const faults32::RecordView record(faults32_record(0));
    EXPECT_EQ(record.Code(), 2433);
    EXPECT_EQ(record.ErrorMessage(),
              ("Exception processing XML: " + platform::Utf16ToAnsi(delivery.substr(0, 255))).substr(0, 255));
    EXPECT_TRUE(host_.Queries().empty());
  } else {
    EXPECT_EQ(faults32_record_count(), 0);
    EXPECT_EQ(Commands().size(), 1u);
  }
  const std::string log = LogText();
  EXPECT_LT(log.size(), 4096u) << "level 0 logs the failure's head, never the whole delivery";
}

INSTANTIATE_TEST_SUITE_P(FiftyMegabytes, BigDelivery, ::testing::ValuesIn(BigCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace reliability
