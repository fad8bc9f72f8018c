// The command line beside the interactive program: esporta, importa,
// calcola, the help and the version.  It never touches the terminal's
// screen: data goes to stdout, messages to stderr, nothing is asked.
#pragma once

#include <string>

struct CommandLineRun {
  // No command was given: start the interactive program on `cataloguePath`.
  bool startInteractive = false;
  std::string cataloguePath = "ZOLMIRA.REL";
  int exitStatus = 0;  // when a command ran: see exit_status.h
};

// Parses the arguments and runs the command they name, calling
// `beforeCommand` (the program's error policy) once they are known to name
// one, before it runs.
CommandLineRun runCommandLine(int argc, char** argv, void (*beforeCommand)());

// The usage, in Italian.
const char* usageText();

// The one line that follows a usage error: "Usare 'zolmira --help' per l'aiuto.".
const char* usageHint();

// The version with the copyright and the licence, as --version writes it.
std::string versionText();
