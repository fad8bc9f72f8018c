/*
 * Starts a private CUPS scheduler for a test, drives it with the command-line tools and takes it
 * down again. SetUp skips or prepares the folder and calls startFailure, which writes the
 * configuration, installs the backend, forks the scheduler and polls until it answers. After that,
 * tests reach the server through admin, the queue's printer through files in dir_ named after the
 * queue, and the scheduler process through signals. TearDown tells from scheduler_ and dir_ how
 * far the start got.
 */
#include "tests/console/printer/cups/cupsd_fixture.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "tests/console/printer/cups/program_run.h"
#include "tests/support/temporary_folder.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {
constexpr auto kStartWait = 20s;
constexpr auto kStopWait = 10s;

void writeFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A missing file reads as "", so printed() can be asked before anything has been printed.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The scheduler may exit on its own (a bad configuration); reaps it if so.
bool hasExited(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == pid; }
}  // namespace

// GoogleTest calls TearDown even after a skip or a fatal failure here, so an early exit must leave
// dir_ and scheduler_ showing what there is to undo.
void CupsdFixture::SetUp() {
  if (geteuid() != 0)
    GTEST_SKIP() << "the print server tests need root: only a root scheduler runs the test backend as its owner";
  for (const char* tool :
       {"cupsd", "lpadmin", "lpstat", "cupsdisable", "cupsreject", "cupsenable", "cupsaccept", "cups-config"}) {
    if (findProgram(tool).empty()) GTEST_SKIP() << tool << " is not installed (packages cups-daemon, cups-client)";
  }
  dir_ = makeSocketFolder("zolmira-cups");
  ASSERT_FALSE(dir_.empty()) << "no temporary folder with a path short enough for a socket";
  std::string failure = startFailure();
  ASSERT_EQ(failure, "") << log();
  setenv("CUPS_SERVER", socket_.c_str(), 1);
}

std::string CupsdFixture::startFailure() {
  fs::path root = dir_;
  socket_ = (root / "cups.sock").string();
  for (const char* sub : {"spool", "temp", "cache", "state", "bin", "bin/backend"}) fs::create_directories(root / sub);

  // Only the socket, no port; nothing announced or shared; anyone on the
  // socket may do anything, as the tests administer the server themselves.
  // One line of each configuration file to a line of source.
  // clang-format off
  writeFile(root / "cupsd.conf",
            "Listen " + socket_ + "\n"
            "Browsing Off\n"
            "BrowseLocalProtocols none\n"
            "DefaultShared No\n"
            "WebInterface No\n"
            "LogLevel info\n"
            "DefaultAuthType None\n"
            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
            "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
  // Every file the scheduler keeps lies in this folder; its log goes to
  // cupsd.log through stderr.
  writeFile(root / "cups-files.conf",
            "ServerRoot " + dir_ + "\n"
            "RequestRoot " + dir_ + "/spool\n"
            "TempDir " + dir_ + "/temp\n"
            "CacheDir " + dir_ + "/cache\n"
            "StateDir " + dir_ + "/state\n"
            "ServerBin " + dir_ + "/bin\n"
            "Printcap " + dir_ + "/printcap\n"
            "ErrorLog stderr\n"
            "AccessLog " + dir_ + "/access_log\n"
            "PageLog " + dir_ + "/page_log\n"
            "FileDevice No\n"
            "User lp\n"
            "Group lp\n"
            "SystemGroup root\n");
  // clang-format on

  // The system's helpers as they are; the backends are the test's own.
  std::string systemServerBin;
  if (runProgram({findProgram("cups-config"), "--serverbin"}, &systemServerBin) != 0) return "cups-config failed";
  while (!systemServerBin.empty() && std::isspace(static_cast<unsigned char>(systemServerBin.back())))
    systemServerBin.pop_back();
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(systemServerBin, error)) {
    // The system's backend folder is left out because bin/backend already exists here and holds
    // the test's own.
    if (entry.is_directory() && entry.path().filename() != "backend")
      fs::create_directory_symlink(entry.path(), root / "bin" / entry.path().filename());
  }
  // Owned by root and closed to everyone else, the backend runs as root and
  // can write into this folder; the scheduler refuses one others can change.
  fs::path backend = root / "bin/backend/zoltest";
  if (!fs::copy_file(ZOLMIRA_TEST_BACKEND, backend, error)) return "cannot copy the test backend: " + error.message();
  // The copy takes over the source's mode, so the bits have to be replaced: a backend built as
  // 0755 ends up 0700.
  fs::permissions(backend, fs::perms::owner_all, fs::perm_options::replace);

  std::string cupsd = findProgram("cupsd");
  std::string conf = dir_ + "/cupsd.conf", files = dir_ + "/cups-files.conf", logPath = dir_ + "/cupsd.log";
  scheduler_ = fork();
  if (scheduler_ < 0) return "fork failed";
  if (scheduler_ == 0) {
    int out = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, 1);
    dup2(out, 2);
    // With -f the scheduler stays in the foreground, so the forked pid remains the one to wait for
    // and signal.
    execl(cupsd.c_str(), cupsd.c_str(), "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }

  // The scheduler gives no sign of being ready but its answer to lpstat.
  std::string lpstat = findProgram("lpstat");
  auto end = std::chrono::steady_clock::now() + kStartWait;
  while (std::chrono::steady_clock::now() < end) {
    if (hasExited(scheduler_)) {
      // The child has been reaped; if its pid were kept, TearDown would signal a number that may
      // by then belong to another process.
      scheduler_ = -1;
      return "the scheduler ended at once";
    }
    std::string answer;
    runProgram({lpstat, "-h", socket_, "-r"}, &answer);
    // An answer of "scheduler is not running" does not contain this text, so the loop goes on.
    if (answer.find("scheduler is running") != std::string::npos) return "";
    std::this_thread::sleep_for(50ms);
  }
  return "the scheduler did not come up";
}

void CupsdFixture::TearDown() {
  unsetenv("CUPS_SERVER");
  if (HasFailure() && !dir_.empty()) std::cerr << "scheduler log:\n" << log();
  if (scheduler_ > 0) {
    // SIGTERM would stay pending on a scheduler that freezeServer left stopped, so it is continued
    // first.
    kill(scheduler_, SIGCONT);
    kill(scheduler_, SIGTERM);
    auto end = std::chrono::steady_clock::now() + kStopWait;
    while (!hasExited(scheduler_)) {
      if (std::chrono::steady_clock::now() >= end) {
        kill(scheduler_, SIGKILL);
        waitpid(scheduler_, nullptr, 0);
        break;
      }
      std::this_thread::sleep_for(20ms);
    }
    scheduler_ = -1;
  }
  if (!dir_.empty()) {
    std::error_code error;
    fs::remove_all(dir_, error);
  }
}

void CupsdFixture::addQueue(const std::string& name, bool makeDefault) {
  // After -p, lpadmin takes -E as enable and accept; before it, -E would ask for encryption. The
  // URI's scheme picks bin/backend/zoltest, and for the queue listing its path is dir_/listing,
  // the stem of listing.out, listing.trouble and listing.stall.
  admin("lpadmin", {"-p", name, "-E", "-v", "zoltest:" + dir_ + "/" + name});
  if (makeDefault) admin("lpadmin", {"-d", name});
}

// The program's path and the socket go in front of the caller's arguments: lpstat with -o listing
// runs as lpstat -h socket -o listing. A non-zero status is a non-fatal failure, so the test goes
// on and still gets the output.
std::string CupsdFixture::admin(const std::string& tool, std::vector<std::string> args) {
  args.insert(args.begin(), {findProgram(tool), "-h", socket_});
  std::string output;
  int status = runProgram(args, &output);
  EXPECT_EQ(status, 0) << tool << ": " << output;
  return output;
}

void CupsdFixture::makeTrouble(const std::string& queue, const std::string& reason) {
  writeFile(fs::path(dir_) / (queue + ".trouble"), reason + "\n");
}

void CupsdFixture::stall(const std::string& queue) { writeFile(fs::path(dir_) / (queue + ".stall"), ""); }

// Watches for queue.stalled, not the queue.stall that stall() writes. This class does not create
// it, so it has to come from the printer's side.
bool CupsdFixture::jobHeld(const std::string& queue, std::chrono::milliseconds wait) {
  auto end = std::chrono::steady_clock::now() + wait;
  while (!fs::exists(fs::path(dir_) / (queue + ".stalled"))) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

void CupsdFixture::release(const std::string& queue) {
  std::error_code error;
  fs::remove(fs::path(dir_) / (queue + ".stall"), error);
}

// Only the scheduler's own pid is stopped; a backend it has already started is a separate process
// and runs on.
void CupsdFixture::freezeServer() { kill(scheduler_, SIGSTOP); }

void CupsdFixture::thawServer() { kill(scheduler_, SIGCONT); }

std::string CupsdFixture::printed(const std::string& queue) const {
  return readFile(fs::path(dir_) / (queue + ".out"));
}

// Without -W, lpstat lists only unfinished jobs, so "" means none are left. It needs an answering
// server, so call it after thawServer, not while the server is frozen.
std::string CupsdFixture::waitingJobs(const std::string& queue) { return admin("lpstat", {"-o", queue}); }

std::string CupsdFixture::log() const { return readFile(fs::path(dir_) / "cupsd.log"); }
