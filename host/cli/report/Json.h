#pragma once
// JSON for the data blocks of the report page. Text is checked as UTF-8
// (what is not becomes U+FFFD) and '<', '>' and '&' are written as \u
// escapes, so no text from the log can end the block it stands in or be read
// as markup.
#include <string>
#include <string_view>
#include <vector>

namespace tq3host::report {

// Markup::Escaped writes '<', '>' and '&' as \u escapes, for JSON that
// stands in the page; Markup::Kept leaves them, for JSON that reaches the
// page only compressed.
enum class Markup { Escaped, Kept };

void AppendJsonString(std::string& out, std::string_view text, Markup markup = Markup::Escaped);
void AppendJsonStrings(std::string& out, const std::vector<std::string>& texts);

// A JSON array of a fixed number of elements set in any order by position;
// an element not set is null.
class JsonRecord {
 public:
  explicit JsonRecord(size_t size, Markup markup = Markup::Escaped)
      : values_(size, "null"), markup_(markup) {}
  template <typename Field>
  void Text(Field f, std::string_view text) {
    std::string& v = At(f);
    v.clear();
    AppendJsonString(v, text, markup_);
  }
  template <typename Field>
  void Texts(Field f, const std::vector<std::string>& texts) {
    std::string& v = At(f);
    v.clear();
    AppendJsonStrings(v, texts);
  }
  template <typename Field>
  void Number(Field f, long long value) {
    At(f) = std::to_string(value);
  }
  template <typename Field>
  void Raw(Field f, std::string json) {
    At(f) = std::move(json);
  }
  void AppendTo(std::string& out) const;

 private:
  template <typename Field>
  std::string& At(Field f) {
    return values_.at(static_cast<size_t>(f));
  }
  std::vector<std::string> values_;
  Markup markup_;
};

}  // namespace tq3host::report
