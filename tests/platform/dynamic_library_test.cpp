// Libraries loaded at run time: the module's own file, one that is missing.
#include "platform/dynamic_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/module.h"

namespace {

TEST(DynamicLibrary, AMissingLibraryGivesModuleNotFound) {
  const platform::DynamicLibrary missing =
      platform::DynamicLibrary::Load(platform::LibraryFileName("orbvidt_none"));
  EXPECT_FALSE(missing);
  // 126 is the Windows code ERROR_MOD_NOT_FOUND.
  EXPECT_EQ(missing.Error(), 126);
  EXPECT_FALSE(missing.Message().empty());
  // Asking a library that was not loaded for a symbol gives null, so callers may look up first and
  // check afterwards.
  EXPECT_EQ(missing.Symbol("INITDLL"), nullptr);
}

TEST(DynamicLibrary, TheBuiltModuleIsLoadedByPathAndGivesItsExports) {
  // The path comes from the environment, so a run without a built module skips this test instead
  // of failing.
  const char* path = std::getenv("ORBVIDT_MODULE");
  if (path == nullptr) GTEST_SKIP() << "no built module named";
  platform::DynamicLibrary module = platform::DynamicLibrary::Load(path);
  ASSERT_TRUE(module) << module.Message();
  EXPECT_TRUE(platform::IsLibraryLoaded(path));
  EXPECT_NE(module.Symbol("GetTQ3ServerInterface"), nullptr);
  EXPECT_EQ(module.Symbol("NoSuchExport"), nullptr);
  platform::DynamicLibrary moved = std::move(module);
  // The move leaves the source empty, so the handle has a single owner.
  EXPECT_FALSE(module);
  EXPECT_TRUE(moved);
}

TEST(Module, TheProgramKnowsItsOwnFile) {
  const std::string path = platform::ModulePath();
  const std::string name = platform::ModuleFileName();
  // An empty name would match the tail of whatever path there is, so it is ruled out first.
  ASSERT_FALSE(name.empty());
  EXPECT_EQ(path.substr(path.size() - name.size()), name);
  EXPECT_NE(name.find("platform_tests"), std::string::npos) << name;
}

}  // namespace
