#include "console/printer/cups/step_worker.h"

#include <pthread.h>
#include <signal.h>

StepWorker::StepWorker() : thread_([this] { loop(); }) {}

StepWorker::~StepWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

int StepWorker::run(std::function<int()> step, std::chrono::milliseconds deadline, int overrun) {
  auto task = std::make_shared<Task>();
  task->step = std::move(step);
  std::unique_lock lock(mutex_);
  queue_.push_back(task);
  wake_.notify_all();
  if (!ended_.wait_for(lock, deadline, [&] { return task->done; })) return overrun;
  return task->result;
}

void StepWorker::loop() {
  // A peer that hangs up makes a socket write raise SIGPIPE on the writing
  // thread; here it must only fail the write, never end the program.
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    auto task = queue_.front();
    queue_.pop_front();
    lock.unlock();
    int result = task->step();
    lock.lock();
    task->result = result;
    task->done = true;
    ended_.notify_all();
  }
}
