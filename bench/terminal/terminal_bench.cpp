// Measures the program on an emulated terminal (not a test; figures only):
//   - time from start to the first output and to the first complete frame;
//   - bytes sent for a full main screen (drawn again after leaving the help
//     page) and for one Down move in the menu;
//   - CPU time the program uses over 10 s idling at the main menu.
// Usage: terminal_bench PROGRAM [TERM]
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/vterm/vterm_session.h"
#include "tests/support/temporary_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

double cpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(content.substr(content.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [TERM]\n", argv[0]);
    return 2;
  }
  TemporaryFolder directory{"zolmira-e2e"};
  VtermSession session;
  std::string term = argc > 2 ? argv[2] : "xterm-256color";
  Clock::time_point start = Clock::now();
  if (!session.start({.binary = argv[1], .workingDirectory = directory.path(), .term = term})) {
    std::fprintf(stderr, "%s\n", session.error().c_str());
    return 1;
  }
  session.waitForOutput(10s);
  double firstOutput = msSince(start);
  session.waitForQuiet(50ms, 10s);
  double firstFrame = msSince(start) - 50;
  size_t firstFrameBytes = session.bytesReceived();

  auto mainShown = [&] { return session.rowText(4, 34, 13) == "Z O L M I R A"; };
  bool pressed = false;
  if (!session.waitFor(
          [&] {
            if (mainShown()) return true;
            if (!pressed) {
              session.typeText(" ");
              pressed = true;
            }
            return false;
          },
          40s)) {
    std::fprintf(stderr, "no main screen%s\n", session.screenDump().c_str());
    return 1;
  }
  double mainScreen = msSince(start);

  // A full main screen: Help, then back.
  session.typeText("h");
  session.waitForQuiet();
  session.pressKey(VTERM_KEY_ENTER);
  session.waitForText(2, 24, "Ottimizzazione della concimazione", 10s);
  size_t before = session.bytesReceived();
  session.pressKey(VTERM_KEY_ESCAPE);
  session.waitFor(mainShown, 10s);
  size_t mainScreenBytes = session.bytesReceived() - before;

  before = session.bytesReceived();
  session.pressKey(VTERM_KEY_DOWN);
  session.waitForQuiet();
  size_t downBytes = session.bytesReceived() - before;

  double cpuBefore = cpuSeconds(session.pid());
  Clock::time_point idleStart = Clock::now();
  session.waitForQuiet(10s, 11s);
  double idleSeconds = msSince(idleStart) / 1000;
  double cpuIdle = cpuSeconds(session.pid()) - cpuBefore;

  std::printf("TERM=%s\n", term.c_str());
  std::printf("first output after         %8.1f ms\n", firstOutput);
  std::printf("first frame complete after %8.1f ms (%zu bytes)\n", firstFrame, firstFrameBytes);
  std::printf("main screen after          %8.1f ms (title ended with a key)\n", mainScreen);
  std::printf("full main screen           %8zu bytes\n", mainScreenBytes);
  std::printf("one Down move              %8zu bytes\n", downBytes);
  std::printf("CPU idling at main menu    %8.3f s over %.1f s = %.2f %% of a core\n", cpuIdle, idleSeconds,
              100 * cpuIdle / idleSeconds);
  session.pressKey(VTERM_KEY_ESCAPE);
  int status = 0;
  session.waitForExit(&status, 10s);
  return 0;
}
