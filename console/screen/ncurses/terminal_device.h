// Choosing the program's terminal at start-up.
#pragma once

#include <memory>
#include <string>

#include "console/expected.h"
#include "console/screen/terminal.h"

// The user's terminal on standard input and output (NcursesTerminal), its
// guards armed (end_request.h).  Fails, with an Italian reason, when there
// is no usable terminal (not a terminal, unknown TERM) or one is already open.
Expected<std::unique_ptr<Terminal>, std::string> openTerminal();
