// A catalogue whose costs of billions sit beside contents of -9 makes the
// LP library fail inside itself while calcola explains its answer (an
// assertion in its ratio test, which would stop the process): the command
// still answers, its exit status and streams those of any answer, nothing of
// the library's message among them, and a second run says the same.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/command_line/command_file_system.h"
#include "app/command_line/command_line.h"
#include "formulation/library_guard.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/temporary_folder.h"

namespace {

struct Record {
  const char* contents;  // seven fields of two characters
  const char* cost;      // ten characters
};

// What a fuzzed catalogue held, its names made plain.
std::string failingCatalogue() {
  const std::vector<Record> records = {{"26262626262626", "4294967295"}, {"26262626262626", "4294967295"},
                                       {"26262626262626", "4294967295"}, {"2626262626 026", "4294967295"},
                                       {"-3-596-799-823", "3486094031"}, {"26262626262626", "4294967295"},
                                       {"  82-815    15", "     62.00"}};
  std::string file;
  for (size_t k = 0; k < records.size(); ++k) {
    std::string name = "Concime " + std::to_string(k + 1);
    name.resize(20, ' ');
    file += "P" + name + records[k].contents + records[k].cost + "\n\r";
  }
  return file;
}

const std::vector<std::string> kArguments = {"calcola", "NP=30", "NM=60"};

struct Outcome {
  int exitStatus = -1;
  std::string output, error;
};

Outcome runInMemory(MemoryFileSystem& memory) {
  memory.reset({{"ZOLMIRA.REL", failingCatalogue()}});
  std::vector<std::string> owned{"zolmira"};
  owned.insert(owned.end(), kArguments.begin(), kArguments.end());
  std::vector<char*> argv;
  argv.reserve(owned.size() + 1);
  for (std::string& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);
  useCommandFileSystem(&memory);
  const CommandLineRun run = runCommandLine(static_cast<int>(owned.size()), argv.data(), [] {});
  useCommandFileSystem(nullptr);
  return {run.exitStatus, memory.output(), memory.error()};
}

std::string contentsOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The real program, as a process, in a folder holding the catalogue.
Outcome runReally(const std::string& binary) {
  const TemporaryFolder folder{"zolmira-library-failure"};
  std::ofstream(folder.path() + "/ZOLMIRA.REL", std::ios::binary) << failingCatalogue();
  std::string command = "cd '" + folder.path() + "' && '" + binary + "'";
  for (const std::string& a : kArguments) command += " " + a;
  command += " 2>error </dev/null";
  Outcome run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, got);
  const int status = pclose(pipe);
  if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  run.error = contentsOf(folder.path() + "/error");
  return run;
}

TEST(CommandLineLibraryFailure, CalcolaAnswersThroughAFailureInsideTheLibrary) {
  MemoryFileSystem memory;
  const int freed = freedLibraryEnvironments();
  const Outcome first = runInMemory(memory);
  EXPECT_GT(freedLibraryEnvironments(), freed) << "the library no longer fails on this catalogue";
  EXPECT_EQ(first.exitStatus, 0);
  EXPECT_NE(first.output.find("RISULTATI:"), std::string::npos) << first.output;
  EXPECT_EQ(first.error, "");
  const Outcome second = runInMemory(memory);
  EXPECT_EQ(second.exitStatus, first.exitStatus);
  EXPECT_EQ(second.output, first.output);

  const char* binary = std::getenv("ZOLMIRA_BINARY");
  if (binary == nullptr) GTEST_SKIP() << "no program to run";
  const Outcome real = runReally(binary);
  EXPECT_EQ(real.exitStatus, first.exitStatus);
  EXPECT_EQ(real.output, first.output);
  EXPECT_EQ(real.error, "");
}

}  // namespace
