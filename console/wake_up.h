// The one place where the program thread sleeps, and the way to wake it.
//
// Every wait of the program (a key, the title's delays, "Modificato", the
// tune, the printer) ends in one poll() on the descriptor it watches (the
// terminal's) and on a wake-up pipe.  The end signals' handler, the tone
// thread (the tune has ended, or there is room in its queue) and the printer
// worker (a job's outcome is known) write to the pipe, so no wait needs to
// look at anything on a timer: a program at rest does not wake at all.
//
// Convention: plain values; nothing here fails in a way a caller must handle
// (without the pipe, a wait still ends at its descriptor or its deadline).
#pragma once

#include <chrono>

// A timeout meaning no deadline: the wait ends only when something happens.
inline constexpr std::chrono::milliseconds kNoDeadline = std::chrono::milliseconds::max();

// Makes the pipe, once.  Call on the program thread before anything that may
// wake it (a signal handler, a worker thread) is set going.
void openWakeUpChannel();

// Ends the program thread's current wait, or its next one if it is not
// waiting.  Async-signal-safe, callable from any thread.
void wakeProgramThread();

enum class WaitEnd {
  Ready,     // `fd` has input (or its end: no byte to read)
  HungUp,    // `fd` has been hung up, or fails
  WokenUp,   // wakeProgramThread(), or a signal interrupted the sleep
  Deadline,  // `timeout` passed
};

// Sleeps until one of the above (fd < 0: no descriptor is watched; timeout 0:
// only looks; kNoDeadline: no deadline).  The wake-ups it reports are taken.
WaitEnd sleepUntilWoken(int fd, std::chrono::milliseconds timeout);
