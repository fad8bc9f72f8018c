// calcola: the least-cost answer through the same code as the screen: the
// same candidates, the same solver, the same report figures.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line/answer_formats.h"
#include "catalogue/exchange/catalogue_csv.h"
#include "catalogue/exchange/catalogue_image.h"
#include "catalogue/exchange/text_encoding.h"

// One set of targets given as "NP=120" ... (forms not given are 0).
int solveTargets(const std::string& cataloguePath, const std::vector<std::string>& targets, OutputFormat format);

// One answer per line of the CSV `file` (its bytes read as `encoding`
// says), the catalogue read once; how many lines have none said on stderr.
int solveTargetFile(const std::string& cataloguePath, const std::string& file, OutputFormat format,
                    TextEncoding encoding);

// Takes the next block of answer lines; false when it cannot write them.
using AnswerWriter = std::function<bool(const std::string& lines)>;

struct BatchRun {
  std::vector<CsvProblem> problems;  // the first ones; nothing was written when any
  size_t unkeptProblems = 0;         // found beyond those kept
  bool everyLineAnswered = true;
  size_t lines = 0;            // answered, one per data line
  size_t linesUnanswered = 0;  // of them, those without an optimal answer
  bool written = true;         // false when the writer failed, which stopped the run
};

// The answers to every line of `targetsCsv` (UTF-8), handed to `write` a
// block at a time once every line is checked: CSV (a header, one line per
// line, a motivo column last), Json (an array of the answer objects, each
// with its line and carried columns) or JsonLines (those objects one a line).
BatchRun answerTargetSets(const CatalogueImage& catalogue, std::string_view targetsCsv, const AnswerWriter& write,
                          OutputFormat format = OutputFormat::Csv);

// The answers to every line of `targetsCsv` as the CSV solveTargetFile
// writes; "" with `problems` filled when any line is bad.
std::string batchAnswers(const CatalogueImage& catalogue, std::string_view targetsCsv,
                         std::vector<CsvProblem>& problems, bool& everyLineAnswered);
