// One least-cost answer written for other programs: CSV or JSON, with the
// figures of the results report, digit for digit.
#pragma once

#include <string>

#include "console/numbers/numeric_value.h"
#include "formulation/answer_explanation.h"
#include "formulation/formulation_problem.h"
#include "formulation/simplex_solver.h"

enum class OutputFormat { Text, Csv, Json };

// A number with `decimals` decimals as the report's templates round it,
// without grouping, "." as the decimal point.
std::string reportDigits(NumericValue value, int decimals);

// "ottimo", "impossibile" or "non attendibile".
const char* outcomeName(SolveOutcome outcome);

// The shortest text that reads back as exactly `value`, in fixed notation,
// "," as the decimal point.
std::string csvNumber(double value);

// numero;nome;quintali/ha;costo;NP;...;KS, one line per fertiliser used and
// a totals line, with the certified quantities and what they cost and
// bring.  Only for an Optimal result.
std::string answerCsv(const SolveResult& result, const FormulationProblem& problem);

// One JSON object (layout in the manual page): versione, esito, passo, righe,
// totali, costi_marginali, prezzi_di_entrata and obiettivi; for a failure
// versione, esito, messaggio, motivo and obiettivi.  Numbers in their full
// double value; a figure with no value is null.  Without an explanation the
// two lists of figures are left out.  `indent` as nlohmann::json's dump
// takes it: -1 gives one line.
std::string answerJson(const SolveResult& result, const FormulationProblem& problem,
                       const AnswerExplanation* explanation, int indent = 2);

// The layout's version, written as "versione".
constexpr int answerJsonVersion = 1;
