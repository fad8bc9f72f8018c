// Choosing the program's terminal at start-up.
#pragma once

#include <memory>
#include <string>

#include "console/screen/terminal.h"

// The user's terminal on standard input and output (NcursesTerminal), its
// guards armed (end_request.h).  nullptr, with an Italian reason in `whyNot`,
// when there is no usable terminal (not a terminal, unknown TERM) or one is
// already open.
std::unique_ptr<Terminal> openTerminal(std::string& whyNot);
