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

// Parses the arguments and runs the command they name.
CommandLineRun runCommandLine(int argc, char** argv);

// The usage, in Italian.
const char* usageText();
