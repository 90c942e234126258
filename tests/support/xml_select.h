#pragma once
// Titles, records and commands read as XML by the tests: the text is parsed
// with libxml2 and an XPath expression picks what a test looks at. A text is
// an optional XML declaration, then elements (a title may hold two side by
// side, each then a top-level element: "/CorrectGuests/..."; an empty title
// holds none). A text that is not well-formed, or an expression that does not
// compile, is a test failure and gives "". Whole texts whose bytes are what
// the reader gets are still compared exactly.
#include <string>
#include <string_view>

namespace test_support {

// The nodes the expression selects, in document order, each written back as
// libxml2 writes it in UTF-8: an element with its attributes in their order
// and all its content, an attribute as ` name="value"`. "" when it selects
// none; a test failure when its value is no set of nodes.
std::string XmlSelect(std::string_view xml, std::string_view xpath);

// The expression's value as XPath's string() gives it: the text of the first
// node selected ("" for none), or a string, number or truth value
// ("count(//Dish)" gives "2").
std::string XmlValue(std::string_view xml, std::string_view xpath);

}  // namespace test_support
