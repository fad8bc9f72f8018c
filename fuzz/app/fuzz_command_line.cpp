// Any arguments on the command line, its commands run in memory: the
// working folder holds nothing but a catalogue and a data file made from
// the input, each a memory file, and the standard streams are strings
// (tests/support/memory_file_system.h); no name reaches the machine's files, so
// every argument runs its command for real.  The input is, in turn:
//  - the catalogue "ZOLMIRA.REL": a byte for the number of records (mostly
//    0-7, now and then up to 100), then 32 bytes a record: its status
//    (present, vacant or never written), the 20 bytes of its name (any byte
//    at all), a byte for each of the seven contents (-9 to 99, or blank) and
//    four for the cost, up to the most its field holds (9999999.99,
//    -999999.99, or a whole number of ten digits);
//  - the data file "dati.csv": a byte for how many times its text's length
//    it has (none, once, or a power of two up to 1024: past the text, one
//    line of its first byte), two for the text's length (up to 4096), then
//    the text, so that files from none to two megabytes are read;
//  - the arguments, each ended by a 0 byte (at most twelve).
// Properties:
//  - nothing escapes the parse or the command: no exception, no crash;
//  - a quarter of the inputs run twice over the same files, and the second
//    run says, answers and writes exactly what the first did: the process
//    keeps nothing from one run to the next;
//  - the exit status is 0, 1, 2 or 3; the interactive program is started
//    only with status 0, and only when no command ran;
//  - a command runs only when one of the arguments is its name;
//  - "--catalogo PATH" given once before any command names the catalogue
//    the interactive program gets;
//  - the catalogue keeps its invariants whatever ran, and only importa
//    changes it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line/command_file_system.h"
#include "app/command_line/command_line.h"
#include "app/error_policy.h"
#include "fuzz/support/fuzz_support.h"
#include "tests/support/catalogue_invariants.h"
#include "tests/support/memory_file_system.h"

namespace {

constexpr size_t kRecordInput = 32;
constexpr size_t kLongestDataText = 4096;
// Past the bound of 1 MB of the import, the plan files and the limits file,
// and a line past the target file's bound; larger files would only slow the
// runs down.
constexpr size_t kLargestDataFile = size_t{2} << 20;
constexpr size_t kRunTwiceOneIn = 4;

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

// The data file the input describes; returns what it used.  Past its first
// copy the text goes on as one line of its first byte: a file of any size
// reaches every bound a command puts on its files (bytes, line length) with
// no more lines than the text has, where thousands of copied lines would
// only make a run solve the same few problems thousands of times.
size_t dataFileFrom(std::string_view input, std::string& file) {
  file.clear();
  if (input.size() < 3) return input.size();
  // Mostly once, so that most runs stay quick; now and then up to 1024 times as long.
  const auto count = static_cast<uint8_t>(input[0]);
  const size_t repeats = count < 224 ? count % 2 : size_t{1} << ((count - 224) % 11);
  const size_t length = (static_cast<uint8_t>(input[1]) << 8 | static_cast<uint8_t>(input[2])) % (kLongestDataText + 1);
  const std::string_view text = input.substr(3, length);
  if (repeats == 0 || text.empty()) return 3 + text.size();
  file.append(text);
  const char filler = text[0] == '\n' || text[0] == '\r' ? ' ' : text[0];
  file.append(std::min(text.size() * (repeats - 1), kLargestDataFile - text.size()), filler);
  return 3 + text.size();
}

bool commandRan = false;

void beforeCommand() {
  commandRan = true;
  putErrorPolicyInForce();
}

bool isCommandName(const std::string& argument) {
  return argument == "esporta" || argument == "importa" || argument == "calcola" || argument == "piano";
}

// The catalogue the interactive program must get: the value of the one
// "--catalogo" (as "--catalogo PATH" or "--catalogo=PATH") before any
// command name, when there is exactly one and no "--" before it.  Nothing is
// said of "--catalogo=" with no path, which takes the next argument.
std::optional<std::string> namedCatalogue(const std::vector<std::string>& arguments) {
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

// Everything a run leaves: what it said, what it answered and every file.
struct RunResult {
  CommandLineRun run;
  bool ran = false;
  std::string output, error;
  std::map<std::string, std::string> files;
  bool operator==(const RunResult& other) const {
    return run.startInteractive == other.run.startInteractive && run.cataloguePath == other.run.cataloguePath &&
           run.exitStatus == other.run.exitStatus && ran == other.ran && output == other.output &&
           error == other.error && files == other.files;
  }
};

// One run of the arguments over the two files, from nothing but them.
RunResult runOnce(MemoryFileSystem& files, const std::string& catalogue, const std::string& dataFile,
                  std::vector<char*>& argv) {
  files.reset({{"ZOLMIRA.REL", catalogue}, {"dati.csv", dataFile}});
  commandRan = false;
  RunResult result;
  try {
    result.run = runCommandLine(static_cast<int>(argv.size() - 1), argv.data(), beforeCommand);
  } catch (const std::exception& escaped) {
    std::fprintf(stderr, "escaped: %s\n", escaped.what());  // which one, for the finding's reader
    require(false, "nothing escapes the command line");
  } catch (...) {
    require(false, "nothing escapes the command line");
  }
  result.ran = commandRan;
  result.output = files.output();
  result.error = files.error();
  result.files = files.contents();
  return result;
}

void showRun(const std::vector<std::string>& arguments, const RunResult& result) {
  std::string line = "zolmira";
  for (const std::string& a : arguments) line += " [" + a + "]";
  std::fprintf(stderr, "$ %s\n%s%s-> exit %d%s\n", line.c_str(), result.output.c_str(), result.error.c_str(),
               result.run.exitStatus, result.run.startInteractive ? ", interactive" : "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MemoryFileSystem files;
  useCommandFileSystem(&files);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string catalogue, dataFile;
  size_t used = catalogueFrom(input, catalogue);
  used += dataFileFrom(input.substr(used), dataFile);
  std::vector<std::string> arguments;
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

  // A quarter of the inputs, always the same ones, run twice over the same
  // files: nothing the first run leaves in the process may change the
  // second.  All of them would halve the runs the other properties get.
  const RunResult first = runOnce(files, catalogue, dataFile, argv);
  if (std::hash<std::string_view>{}(input) % kRunTwiceOneIn == 0)
    require(runOnce(files, catalogue, dataFile, argv) == first, "a second run does exactly what the first did");
  // Nothing of the run is kept, so that anything the program does not give back is a leak.
  files.release();
  // ZOLMIRA_FUZZ_SHOW=1 shows what each input's run said, as when reproducing a finding.
  static const bool shown = std::getenv("ZOLMIRA_FUZZ_SHOW") != nullptr;
  if (shown) showRun(arguments, first);
  const CommandLineRun& run = first.run;
  require(run.exitStatus >= 0 && run.exitStatus <= 3, "the exit status is 0, 1, 2 or 3");
  require(!run.startInteractive || (run.exitStatus == 0 && !first.ran), "the program starts only when nothing ran");
  bool named = false;
  for (const std::string& a : arguments) named = named || isCommandName(a);
  require(!first.ran || named, "a command runs only when it is named");
  if (run.startInteractive) {
    const std::optional<std::string> catalogueNamed = namedCatalogue(arguments);
    if (catalogueNamed) require(run.cataloguePath == *catalogueNamed, "--catalogo names the catalogue");
  }
  const std::string& after = first.files.at("ZOLMIRA.REL");
  require(catalogueFault(after).empty(), "the catalogue keeps its invariants");
  bool imported = false;
  for (const std::string& a : arguments) imported = imported || a == "importa";
  require(imported || after == catalogue, "only importa changes the catalogue");
  return 0;
}
