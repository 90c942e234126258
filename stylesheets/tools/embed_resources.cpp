// Build tool: checks the stylesheet resources and writes what embeds them
// into the module, chosen by the output's extension: a C++ table (.cpp) or a
// resource script (.rc). See resource_check.h for the checks.
//
//   embed_resources OUTPUT.cpp|OUTPUT.rc FILE...
//
// Each FILE becomes a resource named after its file name without extension.
// When a check fails the tool names every fault and writes nothing.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "stylesheets/tools/resource_check.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: embed_resources OUTPUT.cpp|OUTPUT.rc FILE...\n";
    return 2;
  }
  std::vector<resources::Resource> list;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::cerr << argv[i] << ": cannot read\n";
      return 1;
    }
    list.push_back(resources::NamedAfterFile(argv[i], std::string(std::istreambuf_iterator<char>(in), {})));
  }
  const std::vector<std::string> faults = resources::CheckResources(list);
  for (const std::string& fault : faults) std::cerr << fault << "\n";
  if (!faults.empty()) return 1;

  const std::string output = argv[1];
  const bool script = std::filesystem::path(output).extension() == ".rc";
  const std::string source = script ? resources::ResourceScript(list) : resources::TableSource(list);
  std::ofstream out(output + ".tmp", std::ios::binary | std::ios::trunc);
  out << source;
  out.close();
  if (!out) {
    std::cerr << output << ": cannot write\n";
    return 1;
  }
  std::filesystem::rename(output + ".tmp", output);
  return 0;
}
