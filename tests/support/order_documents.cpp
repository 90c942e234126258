/*
 * Builds order documents and deliveries as UTF-16 text by plain joining, and reads files back as
 * raw bytes.
 */
#include "order_documents.h"

#include <fstream>
#include <sstream>

#include "platform/codepage.h"

namespace test_support {

std::u16string OrderDocument(std::u16string_view attributes, std::u16string_view body,
                             std::u16string_view prolog, std::u16string_view newline) {
  std::u16string doc(kDeclaration);
  doc += newline;
  // An empty prolog adds no line at all, not a blank one.
  if (!prolog.empty()) {
    doc += prolog;
    doc += newline;
  }
  doc += u"<a ";
  doc += attributes;
  doc += u">";
  doc += newline;
  doc += body;
  doc += newline;
  doc += u"</a>";
  doc += newline;
  return doc;
}

std::u16string Delivery(std::u16string_view payload, std::u16string_view newline) {
  // The payload goes in unescaped, so it must not contain "]]>", which would end the section
  // early.
  return std::u16string(kDeclaration) + std::u16string(newline) +
         u"<TQ3CMD CMD=\"XmlTransport\"><CUST_DISP><![CDATA[" + std::u16string(payload) +
         u"]]></CUST_DISP></TQ3CMD>";
}

std::string ReadText(const std::filesystem::path& path) {
  // Binary mode keeps CR LF as it stands in the file, where text mode on Windows would turn it
  // into LF.
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

std::string Utf8(std::u16string_view text) { return platform::Utf16ToUtf8(text); }

}  // namespace test_support
