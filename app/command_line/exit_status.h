// The exit statuses of the command line, and its one way of complaining.
#pragma once

#include <string>

namespace ExitStatus {
constexpr int Done = 0;       // calcola: an optimal answer
constexpr int NoAnswer = 1;   // calcola: impossible or unreliable
constexpr int Usage = 2;      // the arguments make no sense; the usage follows
constexpr int FileError = 3;  // a file cannot be read or written, or its data is bad
}  // namespace ExitStatus

// "zolmira: <message>" on stderr.
void complain(const std::string& message);
