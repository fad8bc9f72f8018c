#include "tests/formulation/glpk_reference.h"

#include <glpk.h>

namespace {

// One LP: rows fixed at their target (exact) or bounded below by it.
ReferenceAnswer solvePass(const FormulationProblem& problem, bool exact, int pass) {
  const int n = problem.candidateCount;
  ReferenceAnswer answer;
  answer.pass = pass;
  if (n == 0) {  // the library wants at least one column; zero supply is all there is
    bool met = true;
    for (int i = 1; i <= nutrientRowCount; ++i)
      met = met && (exact ? problem.target[i] == 0 : problem.target[i] <= 0);
    answer.status = met ? ReferenceAnswer::Optimal : ReferenceAnswer::Infeasible;
    return answer;
  }
  glp_prob* lp = glp_create_prob();
  glp_set_obj_dir(lp, GLP_MIN);
  glp_add_rows(lp, nutrientRowCount);
  for (int i = 1; i <= nutrientRowCount; ++i)
    glp_set_row_bnds(lp, i, exact ? GLP_FX : GLP_LO, problem.target[i], problem.target[i]);
  glp_add_cols(lp, n);
  int rows[1 + 7 * maxCandidateCount];
  int columns[1 + 7 * maxCandidateCount];
  double values[1 + 7 * maxCandidateCount];
  int count = 0;
  for (int c = 1; c <= n; ++c) {
    glp_set_col_bnds(lp, c, GLP_LO, 0.0, 0.0);
    glp_set_obj_coef(lp, c, problem.candidates[c].costPerQuintal);
    for (int i = 1; i <= nutrientRowCount; ++i) {
      if (problem.candidates[c].content[i] == 0) continue;
      ++count;
      rows[count] = i;
      columns[count] = c;
      values[count] = problem.candidates[c].content[i];
    }
  }
  glp_load_matrix(lp, count, rows, columns, values);
  glp_smcp parameters;
  glp_init_smcp(&parameters);
  parameters.msg_lev = GLP_MSG_OFF;
  parameters.presolve = GLP_OFF;
  if (glp_simplex(lp, &parameters) == 0) {
    switch (glp_get_status(lp)) {
      case GLP_OPT:
        answer.status = ReferenceAnswer::Optimal;
        answer.cost = glp_get_obj_val(lp);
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

ReferenceAnswer solveWithGlpk(const FormulationProblem& problem) {
  const ReferenceAnswer exact = solvePass(problem, true, 1);
  if (exact.status != ReferenceAnswer::Infeasible) return exact;
  return solvePass(problem, false, 2);
}
