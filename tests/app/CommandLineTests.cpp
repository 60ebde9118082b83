#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

std::optional<std::string> ParseArgs(std::vector<std::string> args, CommandLine& out) {
  args.insert(args.begin(), "pumped");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return CommandLine::Parse(static_cast<int>(argv.size()), argv.data(), out);
}

TEST(CommandLine, PlayIsTheDefaultAndOptionsGoAnywhere) {
  CommandLine cl;
  ASSERT_FALSE(ParseArgs({"--data-dir", "/tmp/x", "--seed", "42", "--frames", "10"}, cl));
  EXPECT_EQ(cl.command, "play");
  EXPECT_EQ(cl.dataDir, "/tmp/x");
  EXPECT_EQ(cl.seed, 42u);
  EXPECT_EQ(cl.frames, 10);

  CommandLine save;
  ASSERT_FALSE(ParseArgs({"save", "dump", "--data-dir", "d"}, save));
  EXPECT_EQ(save.command, "save");
  EXPECT_EQ(save.args, (std::vector<std::string>{"dump"}));
}

TEST(CommandLine, MistakesAreNamed) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--seed"}, "--seed needs"},
      {{"--seed", "abc"}, "--seed needs"},
      {{"--frames", "-1"}, "--frames needs"},
      {{"--data-dir"}, "--data-dir needs"},
      {{"--minutes", "0"}, "--minutes needs"},
      {{"--bogus"}, "Unknown option --bogus"},
  };
  for (auto& c : cases) {
    CommandLine cl;
    auto error = ParseArgs(c.args, cl);
    ASSERT_TRUE(error) << c.args[0];
    EXPECT_NE(error->find(c.message), std::string::npos) << *error;
  }
}

}  // namespace
