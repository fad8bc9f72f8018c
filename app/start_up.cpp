// The program's entry: start-up in the fixed order the screens rely on, the
// main loop, and the one way out that every ending takes.
#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include "app/command_line/command_line.h"
#include "app/command_line/exit_status.h"
#include "app/error_policy.h"
#include "app/main_menu.h"
#include "app/title_screen.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/catalogue_lock.h"
#include "catalogue/exchange/plain_text.h"
#include "console/printer/cups/printer_device.h"
#include "console/printer/printer_channel.h"
#include "console/printer/printer_sink.h"
#include "console/run_time_error.h"
#include "console/screen/clock.h"
#include "console/screen/ncurses/end_request.h"
#include "console/screen/ncurses/terminal_device.h"
#include "console/screen/terminal.h"
#include "console/screen/text_console.h"
#include "console/sound/alsa/tone_output_device.h"
#include "console/sound/tone_output.h"
#include "console/sound/tune_player.h"

namespace {

// Everything the program holds open from start-up to the end.  The order
// matters for the destructors: the player goes before its output.
struct Program {
  std::unique_ptr<Terminal> terminal;
  SystemClock clock;
  std::unique_ptr<TextConsole> console;
  std::unique_ptr<ToneOutput> toneOutput;
  std::unique_ptr<TunePlayer> tune;
  std::unique_ptr<PrinterSink> printerSink;
  std::unique_ptr<PrinterChannel> printer;
  std::unique_ptr<CatalogueFile> catalogue;
};

// The end of the program, however it comes: the catalogue is closed first,
// so that nothing written is ever lost, then the terminal is given back.
int endProgram(Program& program, int status) {
  program.catalogue->closeCatalogue();
  program.printer->close();
  program.tune->stopTune();
  TextConsole& console = *program.console;
  try {
    console.resetDisplay();
    console.setTextWidth(80);
    console.setColour(Colour::White, Colour::Black);
    console.clearScreen();
    console.flush();
  } catch (const EndRequested& end) {
    status = exitStatusFor(end.request);  // asked to end while ending anyway
  }
  restoreTerminal();
  return status;
}

// Before the error policy is in force an error ends the program: the
// terminal is given back first so that the message can be read.
void giveBackTerminalBeforeMessage(int /*code*/) { restoreTerminal(); }

// Another Zolmira process holding the catalogue (an import, or the program
// in another terminal) is said before the screen is taken; an import is
// given a moment to finish first.
bool catalogueIsFree(const std::string& path) {
  const std::string holder = catalogueHolderAfter(path, 1.0);
  if (holder.empty()) return true;
  // The holder's name is whatever that process called itself: escaped, as every message quoting outside text.
  const std::string message = "il catalogo " + path + " è in uso da " + holder + ": chiuderlo e riprovare";
  std::fprintf(stderr, "zolmira: %s\n", terminalSafe(message).c_str());
  return false;
}

// The command line with a last line of defence: every failure is meant to
// be said and to end in status 3, but should one still escape as an
// exception it is named and ends the same way, never in an abort.
CommandLineRun commandLineGuarded(int argc, char** argv) {
  try {
    return runCommandLine(argc, argv, putErrorPolicyInForce);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "zolmira: %s\n", runTimeErrorMessage(RunTimeError::OutOfMemory));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zolmira: errore inatteso: %s\n", terminalSafe(error.what()).c_str());
  } catch (...) {
    std::fprintf(stderr, "zolmira: errore inatteso\n");
  }
  std::fflush(stdout);
  CommandLineRun failed;
  failed.exitStatus = ExitStatus::FileError;
  return failed;
}

}  // namespace

int main(int argc, char** argv) {
  std::string cataloguePath = "ZOLMIRA.REL";
  if (argc > 1) {
    // As on the screens, a failing step is recorded and has no effect.
    const CommandLineRun run = commandLineGuarded(argc, argv);
    if (!run.startInteractive) return run.exitStatus;
    cataloguePath = run.cataloguePath;
  }
  if (!catalogueIsFree(cataloguePath)) return 1;

  Program program;
  program.catalogue = std::make_unique<CatalogueFile>(cataloguePath);
  setUncaughtErrorHook(giveBackTerminalBeforeMessage);

  auto terminal = openTerminal();
  if (!terminal) {
    std::fprintf(stderr, "zolmira: %s\n", terminal.error().c_str());
    return 1;
  }
  program.terminal = std::move(terminal).value();
  program.console = std::make_unique<TextConsole>(*program.terminal, program.clock);
  TextConsole& console = *program.console;
  program.toneOutput = openToneOutput();
  program.tune = std::make_unique<TunePlayer>(*program.toneOutput);
  TunePlayer& tune = *program.tune;
  // Room in a full tone queue is awaited in the console's one wait, so the
  // terminal is looked at meanwhile: a terminal that goes away ends the
  // program at once, during the title too.
  tune.setWhileWaiting([&console] { console.wait(kNoDeadline); });
  // The first beep waits for the title tune, which may play for twenty
  // seconds more, but only where it is heard: without a sound device the
  // main screen comes at once.
  if (program.toneOutput->audible()) console.setTuneCheck([&tune] { return !tune.isPlaying(); });
  program.printerSink = openDefaultPrinter();
  program.printer = std::make_unique<PrinterChannel>(*program.printerSink);

  // An end request (the break key, an end signal, the terminal gone) unwinds
  // to here from the wait or the drawing it came in, so that every ending
  // closes the catalogue the same way.
  int status = 0;
  try {
    showTitle(console, tune);
    putErrorPolicyInForce();
    program.catalogue->openCatalogue();
    runMainMenu(console, *program.printer, *program.catalogue);
  } catch (const EndRequested& end) {
    status = exitStatusFor(end.request);
  }
  return endProgram(program, status);
}
