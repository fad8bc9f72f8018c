#include "console/wake_up.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

using std::chrono::milliseconds;

// A pipe whose read end the wait watches, as it watches the terminal.
struct Pipe {
  Pipe() { EXPECT_EQ(pipe(ends), 0); }
  ~Pipe() {
    for (int fd : ends)
      if (fd >= 0) close(fd);
  }
  int ends[2] = {-1, -1};
};

// Every wake-up left over from an earlier test is taken first.
void takeOldWakeUps() {
  while (sleepUntilWoken(-1, milliseconds{0}) == WaitEnd::WokenUp) {}
}

TEST(WakeUp, EachWaitEndsForWhatHappened) {
  openWakeUpChannel();
  struct Case {
    const char* what;
    void (*happen)(Pipe&);
    WaitEnd end;
  };
  const Case cases[] = {
      {"nothing", [](Pipe&) {}, WaitEnd::Deadline},
      {"a byte on the descriptor", [](Pipe& p) { EXPECT_EQ(write(p.ends[1], "k", 1), 1); }, WaitEnd::Ready},
      {"the other end closed",
       [](Pipe& p) {
         close(p.ends[1]);
         p.ends[1] = -1;
       },
       WaitEnd::HungUp},
      {"a wake-up", [](Pipe&) { wakeProgramThread(); }, WaitEnd::WokenUp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    takeOldWakeUps();
    Pipe pipe;
    c.happen(pipe);
    EXPECT_EQ(sleepUntilWoken(pipe.ends[0], milliseconds{50}), c.end);
  }
}

TEST(WakeUp, AnotherThreadEndsAWaitWithNoDeadline) {
  openWakeUpChannel();
  takeOldWakeUps();
  const auto start = std::chrono::steady_clock::now();
  std::thread waker([] {
    std::this_thread::sleep_for(milliseconds{100});
    wakeProgramThread();
  });
  EXPECT_EQ(sleepUntilWoken(-1, kNoDeadline), WaitEnd::WokenUp);
  waker.join();
  EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds{90});
}

TEST(WakeUp, AWakeUpBeforeTheWaitIsKeptForIt) {
  openWakeUpChannel();
  takeOldWakeUps();
  // Many wake-ups before one wait: that wait ends, and takes them all.
  for (int i = 0; i < 10'000; ++i) wakeProgramThread();
  EXPECT_EQ(sleepUntilWoken(-1, kNoDeadline), WaitEnd::WokenUp);
  EXPECT_EQ(sleepUntilWoken(-1, milliseconds{10}), WaitEnd::Deadline);
}

}  // namespace
