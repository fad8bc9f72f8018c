#include "console/wake_up.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>

namespace {

// Written once, before any handler or thread that reads them exists.
volatile sig_atomic_t gReadEnd = -1;
volatile sig_atomic_t gWriteEnd = -1;

// Empties the pipe: the wake-ups it held are all answered by this one return.
void takeWakeUps() {
  std::array<char, 64> bytes{};
  while (read(gReadEnd, bytes.data(), bytes.size()) > 0) {}
}

}  // namespace

void openWakeUpChannel() {
  if (gReadEnd >= 0) return;
  int ends[2] = {-1, -1};
  if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return;
  gWriteEnd = ends[1];
  gReadEnd = ends[0];
}

void wakeProgramThread() {
  const int fd = gWriteEnd;
  if (fd < 0) return;
  const int savedErrno = errno;  // a signal handler must leave errno as it found it
  const char byte = 1;
  // A full pipe already holds a wake-up: a failed write loses nothing.
  [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
  errno = savedErrno;
}

WaitEnd sleepUntilWoken(int fd, std::chrono::milliseconds timeout) {
  std::array<pollfd, 2> watched{};
  nfds_t count = 0;
  if (fd >= 0) watched[count++] = {fd, POLLIN, 0};
  const int wakeFd = gReadEnd;
  if (wakeFd >= 0) watched[count++] = {wakeFd, POLLIN, 0};
  const int pollTimeout = timeout == kNoDeadline ? -1 : static_cast<int>(std::min<long long>(timeout.count(), 1 << 30));
  const int ready = poll(watched.data(), count, pollTimeout);
  if (ready < 0) return WaitEnd::WokenUp;  // a signal: its handler may have left work to do
  if (ready == 0) return WaitEnd::Deadline;
  WaitEnd end = WaitEnd::WokenUp;
  for (nfds_t i = 0; i < count; ++i) {
    const short events = watched[i].revents;
    if (events == 0) continue;
    if (watched[i].fd == wakeFd) {
      takeWakeUps();
    } else if ((events & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      end = WaitEnd::HungUp;
    } else if (end != WaitEnd::HungUp) {
      end = WaitEnd::Ready;
    }
  }
  return end;
}
