// Runs blocking steps on a thread of its own, so that a caller waits for a
// step no longer than the deadline it gives.  A step that overruns keeps
// running to its end on the worker; the steps after it queue behind it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class StepWorker {
 public:
  StepWorker();
  // Lets the running step finish, drops the steps not yet started.
  ~StepWorker();
  StepWorker(const StepWorker&) = delete;
  StepWorker& operator=(const StepWorker&) = delete;

  // The step's result, or `overrun` when it has not ended within `deadline`.
  int run(std::function<int()> step, std::chrono::milliseconds deadline, int overrun);

 private:
  struct Task {
    std::function<int()> step;
    bool done = false;
    int result = 0;
  };
  void loop();

  std::mutex mutex_;
  std::condition_variable wake_;  // a task queued, or stopping
  std::condition_variable ended_;  // a task done
  std::deque<std::shared_ptr<Task>> queue_;
  bool stopping_ = false;
  std::thread thread_;
};
