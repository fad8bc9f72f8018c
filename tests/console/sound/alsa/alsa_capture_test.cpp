// Through the real sound library: ALSA's file plugin, set up as the default
// device in a private HOME, captures what the program plays, and the capture
// must hold exactly the samples of the offline render.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "console/sound/square_wave.h"
#include "console/sound/tune_commands.h"
#include "tests/console/sound/wav_file.h"
#include "tests/support/temporary_folder.h"

extern char** environ;

namespace {

constexpr const char* kShortTune = "MBT150L8O2DP8L32EL16F+A";

struct ProbeRun {
  int exitStatus = -1;
  std::string output;  // stdout and stderr together
};

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Runs the probe with HOME set to `home`, everything else inherited.
ProbeRun runProbe(const std::string& home, const std::string& text) {
  std::vector<std::string> variables{"HOME=" + home};
  for (char** variable = environ; *variable != nullptr; ++variable)
    if (std::strncmp(*variable, "HOME=", 5) != 0) variables.emplace_back(*variable);
  std::vector<char*> envp;
  envp.reserve(variables.size() + 1);
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);

  std::string outputPath = home + "/probe-output.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::string program = ZOLMIRA_TUNE_PROBE;
  std::string argument = text;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  ProbeRun run;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  run.output = readFile(outputPath);
  return run;
}

class AlsaCapture : public testing::Test {
 protected:
  void SetUp() override {
    home_ = makeTemporaryFolder("zolmira-tune");
    ASSERT_FALSE(home_.empty());
  }
  void TearDown() override { removeTemporaryFolder(home_); }
  void writeAsoundrc(const std::string& text) { std::ofstream(home_ + "/.asoundrc") << text; }
  std::string home_;
};

TEST_F(AlsaCapture, TheFilePluginReceivesTheOfflineRender) {
  std::string capturePath = home_ + "/capture.raw";
  writeAsoundrc("pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"" + capturePath +
                "\"\n  format \"raw\"\n}\n");
  ProbeRun run = runProbe(home_, kShortTune);
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_EQ(run.output, "");

  std::vector<ToneEntry> entries;
  TuneSettings settings;
  interpretTune(kShortTune, settings, [&](ToneEntry entry) { entries.push_back(entry); });
  std::vector<int16_t> expected = renderTones(entries, 48000);

  std::string raw = readFile(capturePath);
  ASSERT_EQ(raw.size() % 2, 0u);
  std::vector<int16_t> captured(raw.size() / 2);
  std::memcpy(captured.data(), raw.data(), raw.size());
  // The writes come in paced chunks; whatever their size, the samples must be
  // the render's, in order, with at most silence after them.
  ASSERT_GE(captured.size(), expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), captured.begin()));
  EXPECT_TRUE(std::all_of(captured.begin() + static_cast<long>(expected.size()), captured.end(),
                          [](int16_t sample) { return sample == 0; }));
}

TEST_F(AlsaCapture, NoDeviceFallsBackToSilenceWithoutAWord) {
  // A default device that cannot open: the library's complaints must stay unseen.
  writeAsoundrc("pcm.!default {\n  type hw\n  card 9\n}\n");
  ProbeRun run = runProbe(home_, "MBT255L64O2AA");
  EXPECT_EQ(run.exitStatus, 4);
  EXPECT_EQ(run.output, "");
}

}  // namespace
