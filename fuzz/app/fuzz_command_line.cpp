// Any arguments on the command line, in a scratch folder holding a small
// catalogue.  The input is the arguments, each ended by a 0 byte (at most
// twelve).  The commands they name run for real, unless an argument could
// reach outside the folder (a "/" or ".." in it): those runs stop just
// before their command.  Properties:
//  - nothing escapes the parse or the command: no exception, no crash;
//  - the exit status is 0, 1, 2 or 3; the interactive program is started
//    only with status 0, and only when no command ran;
//  - a command runs only when one of the arguments is its name;
//  - "--catalogo PATH" given once before any command names the catalogue
//    the interactive program gets;
//  - the catalogue keeps its invariants whatever ran, and only importa
//    changes it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line/command_line.h"
#include "app/error_policy.h"
#include "fuzz/support/fuzz_support.h"
#include "tests/support/catalogue_invariants.h"

namespace {

const std::string kCatalogue =
    "PUrea                46 0 0 0 0 0 0    850.00\n\r"
    "VCloruro potassico    0 0 0 0 060 0    500.00\n\r"
    "PCloruro potassico    0 0 0 0 060 0    500.00\n\r";

struct StoppedBeforeCommand {};

std::vector<std::string> arguments;
bool commandRan = false;

bool reachesOutside(const std::string& argument) {
  return argument.find('/') != std::string::npos || argument.find("..") != std::string::npos;
}

void beforeCommand() {
  for (const std::string& argument : arguments)
    if (reachesOutside(argument)) throw StoppedBeforeCommand{};
  commandRan = true;
  putErrorPolicyInForce();
}

bool isCommandName(const std::string& argument) {
  return argument == "esporta" || argument == "importa" || argument == "calcola";
}

// The catalogue the interactive program must get: the value of the one
// "--catalogo" (as "--catalogo PATH" or "--catalogo=PATH") before any
// command name, when there is exactly one and no "--" before it.  Nothing is
// said of "--catalogo=" with no path, which takes the next argument.
std::optional<std::string> namedCatalogue() {
  std::optional<std::string> named;
  int seen = 0;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--" || isCommandName(argument)) break;
    if (argument == "--catalogo=") return std::nullopt;  // the parser then takes the next argument
    if (argument.rfind("--catalogo=", 0) == 0) {
      ++seen;
      named = argument.substr(11);
    } else if (argument == "--catalogo" && i + 1 < arguments.size()) {
      ++seen;
      named = arguments[i + 1];
    }
  }
  return seen == 1 ? named : std::nullopt;
}

// The scratch folder becomes the working folder, with nothing but the
// catalogue; standard input is empty, so "-" reads nothing.
struct Folder {
  Folder() {
    require(chdir(scratch.path().substr(0, scratch.path().rfind('/')).c_str()) == 0, "the scratch folder is entered");
    const int empty = open("/dev/null", O_RDONLY);
    require(empty >= 0 && dup2(empty, STDIN_FILENO) == STDIN_FILENO, "standard input is emptied");
    close(empty);
  }
  void reset() const {
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
    scratch.write(kCatalogue);
  }
  ScratchFile scratch;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Folder folder;
  folder.reset();
  arguments.clear();
  commandRan = false;
  std::string argument;
  for (size_t i = 0; i < size && arguments.size() < 12; ++i) {
    if (data[i] != 0) {
      argument.push_back(static_cast<char>(data[i]));
      continue;
    }
    arguments.push_back(argument);
    argument.clear();
  }
  std::vector<std::string> owned{"zolmira"};
  owned.insert(owned.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);

  CommandLineRun run;
  try {
    run = runCommandLine(static_cast<int>(owned.size()), argv.data(), beforeCommand);
  } catch (const StoppedBeforeCommand&) {
    return 0;
  } catch (...) {
    require(false, "nothing escapes the command line");
  }
  std::fflush(stdout);
  require(run.exitStatus >= 0 && run.exitStatus <= 3, "the exit status is 0, 1, 2 or 3");
  require(!run.startInteractive || (run.exitStatus == 0 && !commandRan), "the program starts only when nothing ran");
  bool named = false;
  for (const std::string& a : arguments) named = named || isCommandName(a);
  require(!commandRan || named, "a command runs only when it is named");
  if (run.startInteractive) {
    const std::optional<std::string> catalogue = namedCatalogue();
    if (catalogue) require(run.cataloguePath == *catalogue, "--catalogo names the catalogue");
  }
  const std::string after = folder.scratch.read();
  require(catalogueFault(after).empty(), "the catalogue keeps its invariants");
  bool imported = false;
  for (const std::string& a : arguments) imported = imported || a == "importa";
  require(imported || after == kCatalogue, "only importa changes the catalogue");
  return 0;
}
