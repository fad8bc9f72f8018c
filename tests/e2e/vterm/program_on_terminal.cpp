/*
 * Puts the program on an emulated terminal inside a temporary home directory and turns each
 * outcome into a gtest result that carries the reason or a screen dump. start comes first: it
 * checks the binary, writes the sound configuration and then launches. reachMainScreen gets past
 * the title, after which the waits and the exit status read the same session.
 */
#include "tests/e2e/vterm/program_on_terminal.h"

#include <unistd.h>
#include <cstdlib>
#include <fstream>

std::string programBinary() {
  const char* path = std::getenv("ZOLMIRA_BINARY");
  // A variable that is set but empty counts as unset.
  return path && *path ? path : ZOLMIRA_DEFAULT_BINARY;
}

namespace {

void writeSoundConfiguration(const std::string& home, SoundDevice sound) {
  if (sound == SoundDevice::Unchanged) return;
  std::ofstream file(home + "/.asoundrc");
  if (sound == SoundDevice::None) file << "pcm.!default {\n  type hw\n  card 99\n}\n";
  if (sound == SoundDevice::Null) file << "pcm.!default {\n  type null\n}\n";
}

}  // namespace

::testing::AssertionResult ProgramOnTerminal::start(VtermSession::Options options, SoundDevice sound) {
  if (programBinary().empty() || access(programBinary().c_str(), X_OK) != 0) {
    return ::testing::AssertionFailure() << "program not built: " << programBinary();
  }
  // This has to precede the launch, because ALSA reads .asoundrc from the HOME the program is
  // given.
  writeSoundConfiguration(directory.path(), sound);
  options.binary = programBinary();
  options.workingDirectory = directory.path();
  if (!session.start(options)) return ::testing::AssertionFailure() << session.error();
  return ::testing::AssertionSuccess();
}

bool ProgramOnTerminal::mainScreenShown() const { return session.rowText(4, 34, 13) == "Z O L M I R A"; }

::testing::AssertionResult ProgramOnTerminal::reachMainScreen(std::chrono::milliseconds timeout) {
  bool keyPressed = false;
  bool shown = session.waitFor(
      [&] {
        if (mainScreenShown()) return true;
        // The space waits for the first output and is sent once; the condition runs many times,
        // and a second space could reach the main screen as a command.
        if (!keyPressed && session.bytesReceived() > 0) {
          session.typeText(" ");
          keyPressed = true;
        }
        return false;
      },
      timeout);
  if (shown) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no main screen" << session.screenDump();
}

::testing::AssertionResult ProgramOnTerminal::waitForText(int row, int column, const std::string& text,
                                                          std::chrono::milliseconds timeout) {
  if (session.waitForText(row, column, text, timeout)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no \"" << text << "\" at " << row << "," << column << session.screenDump();
}

int ProgramOnTerminal::exitStatus(std::chrono::milliseconds timeout) {
  int status = -1;
  if (!session.waitForExit(&status, timeout)) return -1;
  return status;
}
