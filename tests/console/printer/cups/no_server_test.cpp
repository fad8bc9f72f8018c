// A print server that is not there, or that takes the connection and never
// answers: the back end reports it instead of holding the program up.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/printer/cups/cups_printer_sink.h"
#include "tests/support/temporary_folder.h"

namespace {

class NoServerTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = makeSocketFolder("zolmira-noserver");
    ASSERT_FALSE(dir_.empty());
    setenv("CUPS_SERVER", (dir_ + "/cups.sock").c_str(), 1);
  }
  void TearDown() override {
    if (listener_ >= 0) close(listener_);
    unsetenv("CUPS_SERVER");
    std::filesystem::remove_all(dir_);
  }
  // A server that takes connections (the kernel's backlog does) and never reads.
  void listenAndHang() {
    listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener_, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path = dir_ + "/cups.sock";
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener_, 16), 0);
  }
  // How long an operation took, kept with the results for a reader.
  template <typename Operation>
  int timed(const char* name, Operation operation) {
    auto start = std::chrono::steady_clock::now();
    int error = operation();
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    RecordProperty(name, std::to_string(took.count()));
    return error;
  }

  std::string dir_;
  int listener_ = -1;
};

TEST_F(NoServerTest, MissingServerIsNoPrinter) {
  CupsPrinterSink sink;
  EXPECT_EQ(timed("open_seconds", [&] { return sink.open(); }), 68);
  sink.send("abc\r\n\f");
  EXPECT_EQ(timed("finish_seconds", [&] { return sink.finishJob(); }), 68);
}

TEST_F(NoServerTest, SilentServerIsATimeout) {
  listenAndHang();
  // The sink's own end (it waits for its worker) is part of what must end.
  {
    CupsPrinterSink sink;
    EXPECT_EQ(timed("open_seconds", [&] { return sink.open(); }), 24);
    sink.send("abc\r\n\f");
    EXPECT_EQ(timed("finish_seconds", [&] { return sink.finishJob(); }), 24);
  }
}

}  // namespace
