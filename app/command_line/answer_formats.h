// One least-cost answer written for other programs: CSV or JSON, with the
// figures of the results report, digit for digit.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "console/numbers/numeric_value.h"
#include "formulation/answer_explanation.h"
#include "formulation/formulation_problem.h"
#include "formulation/simplex_solver.h"

// JsonLines: the Json object on one line (for --da, one per line of the file).
enum class OutputFormat { Text, Csv, Json, JsonLines };

// A number with `decimals` decimals as the report's templates round it,
// without grouping, "." as the decimal point.
std::string reportDigits(NumericValue value, int decimals);

// reportDigits(NumericValue::single(value), 2) with "," as the decimal
// point, added to the end of `text`: the same digits without the template's
// strings, for writers of many lines.
void appendReportCents(std::string& text, float value);

// "ottimo", "impossibile" or "non attendibile".
const char* outcomeName(SolveOutcome outcome);

// The shortest text that reads back as exactly `value`, in fixed notation,
// "," as the decimal point.
std::string csvNumber(double value);

// The fertilisers an answer lists, each with its full quantity: (candidate
// 1..N, quintals per hectare), in candidate order.
using ListedQuantities = std::vector<std::pair<int, double>>;

// numero;nome;quintali/ha;costo;NP;...;KS for `listed` and the totals line
// with `total`, in full.
std::string quantitiesCsv(const FormulationProblem& problem, const ListedQuantities& listed, double total);

// righe and totali of the JSON answer for `listed` and `total`.
void addQuantitiesJson(nlohmann::ordered_json& answer, const FormulationProblem& problem,
                       const ListedQuantities& listed, double total);

// costi_marginali and prezzi_di_entrata of the JSON answer.
void addExplanationJson(nlohmann::ordered_json& answer, const FormulationProblem& problem,
                        const AnswerExplanation& explanation);

// obiettivi of the JSON answer.
void addTargetsJson(nlohmann::ordered_json& answer, const FormulationProblem& problem);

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

// That object itself, for a writer that puts keys of its own before it
// (calcola --da: the line and its other columns).
nlohmann::ordered_json answerObject(const SolveResult& result, const FormulationProblem& problem,
                                    const AnswerExplanation* explanation);

// Why there is no answer, in UTF-8: the reason the screen gives under its
// message, or the message itself when it gives none; "" for an Optimal one.
std::string failureMotive(const SolveResult& result, const FormulationProblem& problem);

// The layout's version, written as "versione".
constexpr int answerJsonVersion = 1;
