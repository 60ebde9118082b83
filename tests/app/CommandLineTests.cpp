/*
 * Checks how a list of arguments becomes a CommandLine, and what is said when it cannot. The tests
 * go through ParseArgs, which hands Parse an argument array and passes on its result: nothing on
 * success, otherwise the error text. Two tables carry most of the cases, one of lines that must be
 * accepted and one of lines that must fail with a given message, so a new option usually needs a
 * row in each.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

// Puts a program name in front, as main would receive it, and only then collects the pointers,
// since inserting afterwards could move the strings. The list is taken by value because Parse
// wants writable characters. The array has no closing null pointer, so its length comes from the
// count alone.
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

  // A new object, so that no value of the first parse can show up in this one.
  CommandLine save;
  ASSERT_FALSE(ParseArgs({"save", "dump", "--data-dir", "d"}, save));
  EXPECT_EQ(save.command, "save");
  EXPECT_EQ(save.args, (std::vector<std::string>{"dump"}));
}

TEST(CommandLine, EachCommandTakesItsOwnOptions) {
  // Edge values that must pass: port 0, a negative number after --set, and a range of seeds.
  // --wait is accepted here because --slurm stands in the same row; the table of mistakes has it
  // alone.
  const std::vector<std::vector<std::string>> good = {
      {"play", "--headless", "--frames", "3", "--publisher-backend", "http://127.0.0.1:8421/", "--seed", "2"},
      {"--publisher-backend", "https://backend.example:443/base"},
      {"sim", "--minutes", "2", "--json", "--set", "A=-1", "--level", "gym.json"},
      {"sweep", "--seeds", "1-3", "--slurm", "out", "--wait", "--jobs", "2"},
      {"backend", "--port", "0", "--fault", "delay=5"},
      {"save", "dump", "--data-dir", "d"},
      {"sim", "--help", "--port", "1"},  // help is given whatever else is asked
  };
  for (const auto& args : good) {
    CommandLine cl;
    auto error = ParseArgs(args, cl);
    EXPECT_FALSE(error) << args[0] << ": " << error.value_or("");
  }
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
      // An option the command does not take is named, not ignored.
      {{"save", "dump", "--minutes", "5"}, "Option --minutes is not one that save takes"},
      {{"sim", "--headless"}, "Option --headless is not one that sim takes"},
      {{"wavinfo", "a.wav", "--json"}, "Option --json is not one that wavinfo takes"},
      {{"--port", "80"}, "Option --port is not one that play takes"},
      {{"backend", "--wait"}, "Option --wait is not one that backend takes"},
      // An option where a value belongs leaves the first one without it.
      {{"--data-dir", "--json"}, "Option --data-dir needs a folder, not the option --json"},
      {{"sim", "--level", "--json"}, "Option --level needs a file, not the option --json"},
      {{"sweep", "--compare", "a.json", "--json"}, "Option --compare needs two files"},
      {{"sweep", "--wait"}, "Option --wait works only with --slurm DIR"},
      {{"--publisher-backend", "not a url"}, "Option --publisher-backend needs a URL"},
      {{"--publisher-backend", "ftp://host"}, "Option --publisher-backend needs a URL"},
      {{"--publisher-backend", "http://"}, "Option --publisher-backend needs a URL"},
      {{"--publisher-backend", "http://host name"}, "Option --publisher-backend needs a URL"},
  };
  // The message need only contain the listed words, so a row can name just the part that matters.
  for (auto& c : cases) {
    CommandLine cl;
    auto error = ParseArgs(c.args, cl);
    // Fatal, because the next line reads the text inside the optional.
    ASSERT_TRUE(error) << c.args[0];
    EXPECT_NE(error->find(c.message), std::string::npos) << *error;
  }
}

}  // namespace
