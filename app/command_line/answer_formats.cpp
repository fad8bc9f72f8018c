/*
 * Turns one solved least-cost problem into CSV or JSON text and formats the numbers other writers
 * need. The answer functions take the solver's result, let reportFigures choose which fertilisers
 * to show, and read their quantities and the total from the certificate. From there CSV and JSON
 * share the same row arithmetic, carried out in double and left unrounded. Two-decimal rounding
 * belongs to reportDigits and appendReportCents alone. No state outlives a call: each builder
 * returns its text or adds to what the caller passes in.
 */
#include "app/command_line/answer_formats.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>

#include "catalogue/exchange/cp437_text.h"
#include "catalogue/exchange/csv_writing.h"
#include "catalogue/exchange/formula_guard.h"
#include "catalogue/nutrient_form_names.h"
#include "console/numbers/display_template.h"
#include "formulation/failure_reason.h"
#include "formulation/report_figures.h"

namespace {

using Json = nlohmann::ordered_json;

// For a name of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
// name is erased. The conversion matters for JSON too: nlohmann::json's dump throws on a string
// that is not UTF-8.
std::string trimmedName(std::string name) {
  name.erase(name.find_last_not_of(' ') + 1);
  return cp437ToUtf8(name);
}

// What each fertiliser of the answer brings at its certified quantity, and
// the sum of it.
PerNutrientForm<double> unitsAt(const CandidateFertiliser& candidate, double quantity) {
  PerNutrientForm<double> units{};
  for (NutrientForm form : nutrientForms) units[form] = double(candidate.content[form]) * quantity;
  return units;
}

// Keys come out in the order of nutrientForms, because ordered_json keeps the order of insertion.
template <typename Value>
Json byFormJson(const PerNutrientForm<Value>& values) {
  Json object = Json::object();
  for (NutrientForm form : nutrientForms) object[nutrientFormNames[form].jsonKey] = values[form];
  return object;
}

Json optionalJson(const std::optional<double>& value) { return value ? Json(*value) : Json(nullptr); }

Json marginalCostsJson(const AnswerExplanation& explanation) {
  Json object = Json::object();
  for (NutrientForm form : nutrientForms) {
    const MarginalCost& cost = explanation.marginalCosts[form];
    // "valore" and "passo" are null together: a pass means nothing without a cost.
    object[nutrientFormNames[form].jsonKey] = {{"valore", optionalJson(cost.value)},
                                               {"passo", cost.value ? Json(cost.pass) : Json(nullptr)}};
  }
  return object;
}

const char* entryKindName(EntryKind kind) {
  switch (kind) {
    case EntryKind::BelowPrice: return "sotto_prezzo";
    case EntryKind::FormNotAsked: return "porta_non_richiesto";
    default: return "a_nessun_prezzo";
  }
}

// Every entry has the same six keys. "entra_sotto" has a figure only for BelowPrice and "forma" a
// key only for FormNotAsked; for any other kind both are null.
Json entryPricesJson(const FormulationProblem& problem, const AnswerExplanation& explanation) {
  Json entries = Json::array();
  for (const EntryPrice& entry : explanation.entries) {
    const CandidateFertiliser& candidate = problem.candidates[entry.candidate];
    Json object{
        {"numero", candidate.catalogueNumber},
        {"nome", trimmedName(candidate.name)},
        {"prezzo", double(candidate.costPerQuintal)},
        {"motivo", entryKindName(entry.kind)},
        {"entra_sotto", entry.kind == EntryKind::BelowPrice ? Json(entry.price) : Json(nullptr)},
        {"forma", entry.kind == EntryKind::FormNotAsked ? Json(nutrientFormNames[entry.form].jsonKey) : Json(nullptr)}};
    entries.push_back(object);
  }
  return entries;
}

}  // namespace

std::string reportDigits(NumericValue value, int decimals) {
  NumericField field;
  field.positionsBeforePoint = 12;
  field.decimals = decimals;
  field.hasPoint = decimals > 0;
  std::string text = formatWithTemplate(field, value);
  // Drops the blanks that fill the 12 positions on the left, so the number can stand in a cell by
  // itself.
  return text.substr(text.find_first_not_of(' '));
}

void appendReportCents(std::string& text, float value) {
  // The templates round the 16-digit expansion of the exact value, half away
  // from zero.  Below 2^24 that is the exact value's own rounding: a float
  // m x 2^e (m below 2^24) is either a half cent itself (an odd number of
  // eighths, 16 digits and fewer) or at least m x 2^e / (25 m) from one, far
  // more than the 16th digit moves.  And 100 x value is exact in a double
  // (24 + 7 bits), so std::round gives those cents with no other rounding.
  const double magnitude = std::fabs(double(value));
  // Written as a negation so that NaN, for which every comparison is false, goes to the template
  // together with infinities and large values; the cast to an integer below would be undefined for
  // them.
  if (!(magnitude < 16777216.0)) {
    text += withDecimalComma(reportDigits(NumericValue::single(value), 2));
    return;
  }
  // For 0.125 the product is 12.5, which std::round takes away from zero to 13, giving "0,13".
  const auto cents = static_cast<uint64_t>(std::round(magnitude * 100.0));
  // So -0.001 gives "-0,00", while -0.0, which is not below zero, gives "0,00".
  if (value < 0) text += '-';  // the sign of the value before rounding, as the templates take it
  char digits[24];
  text.append(digits, std::to_chars(std::begin(digits), std::end(digits), cents / 100).ptr);
  text += ',';
  // Tens and units are written separately to keep the zeros: 1205 cents give "12", then "0" and
  // "5", so "12,05".
  text += char('0' + cents / 10 % 10);
  text += char('0' + cents % 10);
}

const char* outcomeName(SolveOutcome outcome) {
  switch (outcome) {
    case SolveOutcome::Optimal: return "ottimo";
    case SolveOutcome::Infeasible: return "impossibile";
    default: return "non attendibile";
  }
}

std::string csvNumber(double value) {
  // Wide enough for any finite double in fixed notation: the largest has 309 digits before the
  // point, and the smallest need 324 decimals after "0.".
  char text[400];
  // Adding 0.0 turns -0.0 into 0.0, so a zero is never written as "-0".
  const std::to_chars_result end =
      std::to_chars(std::begin(text), std::end(text), value + 0.0, std::chars_format::fixed);
  return withDecimalComma(std::string(text, end.ptr));
}

std::string quantitiesCsv(const FormulationProblem& problem, const ListedQuantities& listed, double total) {
  std::vector<std::string> header{"numero", "nome", "quintali/ha", "costo"};
  // These columns follow nutrientFormNames while the cells below follow nutrientForms: the two
  // must keep the same order, or figures land under the wrong form.
  for (const NutrientFormNames& names : nutrientFormNames) header.push_back(names.code);
  std::string text = csvLine(header);
  PerNutrientForm<double> supplied{};
  for (const auto& [c, quantity] : listed) {
    const CandidateFertiliser& candidate = problem.candidates[size_t(c)];
    std::vector<std::string> cells{std::to_string(candidate.catalogueNumber),
                                   guardedTextCell(trimmedName(candidate.name)), csvNumber(quantity),
                                   csvNumber(double(candidate.costPerQuintal) * quantity)};
    // A content of 18 at 2.5 quintals adds 45 to both the cell and the column's sum.
    const PerNutrientForm<double> units = unitsAt(candidate, quantity);
    for (NutrientForm form : nutrientForms) {
      cells.push_back(csvNumber(units[form]));
      supplied[form] += units[form];
    }
    text += csvLine(cells);
  }
  // The empty cells keep the totals under their columns. The cost is the caller's total, not a sum
  // of the rows.
  std::vector<std::string> totals{"", "totale", "", csvNumber(total)};
  for (double units : supplied) totals.push_back(csvNumber(units));
  return text + csvLine(totals);
}

// Repeats the sums of quantitiesCsv, so a change to one belongs in the other. With nothing listed
// "righe" is an empty array and the units are zeros.
void addQuantitiesJson(nlohmann::ordered_json& answer, const FormulationProblem& problem,
                       const ListedQuantities& listed, double total) {
  Json lines = Json::array();
  PerNutrientForm<double> supplied{};
  for (const auto& [c, quantity] : listed) {
    const CandidateFertiliser& candidate = problem.candidates[size_t(c)];
    const PerNutrientForm<double> units = unitsAt(candidate, quantity);
    for (NutrientForm form : nutrientForms) supplied[form] += units[form];
    lines.push_back({{"numero", candidate.catalogueNumber},
                     {"nome", trimmedName(candidate.name)},
                     {"quintali", quantity},
                     {"costo", double(candidate.costPerQuintal) * quantity},
                     {"unita", byFormJson(units)}});
  }
  answer["righe"] = lines;
  answer["totali"] = {{"costo", total}, {"unita", byFormJson(supplied)}};
}

void addExplanationJson(nlohmann::ordered_json& answer, const FormulationProblem& problem,
                        const AnswerExplanation& explanation) {
  answer["costi_marginali"] = marginalCostsJson(explanation);
  answer["prezzi_di_entrata"] = entryPricesJson(problem, explanation);
}

void addTargetsJson(nlohmann::ordered_json& answer, const FormulationProblem& problem) {
  PerNutrientForm<int> targets{};
  for (NutrientForm form : nutrientForms) targets[form] = problem.target[form];
  answer["obiettivi"] = byFormJson(targets);
}

namespace {

// The fertilisers an answer of solveLeastCost lists, at their certified quantities.
ListedQuantities listedOf(const SolveResult& result, const FormulationProblem& problem) {
  ListedQuantities listed;
  // The report only decides which candidates appear; the quantity is the certificate's, not the
  // line's own figure.
  for (const ReportLine& line : reportFigures(result, problem).lines)
    listed.emplace_back(line.candidate, result.certificate.quantity[size_t(line.candidate)]);
  return listed;
}

}  // namespace

std::string answerCsv(const SolveResult& result, const FormulationProblem& problem) {
  return quantitiesCsv(problem, listedOf(result, problem), result.certificate.total);
}

// The order of the assignments is the order of the keys in the output.
Json answerObject(const SolveResult& result, const FormulationProblem& problem, const AnswerExplanation* explanation) {
  Json answer;
  answer["versione"] = answerJsonVersion;
  answer["esito"] = outcomeName(result.outcome);
  if (result.outcome != SolveOutcome::Optimal) {
    answer["messaggio"] = cp437ToUtf8(solveFailureMessage(result.outcome));
    answer["motivo"] = cp437ToUtf8(solveFailureReason(problem, result));
  } else {
    answer["passo"] = result.pass;
    addQuantitiesJson(answer, problem, listedOf(result, problem), result.certificate.total);
    // An explanation that is absent or not certified leaves its two keys out altogether, rather
    // than writing them as null.
    if (explanation && explanation->certified) addExplanationJson(answer, problem, *explanation);
  }
  // Outside the branches, so a failure also shows the targets it was asked for.
  addTargetsJson(answer, problem);
  return answer;
}

std::string answerJson(const SolveResult& result, const FormulationProblem& problem,
                       const AnswerExplanation* explanation, int indent) {
  return answerObject(result, problem, explanation).dump(indent) + "\n";
}

std::string failureMotive(const SolveResult& result, const FormulationProblem& problem) {
  if (result.outcome == SolveOutcome::Optimal) return "";
  const std::string reason = solveFailureReason(problem, result);
  // The choice is made before the conversion, so either text ends up in UTF-8.
  return cp437ToUtf8(reason.empty() ? solveFailureMessage(result.outcome) : reason);
}
