// The real program at rest: on the main screen and on every screen that
// waits for a key, neither its main thread nor any other wakes up, however
// long the user takes.  Counted from the kernel's own tally of voluntary
// context switches (/proc/PID/task/TID/status) over a few quiet seconds.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/e2e/vterm/program_on_terminal.h"

namespace {

// How long each screen is watched: a few seconds, or ZOLMIRA_REST_SECONDS.
std::chrono::seconds quietTime() {
  const char* setting = std::getenv("ZOLMIRA_REST_SECONDS");
  return std::chrono::seconds(setting != nullptr && std::atoi(setting) > 0 ? std::atoi(setting) : 2);
}
const std::string kUrea = "PUrea                46 0 0 0 0 0 0    850.00\n\r";

// Each thread's voluntary context switches so far, by thread id.
std::map<int, long> wakeUps(pid_t pid) {
  std::map<int, long> counts;
  std::error_code error;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
        counts[std::stoi(task.path().filename().string())] = std::stol(line.substr(line.find(':') + 1));
    }
  }
  return counts;
}

struct Rest {
  long mainThread = 0;
  long otherThreads = 0;
};

// The wake-ups over `time` with nothing typed.
Rest wakeUpsOver(pid_t pid, std::chrono::milliseconds time) {
  const std::map<int, long> before = wakeUps(pid);
  std::this_thread::sleep_for(time);
  Rest rest;
  for (const auto& [thread, count] : wakeUps(pid)) {
    const auto found = before.find(thread);
    const long woken = count - (found == before.end() ? 0 : found->second);
    (thread == pid ? rest.mainThread : rest.otherThreads) += woken;
  }
  return rest;
}

// Waits until no thread has woken for a second: the title tune may still
// play behind the main screen (also through the silent output, which takes
// its time).  Gives up after longer than any tune lasts.
void waitForTheTuneToEnd(pid_t pid) {
  const auto giveUp = std::chrono::steady_clock::now() + 40s;
  Rest rest;
  do {
    rest = wakeUpsOver(pid, 1s);
  } while ((rest.mainThread > 0 || rest.otherThreads > 0) && std::chrono::steady_clock::now() < giveUp);
}

// A screen that waits for a key, how it is reached from the main screen and
// left back to it, and what stands on it once it waits.
struct Screen {
  const char* name;
  const char* keys;
  int row;
  int column;  // 0: anywhere on the row
  const char* text;
  const char* leave;
};

bool standsThere(const VtermSession& session, const Screen& screen) {
  const std::string text = screen.text;
  if (screen.column == 0) return session.rowText(screen.row, 1, 80).find(text) != std::string::npos;
  return session.rowText(screen.row, screen.column, static_cast<int>(text.size())) == text;
}

const Screen kScreens[] = {
    {"main screen", "", 4, 34, "Z O L M I R A", ""}, {"help", "h\r", 2, 24, "Ottimizzazione della concimazione", "x"},
    {"listing", "S\r\r", 3, 1, "n.p.", "x"},         {"number of Ins. / Mod.", "i\r", 5, 0, "n. Concime :", "\r"},
    {"targets", "o\r", 3, 33, "OTTIMIZZAZIONE", ""}, {"results", "46\r\r\r\r\r\r\rS", 1, 35, "RISULTATI:", "x"},
};

class AtRest : public ::testing::TestWithParam<SoundDevice> {};

TEST_P(AtRest, NoThreadWakesUpOnAScreenThatWaitsForAKey) {
  ProgramOnTerminal program;
  std::ofstream(program.directory.path() + "/ZOLMIRA.REL", std::ios::binary) << kUrea;
  ASSERT_TRUE(program.start({}, GetParam()));
  ASSERT_TRUE(program.reachMainScreen(40s));
  waitForTheTuneToEnd(program.session.pid());
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    program.session.typeText(screen.keys);
    ASSERT_TRUE(program.session.waitFor([&] { return standsThere(program.session, screen); }, 10s))
        << program.session.screenDump();
    ASSERT_TRUE(program.session.waitForQuiet(300ms));
    const Rest rest = wakeUpsOver(program.session.pid(), quietTime());
    std::printf("%s: main thread %ld, other threads %ld wake-ups in %lld s\n", screen.name, rest.mainThread,
                rest.otherThreads, static_cast<long long>(quietTime().count()));
    // Generous: a wait on a timer wakes tens of times a second.
    EXPECT_LE(rest.mainThread, 1);
    EXPECT_LE(rest.otherThreads, 1);
    program.session.typeText(screen.leave);
    if (*screen.leave != 0) {
      ASSERT_TRUE(program.waitForText(4, 34, "Z O L M I R A"));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sound, AtRest, ::testing::Values(SoundDevice::None, SoundDevice::Null),
                         [](const ::testing::TestParamInfo<SoundDevice>& info) {
                           return info.param == SoundDevice::None ? std::string("NoSoundDevice")
                                                                  : std::string("NullSoundDevice");
                         });

}  // namespace
