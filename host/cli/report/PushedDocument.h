#pragma once
// An XML document read from the log a line at a time: the log gives no
// length for its texts, so the parser itself tells where one ends (its root
// element closes) and whether it is well-formed. Nothing is loaded from
// outside and no entity is substituted. The previous document a processed
// document carries (PrevXML, a child of the root) is checked but kept out
// of the tree: the report reads nothing of it, and it is as large as the
// document itself.
#include <string>
#include <string_view>

#include "title/xml/XmlPtr.h"

namespace tq3host::report {

class PushedDocument {
 public:
  // `keepTree` false: the text is only checked and its end found (a text
  // the log holds twice), and Finish gives a document without its elements.
  explicit PushedDocument(bool keepTree = true);
  // Frees the tree of a text never finished.
  ~PushedDocument();
  PushedDocument(const PushedDocument&) = delete;
  PushedDocument& operator=(const PushedDocument&) = delete;

  // False once the text so far is not well-formed.
  bool Feed(std::string_view text);
  bool RootClosed() const { return state_.closed; }
  // The tree, or null when the text is not well-formed or has no root.
  xml::DocPtr Finish();
  // What the parser found wrong, with the line within the text.
  std::string Error() const;
  // Whether the text fed so far holds bytes that are not UTF-8.
  bool NotUtf8() const { return notUtf8_; }

  // Kept up to date by the parser's callbacks, which reach it through the
  // parser context.
  struct State {
    bool keepTree = true;
    int depth = 0;
    bool closed = false;  // the root element has ended
    int skipFrom = 0;     // the depth of the element being kept out of the tree, 0 for none
  };

 private:
  void CheckUtf8(std::string_view text);

  State state_;
  xml::ParserCtxtPtr ctxt_;
  bool notUtf8_ = false;
  int continuations_ = 0;  // bytes still owed by a character begun in an earlier piece
};

}  // namespace tq3host::report
