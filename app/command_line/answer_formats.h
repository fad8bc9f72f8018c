// One least-cost answer written for other programs: CSV or JSON, with the
// figures of the results report, digit for digit.
#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "console/numbers/numeric_value.h"
#include "formulation/formulation_problem.h"
#include "formulation/report_figures.h"
#include "formulation/simplex_solver.h"

enum class OutputFormat { Text, Csv, Json };

// The catalogue number of each candidate, 1..N.
using CandidateNumbers = std::array<int, maxCandidateCount + 1>;

// A number with `decimals` decimals as the report's templates round it,
// without grouping, "." as the decimal point.
std::string reportDigits(NumericValue value, int decimals);

// "ottimo", "impossibile" or "non attendibile".
const char* outcomeName(SolveOutcome outcome);

// numero;nome;quintali/ha;costo;NP;...;KS, one line per fertiliser used and
// a totals line.  Only for an Optimal result.
std::string answerCsv(const SolveResult& result, const FormulationProblem& problem, const CandidateNumbers& numbers);

// The same for figures found another way (an answer within limits).
std::string figuresCsv(const ReportFigures& figures, const FormulationProblem& problem,
                       const CandidateNumbers& numbers);

// A name as stored, without its trailing blanks, in UTF-8.
std::string trimmedName(std::string name);

// Adds righe and totali for `figures` to `answer`.
void addFiguresJson(nlohmann::ordered_json& answer, const ReportFigures& figures, const FormulationProblem& problem,
                    const CandidateNumbers& numbers);

// The targets as numbers, one per form code.
nlohmann::ordered_json targetsJson(const FormulationProblem& problem);

// One object: esito, passo, righe, totali, costi marginali (when certified)
// and obiettivi; for a failure esito, messaggio, motivo and obiettivi.
std::string answerJson(const SolveResult& result, const FormulationProblem& problem, const CandidateNumbers& numbers);
