/*
 * Gathers failed record numbers as flags and words them for a message. The count kept by add must
 * match the flags, because unreadableNumbersText subtracts from it to learn how many numbers are
 * still unlisted, while runsOf rebuilds the ascending runs from the flags alone.
 */
#include "catalogue/unreadable_records.h"

#include <algorithm>
#include <vector>

void UnreadableRecords::add(int n, int error) {
  // A repeated number stops here, so it is counted once and cannot replace firstError.
  if (n < 1 || n > catalogueCapacity || numbers[n]) return;
  numbers[n] = true;
  if (count++ == 0) firstError = error;
}

namespace {

struct Run {
  int first, last;
};

std::vector<Run> runsOf(const UnreadableRecords& unreadable) {
  std::vector<Run> runs;
  for (int n = 1; n <= catalogueCapacity; ++n) {
    if (!unreadable.numbers[n]) continue;
    if (!runs.empty() && runs.back().last == n - 1)
      runs.back().last = n;
    else
      runs.push_back({n, n});
  }
  return runs;
}

std::string runText(const Run& run) {
  if (run.first == run.last) return std::to_string(run.first);
  // Two neighbours read better as a list than as a range.
  const char* joint = run.last == run.first + 1 ? ", " : "-";
  return std::to_string(run.first) + joint + std::to_string(run.last);
}

}  // namespace

std::string unreadableNumbersText(const UnreadableRecords& unreadable, size_t width) {
  const std::vector<Run> runs = runsOf(unreadable);
  std::string text;
  int listed = 0;
  for (const Run& run : runs) {
    const std::string next = (text.empty() ? "" : ", ") + runText(run);
    const int inRun = run.last - run.first + 1;
    const int after = unreadable.count - listed - inRun;
    // Room is kept for the " e altri N" that may have to follow.
    const size_t tail = after > 0 ? std::string(" e altri ").size() + std::to_string(after).size() : 0;
    // The first run is written even when too wide. With 3, 17-20 and 50 in width 15, adding ",
    // 17-20" needs 1 + 7 + 10 = 18, so the result is "3 e altri 5".
    if (!text.empty() && text.size() + next.size() + tail > width) {
      return text + " e altri " + std::to_string(unreadable.count - listed);
    }
    text += next;
    listed += inRun;
  }
  return text;
}

std::string unreadableRecordsText(const UnreadableRecords& unreadable, bool capital, size_t width) {
  const std::string prefix = capital ? "Record " : "record ";
  const std::string suffix = unreadable.count == 1 ? " illeggibile" : " illeggibili";
  // The min keeps the unsigned subtraction from wrapping: width 10 against 19 fixed characters
  // leaves room 0.
  const size_t room = width == std::string::npos ? width : width - std::min(width, prefix.size() + suffix.size());
  return prefix + unreadableNumbersText(unreadable, room) + suffix;
}
