// The commands run in memory (the file system the command line's fuzz
// target puts in place of the machine's) say, answer and write exactly what
// the real program does in a folder holding the same files; and nothing of
// such a run reaches the machine's files.
#include "tests/support/memory_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/command_line/command_file_system.h"
#include "app/command_line/command_line.h"
#include "catalogue/exchange/catalogue_csv.h"
#include "tests/support/temporary_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

const std::string kExamples = ZOLMIRA_EXAMPLES;

std::string contentsOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The arguments as main() gets them, ended by a null pointer.
std::vector<char*> argvOf(std::vector<std::string>& owned) {
  std::vector<char*> argv;
  argv.reserve(owned.size() + 1);
  for (std::string& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);
  return argv;
}

// What a run leaves: its exit status, what it said and every file.
struct Outcome {
  int exitStatus = -1;
  std::string output, error;
  Files files;
};

// The files of every run: the sample catalogue, the sample CSV with one
// price changed, the sample fields and packs, and a limits file.
Files startingFiles() {
  const std::string csv = contentsOf(kExamples + "/catalogo-esempio.csv");
  const CatalogueImage catalogue = importedCatalogue({}, readCatalogueCsv(csv).records, true);
  std::string changed = csv;
  changed.replace(changed.find("60,00"), 5, "61,50");
  return {{"ZOLMIRA.REL", catalogue.bytes},
          {"listino.csv", changed},
          {"campi.csv", contentsOf(kExamples + "/campi-esempio.csv")},
          {"sacchi.csv", contentsOf(kExamples + "/sacchi-esempio.csv")},
          {"vincoli.csv", "tipo;numero o forma;valore\nescludi;2;\nmassimo;KC;100\n"}};
}

// The real program, as a process, in a folder holding `files`.
Outcome runReally(const std::vector<std::string>& arguments, const Files& files) {
  const char* binary = std::getenv("ZOLMIRA_BINARY");
  Outcome outcome;
  if (binary == nullptr) return outcome;
  TemporaryFolder folder{"zolmira-memory-real"}, streams{"zolmira-memory-streams"};
  for (const auto& [name, bytes] : files) std::ofstream(folder.path() + "/" + name, std::ios::binary) << bytes;
  std::vector<std::string> owned{binary};
  owned.insert(owned.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = argvOf(owned);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, (streams.path() + "/out").c_str(), O_WRONLY | O_CREAT, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, (streams.path() + "/err").c_str(), O_WRONLY | O_CREAT, 0600);
  posix_spawn_file_actions_addchdir_np(&actions, folder.path().c_str());
  pid_t pid = 0;
  int status = 0;
  if (posix_spawn(&pid, binary, &actions, nullptr, argv.data(), environ) == 0 && waitpid(pid, &status, 0) == pid &&
      WIFEXITED(status))
    outcome.exitStatus = WEXITSTATUS(status);
  posix_spawn_file_actions_destroy(&actions);
  outcome.output = contentsOf(streams.path() + "/out");
  outcome.error = contentsOf(streams.path() + "/err");
  for (const auto& entry : fs::directory_iterator(folder.path()))
    outcome.files[entry.path().filename().string()] = contentsOf(entry.path());
  return outcome;
}

// The same in this process over memory files.
Outcome runInMemory(const std::vector<std::string>& arguments, const Files& files, MemoryFileSystem& memory) {
  memory.reset({});
  for (const auto& [name, bytes] : files) {
    const int fd = memory.open(name, O_WRONLY | O_CREAT, 0644);
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  }
  std::vector<std::string> owned{"zolmira"};
  owned.insert(owned.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = argvOf(owned);
  useCommandFileSystem(&memory);
  const CommandLineRun run = runCommandLine(static_cast<int>(owned.size()), argv.data(), [] {});
  useCommandFileSystem(nullptr);
  return {run.exitStatus, memory.output(), memory.error(), memory.contents()};
}

std::vector<std::string> folderListing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Every command, its files read and written, and its failures on files.
const std::vector<std::vector<std::string>> kCommandLines = {
    {"esporta"},
    {"esporta", "nuovo.csv", "--bom"},
    {"esporta", "listino.csv", "--codifica", "cp1252"},
    {"esporta", "./ZOLMIRA.REL"},
    {"importa", "listino.csv", "--prova"},
    {"importa", "listino.csv", "--sostituisci"},
    {"--catalogo", "altro.rel", "importa", "listino.csv"},
    {"importa", "mancante.csv"},
    {"importa", "cartella/listino.csv"},
    // Names near and past the longest a folder takes: the replacement's own
    // temporary name is longer still.
    {"esporta", std::string(237, 'x') + ".csv"},
    {"esporta", std::string(238, 'x') + ".csv"},
    {"importa", std::string(256, 'x') + ".csv"},
    {"calcola", "NP=30", "NM=60", "PM=40", "KC=80", "--formato", "json"},
    {"calcola", "NP=30", "NM=60", "KC=120", "--vincoli", "vincoli.csv"},
    {"calcola", "--da", "campi.csv", "--formato", "jsonl"},
    {"--catalogo", "assente.rel", "calcola", "NP=10"},
    {"piano", "campi.csv", "--sacchi", "sacchi.csv", "--formato", "csv"},
    {"piano", "campi.csv", "--sacchi", "mancante.csv"},
    {"--help"},
    {"calcola", "NP=30", "--formato", "xml"},
};

TEST(MemoryFileSystem, EveryCommandDoesInMemoryWhatTheRealProgramDoesInAFolder) {
  if (std::getenv("ZOLMIRA_BINARY") == nullptr) GTEST_SKIP() << "ZOLMIRA_BINARY is not set";
  const Files files = startingFiles();
  MemoryFileSystem memory;
  for (const std::vector<std::string>& arguments : kCommandLines) {
    std::string line;
    for (const std::string& a : arguments) line += " " + a;
    SCOPED_TRACE("zolmira" + line);
    const Outcome real = runReally(arguments, files);
    const Outcome inMemory = runInMemory(arguments, files, memory);
    EXPECT_EQ(inMemory.exitStatus, real.exitStatus);
    EXPECT_EQ(inMemory.output, real.output);
    EXPECT_EQ(inMemory.error, real.error);
    EXPECT_EQ(inMemory.files, real.files);
  }
}

TEST(MemoryFileSystem, NoRunInMemoryReachesTheMachinesFiles) {
  // Run from a folder of its own, so that a name that slipped past the
  // memory files would show there.
  TemporaryFolder folder{"zolmira-memory-only"};
  const fs::path before = fs::current_path();
  fs::current_path(folder.path());
  MemoryFileSystem memory;
  const Files files = startingFiles();
  for (const std::vector<std::string>& arguments : kCommandLines) runInMemory(arguments, files, memory);
  runInMemory({"--catalogo", folder.path() + "/fuori.rel", "importa", "listino.csv"}, files, memory);
  EXPECT_NE(memory.error().find("fuori.rel: non esiste"), std::string::npos) << memory.error();
  fs::current_path(before);
  EXPECT_EQ(folderListing(folder.path()), std::vector<std::string>{});
}

}  // namespace
