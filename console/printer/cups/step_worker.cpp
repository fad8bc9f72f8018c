#include "console/printer/cups/step_worker.h"

#include <pthread.h>
#include <signal.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// Shared by the owner and the thread; the thread keeps it alive as long as
// it runs.
struct StepWorker::Queue {
  std::mutex mutex;
  std::condition_variable wake;  // a step queued, or stopping
  std::deque<std::function<void()>> steps;
  bool stopping = false;  // the owner is gone: end once the steps are done
};

void StepWorker::workOff(const std::shared_ptr<Queue>& queue) {
  // A peer that hangs up makes a socket write raise SIGPIPE on the writing
  // thread; here it must only fail the write, never end the program.  The
  // end signals are the program thread's to act on.
  sigset_t blocked;
  sigemptyset(&blocked);
  for (int signalNumber : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM}) sigaddset(&blocked, signalNumber);
  pthread_sigmask(SIG_BLOCK, &blocked, nullptr);

  std::unique_lock lock(queue->mutex);
  while (true) {
    queue->wake.wait(lock, [&] { return queue->stopping || !queue->steps.empty(); });
    if (queue->steps.empty()) return;  // stopping, and nothing left to do
    std::function<void()> step = std::move(queue->steps.front());
    queue->steps.pop_front();
    lock.unlock();
    step();
    lock.lock();
  }
}

StepWorker::StepWorker() : queue_(std::make_shared<Queue>()) {
  std::thread([queue = queue_] { workOff(queue); }).detach();
}

StepWorker::~StepWorker() {
  std::lock_guard lock(queue_->mutex);
  queue_->stopping = true;
  queue_->wake.notify_all();
}

void StepWorker::post(std::function<void()> step) {
  std::lock_guard lock(queue_->mutex);
  queue_->steps.push_back(std::move(step));
  queue_->wake.notify_all();
}
