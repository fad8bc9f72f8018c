// SIGKILL at random moments while a scripted session saves records (the
// save driver: the real insert, search and modify screen writing the real
// file), then a look at the file: its length a multiple of 47, every
// record the driver works on either never written or exactly one of its
// generations, never older than before the kill, the record under way its
// old or its new 47 bytes, and the record nobody touches as it was.
// ZOLMIRA_KILLS sets the number of kills (30 by default; `make long` 300).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "tests/catalogue/save_session.h"
#include "tests/support/catalogue_invariants.h"
#include "tests/support/temporary_folder.h"

namespace {

const std::string kUntouched = "PUrea                46 0 0 0 0 0 0    850.00\n\r";
constexpr int kUntouchedNumber = 7;

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string recordText(const std::string& file, int n) {
  const FertiliserRecord record = recordAt(file, n);
  return std::string(record.bytes.begin(), record.bytes.end());
}

// One run of the driver, from its start to the kill.
struct DriverRun {
  std::string output;  // what it printed
  bool killedDuringSave() const {
    const size_t confirm = output.rfind("confirm");
    return confirm != std::string::npos && output.find("asked", confirm) == std::string::npos;
  }
  // The number and generation of the last save it started; {0, 0} if none.
  std::pair<int, int> lastSave() const {
    const size_t confirm = output.rfind("confirm");
    if (confirm == std::string::npos) return {0, 0};
    int n = 0, g = 0;
    std::sscanf(output.c_str() + confirm, "confirm %d %d", &n, &g);
    return {n, g};
  }
};

int countOf(const std::string& text, const std::string& word) {
  int count = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
  return count;
}

// Starts the driver on `path`, lets it start `saves` saves, waits `pause`
// and kills it.
DriverRun runAndKill(const std::string& path, int saves, std::chrono::microseconds pause) {
  int ends[2];
  EXPECT_EQ(pipe(ends), 0);
  const pid_t child = fork();
  if (child == 0) {
    dup2(ends[1], STDOUT_FILENO);
    close(ends[0]);
    close(ends[1]);
    execl(SAVE_DRIVER, SAVE_DRIVER, path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ends[1]);
  DriverRun run;
  char buffer[4096];
  while (countOf(run.output, "confirm") < saves) {
    pollfd input{ends[0], POLLIN, 0};
    if (poll(&input, 1, 10000) <= 0) break;
    const ssize_t got = read(ends[0], buffer, sizeof buffer);
    if (got <= 0) break;
    run.output.append(buffer, static_cast<size_t>(got));
  }
  EXPECT_GE(countOf(run.output, "confirm"), saves) << "the driver stopped saving";
  std::this_thread::sleep_for(pause);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the driver ended by itself";
  for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;)
    run.output.append(buffer, static_cast<size_t>(got));
  close(ends[0]);
  return run;
}

TEST(SaveKill, EveryRecordIsItsOldOrItsNewBytesAfterEveryKill) {
  const char* setting = std::getenv("ZOLMIRA_KILLS");
  const int kills = setting != nullptr && *setting != 0 ? std::atoi(setting) : 30;
  TemporaryFolder folder;
  const std::string path = folder.path() + "/ZOLMIRA.REL";
  std::ofstream(path, std::ios::binary) << std::string(static_cast<size_t>(kUntouchedNumber - 1) * recordLength, '\0')
                                        << kUntouched;

  std::mt19937 random(14);
  std::map<int, int> generation;  // of each driven record, as last seen
  int killsDuringSave = 0, saves = 0;
  for (int kill = 1; kill <= kills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const DriverRun run =
        runAndKill(path, 1 + static_cast<int>(random() % 4), std::chrono::microseconds(random() % 3000));
    const std::string file = fileBytes(path);
    ASSERT_EQ(catalogueFault(file), "");
    ASSERT_EQ(recordText(file, kUntouchedNumber), kUntouched);
    for (int n : kSavedNumbers) {
      const std::string record = recordText(file, n);
      const int g = savedGeneration(record);
      if (g == 0) {
        ASSERT_EQ(record, std::string(recordLength, '\0'))
            << "record " << n << " is neither absent nor one the driver wrote";
      } else {
        ASSERT_EQ(record, savedRecord(n, g)) << "record " << n << " is torn";
      }
      ASSERT_GE(g, generation[n]) << "record " << n << " went back";
      generation[n] = g;
    }
    const auto [n, g] = run.lastSave();
    if (n != 0) {
      EXPECT_TRUE(generation[n] == g || generation[n] == g - 1) << "record " << n << " under way";
    }
    killsDuringSave += run.killedDuringSave() ? 1 : 0;
  }
  for (const auto& [n, g] : generation) saves += g;
  std::printf("%d kills, %d of them between a confirmation and the next question, %d saves kept\n", kills,
              killsDuringSave, saves);
  EXPECT_GT(saves, kills / 2);
}

}  // namespace
