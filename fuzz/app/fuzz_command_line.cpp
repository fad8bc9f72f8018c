// Any arguments on the command line, in a scratch folder holding a
// catalogue and a data file made from the input.  The input is, in turn:
//  - the catalogue: a byte for the number of records (mostly 0-7, now and
//    then up to 100), then 32 bytes
//    a record: its status (present, vacant or never written), the 20 bytes
//    of its name (any byte at all), a byte for each of the seven contents
//    (-9 to 99, or blank) and four for the cost, up to the most its field
//    holds (9999999.99, -999999.99, or a whole number of ten digits);
//  - the data file "dati.csv": a byte for how many times its text is
//    repeated (none, once, or a power of two up to 1024), two for the
//    text's length (up to 4096), then the text, so that files from none to
//    two megabytes are read;
//  - the arguments, each ended by a 0 byte (at most twelve).
// The commands they name run for real, unless an argument could reach
// outside the folder (a "/" or ".." in it): those runs stop just before
// their command.  Properties:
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
#include <string_view>
#include <vector>

#include "app/command_line/command_line.h"
#include "app/error_policy.h"
#include "fuzz/support/fuzz_support.h"
#include "tests/support/catalogue_invariants.h"

namespace {

constexpr size_t kRecordInput = 32;
constexpr size_t kLongestDataText = 4096;
// Past the import's bound of 1 MB, and a line past the target file's bound;
// larger files would only slow the runs down.
constexpr size_t kLargestDataFile = size_t{2} << 20;

// A byte as a stored content: -9 to 99 right-aligned in two, or blank.
std::string contentText(uint8_t byte) {
  const int value = byte % 110;
  if (value == 109) return "  ";
  char text[8];
  std::snprintf(text, sizeof text, "%2d", value - 9);
  return text;
}

// Four bytes as a stored cost, filling its ten characters: cents up to
// 9999999.99 or down to -999999.99, or a whole number of up to ten digits
// (as another writer may store one, 4294967295 and all).
std::string costText(std::string_view bytes) {
  uint32_t raw = 0;
  for (char b : bytes) raw = raw << 8 | static_cast<uint8_t>(b);
  char text[16];
  switch (raw >> 30) {
    case 3: std::snprintf(text, sizeof text, "%10u", static_cast<unsigned>(raw)); break;
    case 2: std::snprintf(text, sizeof text, "%10.2f", -static_cast<double>(raw % 100'000'000) / 100.0); break;
    default: std::snprintf(text, sizeof text, "%10.2f", static_cast<double>(raw % 1'000'000'000) / 100.0); break;
  }
  return text;
}

// The catalogue the input describes, as only this program could have written it; returns what it used.
size_t catalogueFrom(std::string_view input, std::string& file) {
  file.clear();
  if (input.empty()) return 0;
  // Mostly a few records, so that most runs stay quick; now and then up to all 100.
  const auto size = static_cast<uint8_t>(input[0]);
  const int count = size < 192 ? size % 8 : (size - 192) * catalogueCapacity / 63;
  size_t used = 1;
  for (int n = 1; n <= count && used + kRecordInput <= input.size(); ++n, used += kRecordInput) {
    const std::string_view bytes = input.substr(used, kRecordInput);
    const auto status = static_cast<uint8_t>(bytes[0]) % 3;
    if (status == 2) {
      file.append(recordLength, '\0');
      continue;
    }
    file += status == 0 ? 'P' : 'V';
    file.append(bytes.substr(1, 20));
    for (size_t k = 0; k < 7; ++k) file += contentText(static_cast<uint8_t>(bytes[21 + k]));
    file += costText(bytes.substr(28, 4));
    file += "\n\r";
  }
  return used;
}

// The data file the input describes; returns what it used.
size_t dataFileFrom(std::string_view input, std::string& file) {
  file.clear();
  if (input.size() < 3) return input.size();
  // Mostly once, so that most runs stay quick; now and then up to 1024 times.
  const auto count = static_cast<uint8_t>(input[0]);
  const size_t repeats = count < 224 ? count % 2 : size_t{1} << ((count - 224) % 11);
  const size_t length = (static_cast<uint8_t>(input[1]) << 8 | static_cast<uint8_t>(input[2])) % (kLongestDataText + 1);
  const std::string_view text = input.substr(3, length);
  for (size_t i = 0; i < repeats && file.size() + text.size() <= kLargestDataFile; ++i) file.append(text);
  return 3 + text.size();
}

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
  void reset(const std::string& catalogue, const std::string& data) const {
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
    scratch.write(catalogue);
    FILE* file = std::fopen("dati.csv", "wb");
    require(file != nullptr && std::fwrite(data.data(), 1, data.size(), file) == data.size() && std::fclose(file) == 0,
            "the data file is written");
  }
  ScratchFile scratch;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Folder folder;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string catalogue, dataFile;
  size_t used = catalogueFrom(input, catalogue);
  used += dataFileFrom(input.substr(used), dataFile);
  folder.reset(catalogue, dataFile);
  arguments.clear();
  commandRan = false;
  std::string argument;
  for (size_t i = used; i < size && arguments.size() < 12; ++i) {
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
  argv.reserve(owned.size() + 1);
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
  require(imported || after == catalogue, "only importa changes the catalogue");
  return 0;
}
