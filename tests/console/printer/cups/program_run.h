// Runs the print server's own command-line tools from a test.
#pragma once

#include <string>
#include <vector>

// The full path of `name` on PATH or in the system program folders; "" if absent.
std::string findProgram(const std::string& name);

// Runs `args` (args[0] a full path), waits for it and returns its exit
// status (-1 if it could not run); its stdout and stderr go to `output`.
int runProgram(const std::vector<std::string>& args, std::string* output = nullptr);
