// A go-between for a print server's socket that loses one answer: it
// passes every connection's bytes both ways, except that on the first
// connection whose request holds a given mark, nothing the server answers
// from then on reaches the client.  The request itself does reach the
// server, which acts on it; the client waits in vain, as it would when an
// answer is lost on the way.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

class AnswerDroppingProxy {
 public:
  // Listens on `path`, passing to the server listening on `serverSocket`.
  AnswerDroppingProxy(std::string serverSocket, std::string path, std::string mark);
  ~AnswerDroppingProxy();
  AnswerDroppingProxy(const AnswerDroppingProxy&) = delete;
  AnswerDroppingProxy& operator=(const AnswerDroppingProxy&) = delete;

  const std::string& path() const { return path_; }
  // Whether an answer has been lost yet.
  bool dropped() const { return dropped_; }

 private:
  void acceptConnections(int listening);
  void pass(int client);

  std::string serverSocket_;
  std::string path_;
  std::string mark_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> dropped_{false};
  std::thread acceptor_;
  std::vector<std::thread> connections_;  // the acceptor's only, joined after it
};
