/*
 * Poses the least-cost mix to GLPK as linear programmes with one row per nutrient form and one
 * column per candidate. solveWithGlpk builds and solves a fresh programme for each pass, and moves
 * to the minimums only when the exact targets are found infeasible. leastWorthWithGlpk turns the
 * programme round, with a column per form and a row per candidate, and takes its bounds from the
 * pass and quantities of an earlier answer, so it needs an Optimal answer to the same problem.
 * Both number from 1, as the library does.
 */
#include "tests/formulation/glpk_reference.h"

#include <glpk.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The library numbers its rows from 1, in NutrientForm order.
int rowOf(NutrientForm form) { return int(form) + 1; }

// One LP: rows fixed at their target (exact) or bounded below by it.
ReferenceAnswer solvePass(const FormulationProblem& problem, bool exact, int pass, GlpkArithmetic arithmetic) {
  const int n = problem.candidateCount;
  ReferenceAnswer answer;
  answer.pass = pass;
  if (n == 0) {  // the library wants at least one column; zero supply is all there is
    bool met = true;
    // Zero supply misses any exact target but zero, yet meets a negative minimum: a target of -3
    // is Infeasible in pass 1 and Optimal at cost 0 in pass 2.
    for (int16_t target : problem.target) met = met && (exact ? target == 0 : target <= 0);
    answer.status = met ? ReferenceAnswer::Optimal : ReferenceAnswer::Infeasible;
    return answer;
  }
  glp_prob* lp = glp_create_prob();
  glp_set_obj_dir(lp, GLP_MIN);
  glp_add_rows(lp, nutrientFormCount);
  for (NutrientForm form : nutrientForms)
    glp_set_row_bnds(lp, rowOf(form), exact ? GLP_FX : GLP_LO, problem.target[form], problem.target[form]);
  glp_add_cols(lp, n);
  // The library reads from element 1, hence the extra slot; the rest holds seven forms for each
  // candidate.
  int rows[1 + 7 * maxCandidateCount];
  int columns[1 + 7 * maxCandidateCount];
  double values[1 + 7 * maxCandidateCount];
  int count = 0;
  for (int c = 1; c <= n; ++c) {
    glp_set_col_bnds(lp, c, GLP_LO, 0.0, 0.0);
    glp_set_obj_coef(lp, c, problem.candidates[c].costPerQuintal);
    for (NutrientForm form : nutrientForms) {
      if (problem.candidates[c].content[form] == 0) continue;
      ++count;
      rows[count] = rowOf(form);
      columns[count] = c;
      values[count] = problem.candidates[c].content[form];
    }
  }
  glp_load_matrix(lp, count, rows, columns, values);
  glp_smcp parameters;
  glp_init_smcp(&parameters);
  parameters.msg_lev = GLP_MSG_OFF;
  // With the presolver on, an infeasible programme can come back as a non-zero return code, which
  // would read as Failed here and keep the second pass from running.
  parameters.presolve = GLP_OFF;
  bool solved = glp_simplex(lp, &parameters) == 0;
  if (solved && arithmetic == GlpkArithmetic::Rational) {
    // From the floating-point basis, in rational arithmetic to the end.
    glp_smcp exactParameters;
    glp_init_smcp(&exactParameters);
    exactParameters.msg_lev = GLP_MSG_OFF;
    solved = glp_exact(lp, &exactParameters) == 0;
  }
  if (solved) {
    switch (glp_get_status(lp)) {
      case GLP_OPT:
        answer.status = ReferenceAnswer::Optimal;
        answer.cost = glp_get_obj_val(lp);
        for (NutrientForm form : nutrientForms) answer.rowDual[form] = glp_get_row_dual(lp, rowOf(form));
        for (int c = 1; c <= n; ++c) answer.columnDual[size_t(c)] = glp_get_col_dual(lp, c);
        for (int c = 1; c <= n; ++c) answer.quantity[size_t(c)] = glp_get_col_prim(lp, c);
        break;
      case GLP_NOFEAS: answer.status = ReferenceAnswer::Infeasible; break;
      case GLP_UNBND: answer.status = ReferenceAnswer::Unbounded; break;
      default: break;
    }
  }
  glp_delete_prob(lp);
  return answer;
}

}  // namespace

ReferenceAnswer solveWithGlpk(const FormulationProblem& problem, GlpkArithmetic arithmetic) {
  const ReferenceAnswer exact = solvePass(problem, true, 1, arithmetic);
  if (exact.status != ReferenceAnswer::Infeasible) return exact;
  return solvePass(problem, false, 2, arithmetic);
}

ReferenceWorth leastWorthWithGlpk(const FormulationProblem& problem, const ReferenceAnswer& reference, int candidate) {
  const int n = problem.candidateCount;
  PerNutrientForm<double> supplied{};
  for (int c = 1; c <= n; ++c)
    for (NutrientForm form : nutrientForms)
      supplied[form] += problem.candidates[c].content[form] * reference.quantity[size_t(c)];
  glp_prob* lp = glp_create_prob();
  glp_set_obj_dir(lp, GLP_MIN);
  glp_add_cols(lp, nutrientFormCount);  // the duals, one per form
  for (NutrientForm form : nutrientForms) {
    const double target = problem.target[form];
    // The margin keeps rounding in the summed supply from counting as surplus: 4e-8 for a target
    // of 40.
    const bool spare = supplied[form] - target > 1e-9 * std::max(1.0, std::fabs(target));
    glp_set_col_bnds(lp, rowOf(form), reference.pass == 1 ? GLP_FR : spare ? GLP_FX : GLP_LO, 0.0, 0.0);
    glp_set_obj_coef(lp, rowOf(form), problem.candidates[candidate].content[form]);
  }
  glp_add_rows(lp, n);
  std::vector<int> rows{0}, columns{0};
  std::vector<double> values{0.0};
  for (int c = 1; c <= n; ++c) {
    const double cost = problem.candidates[c].costPerQuintal;
    // A used candidate costing 40 with 10 units of a single form forces that form's dual to 4; an
    // unused one only caps its worth at 40.
    glp_set_row_bnds(lp, c, reference.quantity[size_t(c)] > 0.0 ? GLP_FX : GLP_UP, cost, cost);
    for (NutrientForm form : nutrientForms) {
      if (problem.candidates[c].content[form] == 0) continue;
      rows.push_back(c);
      columns.push_back(rowOf(form));
      values.push_back(problem.candidates[c].content[form]);
    }
  }
  // Element 0 is the placeholder that the library skips, so it is not counted.
  glp_load_matrix(lp, int(rows.size()) - 1, rows.data(), columns.data(), values.data());
  glp_smcp parameters;
  glp_init_smcp(&parameters);
  parameters.msg_lev = GLP_MSG_OFF;
  ReferenceWorth worth;
  if (glp_simplex(lp, &parameters) == 0 && glp_exact(lp, &parameters) == 0) {
    switch (glp_get_status(lp)) {
      case GLP_OPT: worth = {ReferenceWorth::Least, glp_get_obj_val(lp)}; break;
      // No least value exists, so value keeps its default 0.0 and only the status tells.
      case GLP_UNBND: worth.status = ReferenceWorth::UnboundedBelow; break;
      default: break;
    }
  }
  glp_delete_prob(lp);
  return worth;
}
