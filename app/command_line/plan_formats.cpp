/*
 * Turns a farm plan into its two machine-readable forms: a CSV with a line per candidate dosed on
 * a field, and a JSON document with fields, purchases and costs. Both walk question.fields and
 * plan.fields with one index, so the plan must have been made from that same question. The JSON
 * form also embeds each field's own answer, which perHectareJson rebuilds from the shared
 * candidates and that field's targets and limits.
 */
#include <nlohmann/json.hpp>

#include "app/command_line/answer_formats.h"
#include "app/command_line/limited_formats.h"
#include "app/command_line/plan_commands.h"
#include "catalogue/exchange/cp437_text.h"
#include "catalogue/exchange/csv_writing.h"
#include "catalogue/exchange/formula_guard.h"
#include "catalogue/nutrient_form_names.h"
#include "formulation/explain_answer.h"

namespace {

using Json = nlohmann::ordered_json;

std::string trimmedName(std::string name) {
  // For a name of blanks only the search gives npos, and npos + 1 wraps to 0, so everything is
  // erased. In "UREA  " the last letter is at 3 and the cut starts at 4.
  name.erase(name.find_last_not_of(' ') + 1);
  return cp437ToUtf8(name);
}

// Full double precision, "." as the point, as a spreadsheet cell with a decimal comma.
std::string cell(double value) { return withDecimalComma(Json(value).dump()); }

// The field's own answer per hectare, as calcola --formato json writes it,
// explanation included: what decided its pass, and what its figures are.
Json perHectareJson(const FarmQuestion& question, const FarmField& field, const FieldPlan& plan) {
  // A copy, because the candidates are shared by all the fields while the targets belong to one.
  // Number and text are both replaced, so neither keeps a value from the shared problem.
  FormulationProblem problem = question.candidates;
  problem.target = field.target;
  for (NutrientForm form : nutrientForms) problem.targetText[form] = std::to_string(field.target[form]);
  if (plan.limited) {
    const LimitedReport report = limitedReport(problem, question.numbers, field.limits);
    // Parsed back so that the answer nests as an object instead of a quoted string; the dump that
    // ends farmPlanJson sets the layout anew.
    return Json::parse(limitedAnswerJson(report, problem, question.numbers, field.limits));
  }
  const AnswerExplanation explanation = explainAnswer(problem, plan.perHectare);
  return Json::parse(answerJson(plan.perHectare, problem, &explanation, -1));
}

}  // namespace

std::string farmPlanCsv(const FarmQuestion& question, const FarmPlan& plan) {
  std::vector<std::string> header{"campo", "ettari", "passo", "numero", "nome", "quintali/ha", "kg"};
  for (const std::string& name : question.keptNames) header.push_back(guardedTextCell(name));
  std::string text = csvLine(header);
  for (size_t f = 0; f < question.fields.size(); ++f) {
    const FarmField& field = question.fields[f];
    // Doses, numbers and candidates share the index c, which starts at 1 and includes
    // candidateCount, so each needs candidateCount + 1 slots.
    for (int c = 1; c <= question.candidates.candidateCount; ++c) {
      const double dose = plan.fields[f].dose[size_t(c)];
      // Put as a negation so that a NaN dose is skipped along with zero and negative ones.
      if (!(dose > 0)) continue;
      // The kg cell is for the whole field, at 100 kg to the quintal: 2.5 quintals/ha over 4 ha
      // give 1000 kg.
      std::vector<std::string> cells{guardedTextCell(field.name),
                                     cell(field.hectares),
                                     std::to_string(plan.fields[f].pass),
                                     std::to_string(question.numbers[size_t(c)]),
                                     guardedTextCell(trimmedName(question.candidates.candidates[size_t(c)].name)),
                                     cell(dose),
                                     cell(dose * field.hectares * 100.0)};
      // These cells line up with the header only while field.kept has the length and order of
      // question.keptNames.
      for (const std::string& kept : field.kept) cells.push_back(guardedTextCell(kept));
      text += csvLine(cells);
    }
  }
  return text;
}

std::string farmPlanJson(const FarmQuestion& question, const FarmPlan& plan) {
  Json answer;
  answer["versione"] = 1;
  Json fields = Json::array();
  for (size_t f = 0; f < question.fields.size(); ++f) {
    const FarmField& field = question.fields[f];
    Json lines = Json::array();
    for (int c = 1; c <= question.candidates.candidateCount; ++c) {
      const double dose = plan.fields[f].dose[size_t(c)];
      // A field without any positive dose still gets its object, with "righe" empty, whereas the
      // CSV has no line for it.
      if (!(dose > 0)) continue;
      lines.push_back({{"numero", question.numbers[size_t(c)]},
                       {"nome", trimmedName(question.candidates.candidates[size_t(c)].name)},
                       {"quintali_ha", dose},
                       {"kg", dose * field.hectares * 100.0}});
    }
    Json targets = Json::object();
    for (NutrientForm form : nutrientForms) targets[nutrientFormNames[form].jsonKey] = field.target[form];
    Json kept = Json::object();
    // Stops at the shorter list. Names become keys, so of two equal names the later value stays.
    for (size_t i = 0; i < field.kept.size() && i < question.keptNames.size(); ++i)
      kept[question.keptNames[i]] = field.kept[i];
    Json perHectare = perHectareJson(question, field, plan.fields[f]);
    Json limits = perHectare.contains("vincoli") ? perHectare["vincoli"] : Json::array();
    fields.push_back({{"campo", field.name},
                      {"ettari", field.hectares},
                      {"passo", plan.fields[f].pass},
                      {"obiettivi", targets},
                      {"colonne", kept},
                      {"vincoli", limits},
                      {"per_ettaro", perHectare},
                      {"righe", lines}});
  }
  answer["campi"] = fields;
  Json purchases = Json::array();
  for (const PurchaseLine& line : plan.purchases) {
    purchases.push_back({{"numero", line.number},
                         {"nome", trimmedName(question.candidates.candidates[size_t(line.candidate)].name)},
                         {"sacco_kg", line.bagKg},
                         {"sacchi", line.bags},
                         {"kg", line.boughtKg},
                         {"costo", line.cost},
                         {"sparso_kg", line.spreadKg},
                         {"scorta_usata_kg", line.stockUsedKg},
                         {"avanzo_kg", line.leftoverKg}});
  }
  answer["acquisti"] = purchases;
  answer["costo"] = plan.cost;
  answer["costo_dosi_libere"] = plan.freeDosesCost;
  // A negative cost stands for no figure and is written as null; 0 stays a real cost.
  answer["costo_sacchi_per_campo"] = plan.perFieldBagsCost < 0 ? Json(nullptr) : Json(plan.perFieldBagsCost);
  answer["costo_arrotondando_i_campi"] = plan.roundedUpCost;
  return answer.dump(2) + "\n";
}
