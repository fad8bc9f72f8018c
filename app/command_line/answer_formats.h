// One least-cost answer written for other programs: CSV or JSON, with the
// figures of the results report, digit for digit.
#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "console/numbers/numeric_value.h"
#include "formulation/formulation_problem.h"
#include "formulation/simplex_solver.h"

// JsonLines: the Json object on one line (for --da, one per line of the file).
enum class OutputFormat { Text, Csv, Json, JsonLines };

// The catalogue number of each candidate, 1..N.
using CandidateNumbers = std::array<int, maxCandidateCount + 1>;

// A number with `decimals` decimals as the report's templates round it,
// without grouping, "." as the decimal point.
std::string reportDigits(NumericValue value, int decimals);

// "ottimo", "impossibile" or "non attendibile".
const char* outcomeName(SolveOutcome outcome);

// Why there is no answer, in UTF-8: the reason the screen gives under its
// message, or the message itself when it gives none; "" for an Optimal one.
std::string failureMotive(const SolveResult& result, const FormulationProblem& problem);

// numero;nome;quintali/ha;costo;NP;...;KS, one line per fertiliser used and
// a totals line.  Only for an Optimal result.
std::string answerCsv(const SolveResult& result, const FormulationProblem& problem, const CandidateNumbers& numbers);

// One object: esito, passo, righe, totali, costi marginali (when certified)
// and obiettivi; for a failure esito, messaggio, motivo and obiettivi.
nlohmann::ordered_json answerObject(const SolveResult& result, const FormulationProblem& problem,
                                    const CandidateNumbers& numbers);

// That object written out, indented, and a line end.
std::string answerJson(const SolveResult& result, const FormulationProblem& problem, const CandidateNumbers& numbers);
