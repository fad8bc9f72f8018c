// Catalogues whose costs of billions sit beside contents of -9 make the LP
// library fail inside itself (an assertion, which would stop the process):
// while calcola explains an answer, and in the branch and bound of an
// answer within limits, asked by calcola or for a field of piano's.  The
// command goes on as from any answer it can or cannot vouch for: its exit
// status and streams are that answer's, nothing of the library's message
// among them, the same in memory and as the real program, and the same a
// second time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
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
  const char* cost;      // up to ten characters
};

using Files = std::map<std::string, std::string>;

struct Case {
  const char* what;
  std::vector<Record> records;
  Files files;  // beside the catalogue
  std::vector<std::string> arguments;
  int exitStatus;
  const char* outputStart;  // what the standard output begins with
  const char* error;        // the whole standard error
};

// Seven records and five limits whose branch and bound fails inside the library.
const std::vector<Record> kWithinLimits = {{"-9-913262626-9", "60.20"},    {" 018 046 0 0 0", "86.58"},
                                           {" 011 050 2 0 0", "81.18"},    {"2626-9 126 0-9", "42949672"},
                                           {" 0 012 0 0 0 0", "34860940"}, {"-9262626 0 0 0", "34860940"},
                                           {" 046 0 0 0 0 0", "34860940"}};
const std::vector<std::string> kLimitArguments = {"calcola", "NL=75",   "--scarto",      "8",
                                                  "--dose",  "6=0.39:", "--massimo",     "NP=0",
                                                  "--dose",  "3=1.14:", "--dose-minima", "3=2.25"};

const std::vector<Case> kCases = {
    {"the answer explained",
     {{"26262626262626", "4294967295"},
      {"26262626262626", "4294967295"},
      {"26262626262626", "4294967295"},
      {"2626262626 026", "4294967295"},
      {"-3-596-799-823", "3486094031"},
      {"26262626262626", "4294967295"},
      {"  82-815    15", "62.00"}},
     {},
     {"calcola", "NP=30", "NM=60"},
     0,
     "                                  RISULTATI:\n",
     ""},
    {"an answer within limits", kWithinLimits, {}, kLimitArguments, 1, "", "zolmira: Soluzione non attendibile !!\n"},
    {"a field's answer within its limits",
     kWithinLimits,
     {{"campi.csv", "campo;ettari;NP;NM;NL;PM;PL;KC;KS;vincoli\nA;1;0;0;75;0;0;0;0;vincoli.csv\n"},
      {"vincoli.csv",
       "tipo;numero o forma;valore\nscarto;;8\ndose;6;0.39:\nmassimo;NP;0\ndose;3;1.14:\ndose-minima;3;2.25\n"}},
     {"piano", "campi.csv"},
     1,
     "",
     "zolmira: campo \"A\" (riga 2): Soluzione non attendibile !!\n"},
};

std::string catalogueOf(const Case& c) {
  std::string file;
  for (size_t k = 0; k < c.records.size(); ++k) {
    std::string name = "Concime " + std::to_string(k + 1);
    name.resize(20, ' ');
    std::string cost = c.records[k].cost;
    cost.insert(0, 10 - cost.size(), ' ');
    file += 'P';
    file += name;
    file += c.records[k].contents;
    file += cost;
    file += "\n\r";
  }
  return file;
}

struct Outcome {
  int exitStatus = -1;
  std::string output, error;
};

Outcome runInMemory(const Case& c, MemoryFileSystem& memory) {
  const std::string catalogue = catalogueOf(c);
  memory.reset({{"ZOLMIRA.REL", catalogue}});
  for (const auto& [name, bytes] : c.files) {
    const int fd = memory.open(name, O_WRONLY | O_CREAT, 0644);
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  }
  std::vector<std::string> owned{"zolmira"};
  owned.insert(owned.end(), c.arguments.begin(), c.arguments.end());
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
Outcome runReally(const Case& c, const std::string& binary) {
  const TemporaryFolder folder{"zolmira-library-failure"};
  std::ofstream(folder.path() + "/ZOLMIRA.REL", std::ios::binary) << catalogueOf(c);
  for (const auto& [name, bytes] : c.files) std::ofstream(folder.path() + "/" + name, std::ios::binary) << bytes;
  std::string command = "cd '" + folder.path() + "' && '" + binary + "'";
  for (const std::string& a : c.arguments) command += " '" + a + "'";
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

TEST(CommandLineLibraryFailure, CalcolaGoesOnThroughAFailureInsideTheLibrary) {
  const char* binary = std::getenv("ZOLMIRA_BINARY");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem memory;
    const int freed = freedLibraryEnvironments();
    const Outcome first = runInMemory(c, memory);
    EXPECT_GT(freedLibraryEnvironments(), freed) << "the library no longer fails on this catalogue";
    EXPECT_EQ(first.exitStatus, c.exitStatus);
    EXPECT_EQ(first.output.rfind(c.outputStart, 0), 0u) << first.output;
    EXPECT_EQ(first.error, c.error);
    const Outcome second = runInMemory(c, memory);
    EXPECT_EQ(second.exitStatus, first.exitStatus);
    EXPECT_EQ(second.output, first.output);
    EXPECT_EQ(second.error, first.error);
    if (binary == nullptr) continue;
    const Outcome real = runReally(c, binary);
    EXPECT_EQ(real.exitStatus, first.exitStatus);
    EXPECT_EQ(real.output, first.output);
    EXPECT_EQ(real.error, first.error);
  }
  if (binary == nullptr) GTEST_SKIP() << "no program to run";
}

}  // namespace
