#pragma once
// Shows a title command the way an integrator reads it: the situation title
// indented, the back-office record in one line.
#include <string>

namespace tq3host {

struct TitleCommand {
  std::string title;   // the situation title text, "" when none
  std::string record;  // the back-office record text
};

// Throws std::runtime_error when the query holds no title command.
TitleCommand ParseTitleQuery(const std::string& query);

// The title's element tree indented, or "(no title)".
std::string ReadableTitle(const std::string& title);
// The record's root element with its attributes and its size.
std::string RecordSummary(const std::string& record);

}  // namespace tq3host
