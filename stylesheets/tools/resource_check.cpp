#include "stylesheets/tools/resource_check.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>

namespace resources {

namespace {

// The first error of one parse, reported to libxml2's structured handler of
// this thread while the capture lives; the handler before it comes back after.
class FirstError {
 public:
  FirstError() : previous_(xmlStructuredError), previousContext_(xmlStructuredErrorContext) {
    xmlSetStructuredErrorFunc(this, &FirstError::Collect);
  }
  ~FirstError() { xmlSetStructuredErrorFunc(previousContext_, previous_); }
  FirstError(const FirstError&) = delete;
  FirstError& operator=(const FirstError&) = delete;

  const std::string& text() const { return text_; }

 private:
  static void Collect(void* self, xmlErrorPtr error) {
    std::string& text = static_cast<FirstError*>(self)->text_;
    if (error == nullptr || error->level < XML_ERR_ERROR || !text.empty()) return;
    text = "line " + std::to_string(error->line) + ": " + (error->message ? error->message : "");
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  }

  xmlStructuredErrorFunc previous_;
  void* previousContext_;
  std::string text_;
};

// Empty when `text` is well-formed, else the parser's first error.
std::string WellFormedError(const std::string& text) {
  FirstError error;
  xmlDocPtr doc =
      xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET);
  if (doc != nullptr) {
    xmlFreeDoc(doc);
    return {};
  }
  return error.text().empty() ? std::string("not well-formed") : error.text();
}

bool IsCommon(const Resource& r) {
  std::string upper = r.name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper == "COMMON";
}

// The text with "%s" replaced by `arg` and "%%" by "%"; nullopt for any other
// directive or a second "%s".
std::optional<std::string> Complete(const std::string& text, const std::string& arg) {
  std::string out;
  bool used = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 1 >= text.size()) return std::nullopt;
    const char d = text[++i];
    if (d == '%') {
      out += '%';
    } else if (d == 's' && !used) {
      out += arg;
      used = true;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

void WriteLiteral(std::ostream& out, const std::string& bytes) {
  out << "    \"";
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '\n') {
      out << "\\n\"\n    \"";
    } else if (c == '"' || c == '\\') {
      out << '\\' << c;
    } else if (c >= 0x20 && c < 0x7F) {
      out << c;
    } else {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\%03o", c);
      out << esc;
    }
  }
  out << "\"";
}

}  // namespace

Resource NamedAfterFile(const std::string& path, std::string bytes) {
  return Resource{std::filesystem::path(path).stem().string(), path, std::move(bytes)};
}

std::vector<std::string> CheckResources(const std::vector<Resource>& resources) {
  std::vector<std::string> faults;
  const Resource* common = nullptr;
  for (size_t i = 0; i < resources.size(); ++i) {
    const Resource& r = resources[i];
    const bool plainName = !r.name.empty() && std::all_of(r.name.begin(), r.name.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
    if (!plainName) faults.push_back(r.path + ": a resource name is made of ASCII letters, digits and \"_\"");
    for (size_t j = 0; j < i; ++j) {
      if (xmlStrcasecmp(BAD_CAST resources[j].name.c_str(), BAD_CAST r.name.c_str()) == 0)
        faults.push_back(r.path + ": resource name " + r.name + " repeats " + resources[j].name);
    }
    if (IsCommon(r)) common = &r;
  }
  for (const Resource& r : resources) {
    if (&r == common) {
      const std::string wrapped =
          "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">" + r.bytes +
          "</xsl:stylesheet>";
      if (std::string e = WellFormedError(wrapped); !e.empty())
        faults.push_back(r.path + ": not well-formed inside xsl:stylesheet: " + e);
      continue;
    }
    if (std::string e = WellFormedError(r.bytes); !e.empty()) {
      faults.push_back(r.path + ": not well-formed: " + e);
      continue;
    }
    const std::optional<std::string> completed = Complete(r.bytes, common ? common->bytes : std::string());
    if (!completed) {
      faults.push_back(r.path + ": a \"%\" other than one \"%s\" or a doubled \"%%\"");
    } else if (common != nullptr) {
      if (std::string e = WellFormedError(*completed); !e.empty())
        faults.push_back(r.path + ": not well-formed once completed with " + common->name + ": " + e);
    }
  }
  return faults;
}

std::string TableSource(const std::vector<Resource>& resources) {
  std::ostringstream out;
  out << "// Generated by stylesheets/tools/embed_resources.cpp. Do not edit.\n"
         "#include <array>\n\n#include \"platform/resources.h\"\n\nnamespace {\n\n";
  for (size_t i = 0; i < resources.size(); ++i) {
    out << "// " << resources[i].name << "\nconstexpr char kBytes" << i << "[] =\n";
    WriteLiteral(out, resources[i].bytes);
    out << ";\n\n";
  }
  out << "constexpr std::array<platform::ResourceEntry, " << resources.size() << "> kTable{{\n";
  for (size_t i = 0; i < resources.size(); ++i) {
    out << "    {\"" << resources[i].name << "\", std::string_view(kBytes" << i << ", sizeof kBytes" << i
        << " - 1)},\n";
  }
  out << "}};\n\n}  // namespace\n\nnamespace platform {\n\n"
         "std::span<const ResourceEntry> EmbeddedResources() { return kTable; }\n\n"
         "std::optional<std::string_view> ModuleResource(std::string_view name) {\n"
         "  return FindResourceIn(kTable, name);\n}\n\n}  // namespace platform\n";
  return out.str();
}

std::string ResourceScript(const std::vector<Resource>& resources) {
  std::ostringstream out;
  out << "// Generated by stylesheets/tools/embed_resources.cpp. Do not edit.\n";
  for (const Resource& r : resources) {
    out << r.name << " RCDATA \"";
    for (char c : r.path) {
      if (c == '"' || c == '\\') out << '\\';
      out << c;
    }
    out << "\"\n";
  }
  return out.str();
}

}  // namespace resources
