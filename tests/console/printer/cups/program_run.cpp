/*
 * Looks tools up folder by folder and runs them as child processes, collecting both output streams
 * through one pipe.
 */
#include "tests/console/printer/cups/program_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

std::string findProgram(const std::string& name) {
  std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  // Appended last, so PATH wins and these folders only fill in, as when PATH lacks the sbin
  // folders.
  path += ":/usr/sbin:/sbin:/usr/bin:/bin";
  std::stringstream folders(path);
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (folder.empty()) continue;
    std::string candidate = folder;
    candidate.append("/").append(name);
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

int runProgram(const std::vector<std::string>& args, std::string* output) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    dup2(pipeEnds[1], 1);
    dup2(pipeEnds[1], 2);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // While the parent held a write end, read would never report the end of the output.
  close(pipeEnds[1]);
  std::string text;
  char buffer[4096];
  // The pipe is drained before the wait: a child with more output than the pipe holds would block
  // and never exit.
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  if (output != nullptr) *output = text;
  // A failed exec arrives as 127; death by a signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
