#include "app/command_line/answer_formats.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/command_line/target_answers.h"
#include "catalogue/exchange/cp437_text.h"
#include "catalogue/exchange/csv_writing.h"
#include "catalogue/nutrient_form_names.h"
#include "console/numbers/display_template.h"
#include "formulation/failure_reason.h"
#include "formulation/report_figures.h"
#include "formulation/results_explanation.h"
#include "formulation/screens/results_report.h"

namespace {

using Json = nlohmann::ordered_json;

std::string trimmedName(std::string name) {
  name.erase(name.find_last_not_of(' ') + 1);
  return cp437ToUtf8(name);
}

Json unitsJson(const ReportUnits& units) {
  Json object = Json::object();
  for (NutrientForm form : nutrientForms)
    object[nutrientFormNames[form].jsonKey] = static_cast<long long>(units[form].value);
  return object;
}

double number(const std::string& digits) { return std::stod(digits); }

}  // namespace

std::string reportDigits(NumericValue value, int decimals) {
  NumericField field;
  field.positionsBeforePoint = 12;
  field.decimals = decimals;
  field.hasPoint = decimals > 0;
  std::string text = formatWithTemplate(field, value);
  return text.substr(text.find_first_not_of(' '));
}

const char* outcomeName(SolveOutcome outcome) {
  switch (outcome) {
    case SolveOutcome::Optimal: return "ottimo";
    case SolveOutcome::Infeasible: return "impossibile";
    default: return "non attendibile";
  }
}

std::string answerCsv(const SolveResult& result, const FormulationProblem& problem, const CandidateNumbers& numbers) {
  std::vector<std::string> header{"numero", "nome", "quintali/ha", "costo"};
  for (const NutrientFormNames& names : nutrientFormNames) header.push_back(names.code);
  std::string text = csvLine(header);
  const ReportFigures figures = reportFigures(result, problem);
  for (const ReportLine& line : figures.lines) {
    std::vector<std::string> cells{std::to_string(numbers[line.candidate]),
                                   trimmedName(problem.candidates[line.candidate].name),
                                   withDecimalComma(reportDigits(NumericValue::single(line.quantity), 2)),
                                   withDecimalComma(reportDigits(NumericValue::single(line.lineCost), 2))};
    for (const NumericValue& units : line.units) cells.push_back(reportDigits(units, 0));
    text += csvLine(cells);
  }
  std::vector<std::string> totals{"", "totale", "",
                                  withDecimalComma(reportDigits(NumericValue::single(figures.totalCost), 2))};
  for (const NumericValue& units : figures.supplied) totals.push_back(reportDigits(units, 0));
  return text + csvLine(totals);
}

std::string answerJson(const SolveResult& result, const FormulationProblem& problem, const CandidateNumbers& numbers) {
  Json answer;
  answer["esito"] = outcomeName(result.outcome);
  if (result.outcome != SolveOutcome::Optimal) {
    answer["messaggio"] = cp437ToUtf8(solveFailureMessage(result.outcome));
    answer["motivo"] = cp437ToUtf8(solveFailureReason(problem, result));
  } else {
    const ReportFigures figures = reportFigures(result, problem);
    answer["passo"] = result.pass;
    Json lines = Json::array();
    for (const ReportLine& line : figures.lines) {
      lines.push_back({{"numero", numbers[line.candidate]},
                       {"nome", trimmedName(problem.candidates[line.candidate].name)},
                       {"quintali", number(reportDigits(NumericValue::single(line.quantity), 2))},
                       {"costo", number(reportDigits(NumericValue::single(line.lineCost), 2))},
                       {"unita", unitsJson(line.units)}});
    }
    answer["righe"] = lines;
    answer["totali"] = {{"costo", number(reportDigits(NumericValue::single(figures.totalCost), 2))},
                        {"unita", unitsJson(figures.supplied)}};
    // What one more unit of each form would cost, as the screen shows it, when the answer is certified.
    if (result.certificate.holds) {
      const MarginalCosts costs = shownMarginalCosts(result.certificate.duals, result.pass);
      Json byForm = Json::object();
      for (NutrientForm form : nutrientForms)
        byForm[nutrientFormNames[form].jsonKey] = std::round(costs[form] * 100.0) / 100.0;
      answer["costi marginali"] = byForm;
    }
  }
  ReportUnits targets{};
  for (NutrientForm form : nutrientForms) targets[form] = NumericValue::integer(problem.target[form]);
  answer["obiettivi"] = unitsJson(targets);
  return answer.dump(2) + "\n";
}
