/*
 * Turns the UTF-8 names of a file system's listing into UTF-16 paths that keep the mask's folder
 * part.
 */
#include "common.lib/fileutls.h"

#include "platform/codepage.h"
#include "standart/stdtypes/Exception.h"

int32_t FindFiles(platform::FileSystem& fs, const std::u16string& Mask, std::vector<std::u16string>* List) {
  if (!List) throw EAssertionFailed("FindFiles needs a list (common.lib\\fileutls)");
  List->clear();
  const std::string mask = platform::Utf16ToUtf8(Mask);
  // The folder part with its separator, whichever separator the system took.
  const std::u16string folder =
      platform::Utf8ToUtf16(mask.substr(0, mask.size() - platform::NameOf(mask).size()));
  for (const platform::DirEntry& e : fs.List(mask)) List->push_back(folder + platform::Utf8ToUtf16(e.name));
  return static_cast<int32_t>(List->size());
}

int32_t FindFiles(const std::u16string& Mask, std::vector<std::u16string>* List) {
  return FindFiles(*platform::DefaultFileSystem(), Mask, List);
}
