#pragma once
// What the build checks of the stylesheet resources before it embeds them
// into the module, and the two forms that embed them: a C++ table, or for
// Windows a resource script that makes each file an RCDATA resource.
//
// Resources are refused when a name is not made of ASCII letters, digits and
// "_", when two names differ only in case, when a resource is not well-formed
// XML (COMMON, a block of top-level declarations, is checked inside an
// xsl:stylesheet element), when a stylesheet holds a "%" other than its one
// "%s" or a doubled "%%", or when a stylesheet completed with COMMON is not
// well-formed.
#include <string>
#include <vector>

namespace resources {

struct Resource {
  std::string name;
  std::string path;
  std::string bytes;
};

// The resource of the file at path: named after the file name without its
// extension.
Resource NamedAfterFile(const std::string& path, std::string bytes);

// Why the module could not use the resources, one text per fault, each
// starting with the file's path; empty when they are usable. Uses libxml2 on
// the calling thread and leaves its error handler as it found it.
std::vector<std::string> CheckResources(const std::vector<Resource>& resources);

// A C++ source that defines the module's resource table with every resource.
std::string TableSource(const std::vector<Resource>& resources);
// A resource script naming each resource's file, which the resource compiler
// reads by the path it was checked at.
std::string ResourceScript(const std::vector<Resource>& resources);

}  // namespace resources
