// calcola: the least-cost answer through the same code as the screen: the
// same candidates, the same solver, the same report figures.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/command_line/answer_formats.h"
#include "catalogue/exchange/catalogue_csv.h"
#include "catalogue/exchange/catalogue_image.h"

// One set of targets given as "NP=120" ... (forms not given are 0).
int solveTargets(const std::string& cataloguePath, const std::vector<std::string>& targets, OutputFormat format);

// One answer per line of the CSV `file`, the catalogue read once.
int solveTargetFile(const std::string& cataloguePath, const std::string& file);

// The answers to every line of `targetsCsv` as the CSV solveTargetFile
// writes; "" with `problems` filled when any line is bad.
std::string batchAnswers(const CatalogueImage& catalogue, std::string_view targetsCsv,
                         std::vector<CsvProblem>& problems, bool& everyLineAnswered);
