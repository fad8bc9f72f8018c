// calcola: the least-cost answer through the same code as the screen: the
// same candidates, the same solver, the same report figures.
#pragma once

#include <string>
#include <vector>

#include "app/command_line/answer_formats.h"

// One set of targets given as "NP=120" ... (forms not given are 0).
int solveTargets(const std::string& cataloguePath, const std::vector<std::string>& targets, OutputFormat format);

// One answer per line of the CSV `file`, the catalogue read once.
int solveTargetFile(const std::string& cataloguePath, const std::string& file);
