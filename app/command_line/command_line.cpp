#include "app/command_line/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>

#include "app/command_line/catalogue_commands.h"
#include "app/command_line/command_file_system.h"
#include "app/command_line/command_files.h"
#include "app/command_line/exit_status.h"
#include "app/command_line/nearest_name.h"
#include "app/command_line/plan_commands.h"
#include "app/command_line/solve_commands.h"
#include "formulation/limits/limit_reading.h"

namespace {

// What the arguments say, once parsed.
struct Arguments {
  bool help = false;
  bool version = false;
  std::string cataloguePath = "ZOLMIRA.REL";
  std::string format = "testo";
  bool formatGiven = false;
  std::string encoding;  // --codifica; "" when not given
  std::string fieldsFile;
  std::string packsFile;
  bool toPrinter = false;
  std::string exportFile;
  bool byteOrderMark = false;
  std::string importFile;
  bool replaceAll = false;
  bool trialOnly = false;
  std::vector<std::string> targets;
  std::string targetFile;
  std::string command;  // "" for none
  // Each limit option's values, in the order of limitOptionNames.
  std::array<std::vector<std::string>, std::size(limitOptionNames)> limitValues;
  std::string limitsFile;
  // Which limit option came at each of its places on the command line, so
  // that the limits keep the order they were given in.
  std::vector<size_t> limitOrder;
};

const std::vector<std::string> kCommands{"esporta", "importa", "calcola"};
const std::vector<std::string> kOptions{
    "--help", "--version", "--catalogo", "--formato", "--codifica", "--sostituisci", "--prova",       "--bom",
    "--da",   "--dose",    "--escludi",  "--massimo", "--scarto",   "--dose-minima", "--max-concimi", "--vincoli"};

// The limit options in the order of `argv` (a value after "=" or in the
// next argument alike).
std::vector<size_t> limitOptionOrder(int argc, char** argv) {
  std::vector<size_t> order;
  for (int a = 1; a < argc; ++a) {
    const std::string_view argument = argv[a];
    if (argument == "--") break;
    for (size_t i = 0; i < std::size(limitOptionNames); ++i) {
      const std::string name = std::string("--") + limitOptionNames[i];
      if (argument == name || argument.rfind(name + "=", 0) == 0) order.push_back(i);
    }
  }
  return order;
}

// The part of a CLI11 message after its English lead-in: the arguments it names.
std::string namedArguments(const CLI::ParseError& error) {
  const std::string what = error.what();
  // The last ": " is the one that counts, so "The following argument was not expected: pippo"
  // gives "pippo".
  const size_t colon = what.rfind(": ");
  return colon == std::string::npos ? "" : what.substr(colon + 2);
}

// The option a CLI11 message names before its English account of what went
// wrong ("--da: 1 required TEXT missing").
std::string optionNamed(const CLI::ParseError& error) {
  const std::string what = error.what();
  // Without a ": " find gives npos, and the whole message is returned.
  return what.substr(0, what.find(": "));
}

// "argomento inatteso: --versione (forse --version?)": a misspelt option or
// command is named with the one it was likely meant to be.
std::string unexpected(const std::string& arguments) {
  std::string message = "argomento inatteso: " + arguments;
  // The first word that looks like an option, else the first word.
  std::string first = arguments.substr(0, arguments.find(' '));
  for (size_t start = 0; start < arguments.size();) {
    const size_t end = std::min(arguments.find(' ', start), arguments.size());
    if (arguments[start] == '-') {
      first = arguments.substr(start, end - start);
      break;
    }
    start = end + 1;
  }
  const std::string guess = nearestName(first, first.starts_with("-") ? kOptions : kCommands);
  // A known name in the wrong place (an option of another command) is no misspelling.
  if (!guess.empty() && guess != first) message += " (forse " + guess + "?)";
  return message;
}

std::string italianMessage(const CLI::ParseError& error) {
  if (dynamic_cast<const CLI::ExtrasError*>(&error)) return unexpected(namedArguments(error));
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
    const bool givenTwice = std::string(error.what()).find("At Most") != std::string::npos;
    return givenTwice ? optionNamed(error) + " è dato più di una volta" : "manca il valore di " + optionNamed(error);
  }
  if (dynamic_cast<const CLI::ValidationError*>(&error)) {
    if (optionNamed(error) == "--codifica") return "--codifica vale utf-8 o cp1252";
    return "--formato vale testo, csv, json o jsonl";
  }
  if (dynamic_cast<const CLI::RequiredError*>(&error)) return "importa vuole il FILE da importare";
  return "argomenti non validi";
}

int usageError(const std::string& message) {
  complain(message);
  commandFileSystem().writeError(usageHint());
  return ExitStatus::Usage;
}

CLI::Option* addEncoding(CLI::App& command, std::string& encoding) {
  return command.add_option("--codifica", encoding)->check(CLI::IsMember({"utf-8", "cp1252"}, CLI::ignore_case));
}

// What the parsed arguments may not say together; "" when they make sense.
std::string mismatch(const Arguments& arguments) {
  if (arguments.formatGiven && arguments.command != "calcola" && arguments.command != "piano")
    return "--formato vale solo per calcola e piano";
  if (arguments.command == "piano" && arguments.fieldsFile.empty()) return "piano vuole il FILE dei campi";
  if (arguments.toPrinter && arguments.formatGiven) return "piano --stampa stampa il testo: --formato non vale";
  if (arguments.command == "piano" && arguments.format == "jsonl") return "piano scrive testo, csv o json";
  if (arguments.byteOrderMark && encodingNamed(arguments.encoding) == TextEncoding::Cp1252)
    return "--bom vale solo per UTF-8, non con --codifica cp1252";
  if (!arguments.targetFile.empty() && !arguments.targets.empty())
    return "calcola vuole gli obiettivi o --da FILE, non entrambi";
  if (!arguments.targetFile.empty() && arguments.format == "testo" && arguments.formatGiven)
    return "calcola --da scrive csv, json o jsonl: --formato testo non vale";
  return "";
}

// Parses into `arguments`; "" when the arguments make sense, else why not.
std::string parse(int argc, char** argv, Arguments& arguments) {
  CLI::App app{"", "zolmira"};
  app.set_help_flag();
  app.add_flag("-h,--help", arguments.help);
  app.add_flag("--version", arguments.version);
  app.add_option("--catalogo", arguments.cataloguePath);
  CLI::Option* format =
      app.add_option("--formato", arguments.format)->check(CLI::IsMember({"testo", "csv", "json", "jsonl"}));
  app.fallthrough();
  app.require_subcommand(0, 1);
  CLI::App* exporting = app.add_subcommand("esporta");
  exporting->add_option("FILE", arguments.exportFile);
  exporting->add_flag("--bom", arguments.byteOrderMark);
  addEncoding(*exporting, arguments.encoding);
  CLI::App* importing = app.add_subcommand("importa");
  importing->add_option("FILE", arguments.importFile)->required();
  importing->add_flag("--sostituisci", arguments.replaceAll);
  importing->add_flag("--prova", arguments.trialOnly);
  addEncoding(*importing, arguments.encoding);
  CLI::App* solving = app.add_subcommand("calcola");
  solving->add_option("--da", arguments.targetFile);
  addEncoding(*solving, arguments.encoding);
  solving->add_option("OBIETTIVI", arguments.targets);
  // Repeatable, one value at a time, so that a target after a limit stays a target.
  for (size_t i = 0; i < std::size(limitOptionNames); ++i) {
    solving->add_option(std::string("--") + limitOptionNames[i], arguments.limitValues[i])
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  }
  solving->add_option("--vincoli", arguments.limitsFile);
  CLI::App* planning = app.add_subcommand("piano");
  planning->add_option("CAMPI", arguments.fieldsFile);
  planning->add_option("--sacchi", arguments.packsFile);
  planning->add_flag("--stampa", arguments.toPrinter);
  addEncoding(*planning, arguments.encoding);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    if (arguments.help) return "";
    return italianMessage(error);
  }
  for (CLI::App* command : app.get_subcommands()) arguments.command = command->get_name();
  arguments.limitOrder = limitOptionOrder(argc, argv);
  arguments.formatGiven = format->count() > 0;
  if (arguments.command == "calcola" && arguments.targetFile.empty() && !arguments.encoding.empty())
    return "--codifica vale per calcola solo con --da FILE";
  return mismatch(arguments);
}

OutputFormat formatNamed(const std::string& name) {
  if (name == "csv") return OutputFormat::Csv;
  if (name == "json") return OutputFormat::Json;
  if (name == "jsonl") return OutputFormat::JsonLines;
  return OutputFormat::Text;
}

TextEncoding encodingOf(const Arguments& arguments) {
  return encodingNamed(arguments.encoding).value_or(TextEncoding::Guess);
}

int runCommand(const Arguments& arguments) {
  if (arguments.command == "esporta")
    return exportCatalogue(arguments.cataloguePath, arguments.exportFile,
                           {arguments.byteOrderMark, encodingOf(arguments) == TextEncoding::Cp1252});
  if (arguments.command == "importa")
    return importCatalogue(arguments.cataloguePath, arguments.importFile,
                           {arguments.replaceAll, arguments.trialOnly, encodingOf(arguments)});
  if (arguments.command == "piano")
    return planFarmCommand({arguments.cataloguePath, arguments.fieldsFile, arguments.packsFile,
                            formatNamed(arguments.format), arguments.toPrinter, encodingOf(arguments)});
  LimitArguments limits;
  limits.file = arguments.limitsFile;
  std::array<size_t, std::size(limitOptionNames)> taken{};
  for (size_t i : arguments.limitOrder) {
    if (taken[i] < arguments.limitValues[i].size())
      limits.options.emplace_back(limitOptionNames[i], arguments.limitValues[i][taken[i]++]);
  }
  // Whatever the scan of the arguments missed keeps the order of the options.
  for (size_t i = 0; i < std::size(limitOptionNames); ++i)
    for (; taken[i] < arguments.limitValues[i].size(); ++taken[i])
      limits.options.emplace_back(limitOptionNames[i], arguments.limitValues[i][taken[i]]);
  if (!arguments.targetFile.empty()) {
    const int status = solveTargetFile(arguments.cataloguePath, arguments.targetFile,
                                       arguments.formatGiven ? formatNamed(arguments.format) : OutputFormat::Csv,
                                       encodingOf(arguments), limits);
    if (status == ExitStatus::Usage) commandFileSystem().writeError(usageHint());
    return status;
  }
  const int status = solveTargets(arguments.cataloguePath, arguments.targets, formatNamed(arguments.format), limits);
  if (status == ExitStatus::Usage) commandFileSystem().writeError(usageHint());
  return status;
}

}  // namespace

CommandLineRun runCommandLine(int argc, char** argv, void (*beforeCommand)()) {
  // Past a file size limit a write fails with EFBIG, said like a full disk,
  // instead of the signal ending the command with a file half made.  The
  // interactive program ignores it too, from the catalogue's opening.
  std::signal(SIGXFSZ, SIG_IGN);
  CommandLineRun run;
  Arguments arguments;
  const std::string whyNot = parse(argc, argv, arguments);
  run.cataloguePath = arguments.cataloguePath;
  // The usage and the version are data like any other: a write that fails is said, not taken for done.
  if (arguments.help) {
    if (!writeWholeFile("", usageText())) run.exitStatus = ExitStatus::FileError;
  } else if (!whyNot.empty()) {
    run.exitStatus = usageError(whyNot);
  } else if (arguments.version) {
    if (!writeWholeFile("", versionText())) run.exitStatus = ExitStatus::FileError;
  } else if (arguments.command.empty()) {
    run.startInteractive = true;
  } else {
    beforeCommand();
    run.exitStatus = runCommand(arguments);
  }
  return run;
}
