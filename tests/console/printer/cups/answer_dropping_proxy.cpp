/*
 * Relays Unix-socket connections and can swallow what the server sends back. The constructor binds
 * the path and starts an acceptor thread, which gives each accepted client its own thread running
 * pass(). The threads share stopping_, which ends their loops, and dropped_, which lets just one
 * connection lose its answers.
 */
#include "tests/console/printer/cups/answer_dropping_proxy.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

// Bounds each poll, so an idle loop still looks at stopping_ and the destructor's joins can
// finish.
constexpr int kPollMsec = 50;

sockaddr_un addressOf(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  return address;
}

int connectTo(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_un address = addressOf(path);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

bool writeAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    // send() may take only part of the bytes, hence the loop; MSG_NOSIGNAL turns a closed peer
    // into a failed return instead of a SIGPIPE.
    const ssize_t put = ::send(fd, bytes, size, MSG_NOSIGNAL);
    if (put <= 0) return false;
    bytes += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

}  // namespace

AnswerDroppingProxy::AnswerDroppingProxy(std::string serverSocket, std::string path, std::string mark)
    : serverSocket_(std::move(serverSocket)), path_(std::move(path)), mark_(std::move(mark)) {
  const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_un address = addressOf(path_);
  ::unlink(path_.c_str());
  if (listening < 0 || ::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listening, 16) != 0) {
    if (listening >= 0) ::close(listening);
    return;  // nothing listens: every client is refused, which the test sees
  }
  acceptor_ = std::thread([this, listening] { acceptConnections(listening); });
}

AnswerDroppingProxy::~AnswerDroppingProxy() {
  stopping_ = true;
  // The acceptor goes first: it alone appends to connections_, so after its join the vector can be
  // walked without a lock.
  if (acceptor_.joinable()) acceptor_.join();
  for (std::thread& connection : connections_) connection.join();
  ::unlink(path_.c_str());
}

void AnswerDroppingProxy::acceptConnections(int listening) {
  while (!stopping_) {
    pollfd waiting{listening, POLLIN, 0};
    if (::poll(&waiting, 1, kPollMsec) <= 0) continue;
    const int client = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
    if (client >= 0) connections_.emplace_back([this, client] { pass(client); });
  }
  ::close(listening);
}

void AnswerDroppingProxy::pass(int client) {
  const int server = connectTo(serverSocket_);
  std::string request;  // what the client sent, searched for the mark
  bool losing = false;  // this connection's answers are lost
  char buffer[65536];
  while (server >= 0 && !stopping_) {
    pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    if (::poll(ends, 2, kPollMsec) <= 0) continue;
    if (ends[0].revents != 0) {
      const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
      if (got <= 0 || !writeAll(server, buffer, static_cast<size_t>(got))) break;
      request.append(buffer, static_cast<size_t>(got));
      // Searching the whole request so far finds a mark split between two reads. exchange() lets
      // only the first connection through, and losing is set before this thread next reads from
      // the server, so no answer to the marked bytes slips past.
      if (!losing && request.find(mark_) != std::string::npos && !dropped_.exchange(true)) losing = true;
    }
    if (ends[1].revents != 0) {
      const ssize_t got = ::recv(server, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      // A losing connection still drains the server and stays open, so the client meets silence
      // rather than a hang-up.
      if (!losing && !writeAll(client, buffer, static_cast<size_t>(got))) break;
    }
  }
  if (server >= 0) ::close(server);
  ::close(client);
}
