/*
 * Recomputes a finished plan from the question's data and returns the first mismatch as Italian
 * text, or "" when there is none. farmPlanProblem compares the field counts first, because the
 * later steps index both lists with the same number. It then checks each field's doses, each
 * purchase line, the doses that have no line, and last the total. fieldProblem works per hectare,
 * purchaseProblem in kg over all the fields.
 */
#include "formulation/farm/farm_check.h"

#include <cmath>

#include "formulation/limits/answer_checks.h"

namespace {

// How far a row of doses may miss its target: doubles of a few hundred units.
double unitsTolerance(double target) { return 1e-6 * std::fmax(1.0, std::fabs(target)); }

std::string fieldProblem(const FarmQuestion& question, const FarmField& field, const FieldPlan& plan) {
  const FormulationProblem& candidates = question.candidates;
  // The test is written as not at least 0 so that a NaN fails it as well; isfinite then catches
  // infinity.
  for (int c = 1; c <= candidates.candidateCount; ++c)
    if (!(plan.dose[size_t(c)] >= 0.0) || !std::isfinite(plan.dose[size_t(c)]))
      return field.name + ": dose negativa del concime " + std::to_string(question.numbers[size_t(c)]);
  for (NutrientForm form : nutrientForms) {
    double units = 0.0;
    for (int c = 1; c <= candidates.candidateCount; ++c)
      units += candidates.candidates[size_t(c)].content[form] * plan.dose[size_t(c)];
    const double target = field.target[form];
    // A target of 200 may be missed by 2e-4 units. Too little fails in both passes, too much only
    // in pass 1, where targets are met exactly.
    const bool short_ = units < target - unitsTolerance(target);
    const bool over = plan.pass == 1 && units > target + unitsTolerance(target);
    if (short_ || over) return field.name + ": unità fuori obiettivo";
  }
  if (!field.limits.empty()) {
    FormulationProblem problem = candidates;
    problem.target = field.target;
    BoundedModel model = boundedModel(problem, question.numbers, field.limits, plan.pass);
    // The bound a switch needs is the solver's device: only the user's own
    // maximum and exclusion bound a switched dose from above.
    for (int c = 1; c <= model.candidateCount; ++c) {
      CandidateBounds& bounds = model.bounds[size_t(c)];
      if (!bounds.switched) continue;
      // The upper bound is rebuilt from nothing, and each matching limit can only tighten it, so
      // with maximums of 0 or more the order of the items does not matter.
      bounds.upper = unlimited;
      for (const MixLimit& limit : field.limits.items) {
        if (limit.number != question.numbers[size_t(c)]) continue;
        if (limit.kind == LimitKind::Exclusion) bounds.upper = 0.0;
        if (limit.kind == LimitKind::DoseMaximum) bounds.upper = std::fmin(bounds.upper, limit.value);
      }
    }
    // The plan's doses are dressed as an Optimal answer so that mixedAnswerFeasible can judge them
    // against the model.
    ModelAnswer answer;
    answer.status = ModelStatus::Optimal;
    answer.dose = plan.dose;
    if (!mixedAnswerFeasible(model, answer)) return field.name + ": dosi fuori dai vincoli del campo";
  }
  return "";
}

std::string purchaseProblem(const FarmQuestion& question, const FarmPlan& plan, const PurchaseLine& line) {
  const FertiliserPack& pack = question.packs[size_t(line.number)];
  const std::string named = "concime " + std::to_string(line.number) + ": ";
  // Quintals per hectare become kg over the field: 2 on 3.5 hectares is 700 kg.
  double spread = 0.0;
  for (size_t f = 0; f < question.fields.size(); ++f)
    spread += 100.0 * question.fields[f].hectares * plan.fields[f].dose[size_t(line.candidate)];
  if (pack.bagKg > 0) {
    if (line.bags < 0) return named + "sacchi negativi";
    // Exact equality holds for a good line because purchaseOf forms boughtKg from the same
    // product.
    if (line.boughtKg != static_cast<double>(line.bags) * pack.bagKg) return named + "kg non pari ai sacchi";
  } else if (line.bags != 0 || line.boughtKg < 0) {
    return named + "acquisto sfuso non valido";
  }
  // The whole stock counts towards the cover, and the allowance grows with the amount spread once
  // that passes 1 kg.
  if (line.boughtKg + pack.stockKg < spread - kKgTolerance * std::fmax(1.0, spread))
    return named + "sacchi e scorta non coprono quanto si sparge";
  const double cost = costOfKg(question.candidates, line.candidate, line.boughtKg);
  if (std::fabs(cost - line.cost) > 1e-9 * std::fmax(1.0, std::fabs(cost)))
    return named + "costo non pari all'acquisto";
  return "";
}

}  // namespace

std::string farmPlanProblem(const FarmQuestion& question, const FarmPlan& plan) {
  if (plan.fields.size() != question.fields.size()) return "campi mancanti nel piano";
  for (size_t f = 0; f < question.fields.size(); ++f)
    if (std::string why = fieldProblem(question, question.fields[f], plan.fields[f]); !why.empty()) return why;
  std::vector<bool> listed(size_t(question.candidates.candidateCount) + 1);
  double cost = 0.0;
  for (const PurchaseLine& line : plan.purchases) {
    // This range check must come before the candidate is used as an index into listed and the dose
    // arrays.
    if (line.candidate < 1 || line.candidate > question.candidates.candidateCount) return "concime fuori catalogo";
    listed[size_t(line.candidate)] = true;
    if (std::string why = purchaseProblem(question, plan, line); !why.empty()) return why;
    cost += line.cost;
  }
  // A fertiliser spread but not listed would be spread from nowhere.
  for (int c = 1; c <= question.candidates.candidateCount; ++c)
    for (const FieldPlan& field : plan.fields)
      if (!listed[size_t(c)] && field.dose[size_t(c)] > 0)
        return "concime " + std::to_string(question.numbers[size_t(c)]) + " sparso ma non elencato";
  // The lines' costs were each checked against their kg above, so their sum can stand as the
  // reference for the total.
  if (std::fabs(cost - plan.cost) > 1e-9 * std::fmax(1.0, cost)) return "costo totale non pari agli acquisti";
  return "";
}
