// Runs blocking steps one after another on a thread of its own, so that the
// caller never waits for them.  The thread owns what it works on: the steps
// still queued or running when the worker goes are worked off without
// holding anybody up, and the program's end cuts them off wherever they are.
#pragma once

#include <functional>
#include <memory>

class StepWorker {
 public:
  StepWorker();
  // Lets the thread end once its steps are done; waits for none of them.
  ~StepWorker();
  StepWorker(const StepWorker&) = delete;
  StepWorker& operator=(const StepWorker&) = delete;

  // Queues `step` behind the steps already queued.
  void post(std::function<void()> step);

 private:
  struct Queue;
  static void workOff(const std::shared_ptr<Queue>& queue);
  std::shared_ptr<Queue> queue_;
};
