#include <glpk.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "formulation/library_guard.h"
#include "formulation/limits/infeasibility_proof.h"
#include "formulation/limits/model_answer.h"

namespace {

int boundKind(double lower, double upper) {
  const bool hasLower = std::isfinite(lower);
  const bool hasUpper = std::isfinite(upper);
  if (hasLower && hasUpper) return lower == upper ? GLP_FX : GLP_DB;
  if (hasLower) return GLP_LO;
  return hasUpper ? GLP_UP : GLP_FR;
}

double finiteOr0(double value) { return std::isfinite(value) ? value : 0.0; }

bool finiteData(const BoundedModel& model) {
  for (int c = 1; c <= model.candidateCount; ++c) {
    if (!std::isfinite(model.cost[size_t(c)])) return false;
  }
  return true;
}

// The row sum of cost x dose <= the model's ceiling, over the doses.
void loadCostCeiling(glp_prob* lp, const BoundedModel& model) {
  std::vector<int> columns{0};
  std::vector<double> costs{0.0};
  for (int c = 1; c <= model.candidateCount; ++c) {
    if (model.cost[size_t(c)] == 0.0) continue;
    columns.push_back(c);
    costs.push_back(model.cost[size_t(c)]);
  }
  const int row = glp_add_rows(lp, 1);
  glp_set_mat_row(lp, row, int(columns.size()) - 1, columns.data(), costs.data());
  glp_set_row_bnds(lp, row, GLP_UP, 0.0, model.costCeiling);
}

// Rows 1..7 the forms; then, with switches, per switched candidate two rows
// (dose - upper x switch <= 0, dose - whenUsed x switch >= 0), the count
// and the cost ceiling.
// Columns 1..N the doses, N+1.. the switches.
void loadModel(glp_prob* lp, const BoundedModel& model, std::array<int, maxCandidateCount + 1>& switchColumn) {
  const int n = model.candidateCount;
  glp_set_obj_dir(lp, GLP_MIN);
  glp_add_rows(lp, nutrientFormCount);
  for (int r = 1; r <= nutrientFormCount; ++r) {
    const NutrientForm form = nutrientForms[size_t(r - 1)];
    const double lower = model.rowLower[form];
    const double upper = model.rowUpper[form];
    glp_set_row_bnds(lp, r, boundKind(lower, upper), finiteOr0(lower), finiteOr0(upper));
  }
  if (n > 0) glp_add_cols(lp, n);
  std::array<int, nutrientFormCount + 1> index{};
  std::array<double, nutrientFormCount + 1> value{};
  for (int c = 1; c <= n; ++c) {
    const CandidateBounds& bounds = model.bounds[size_t(c)];
    glp_set_col_bnds(lp, c, boundKind(bounds.lower, bounds.upper), finiteOr0(bounds.lower), finiteOr0(bounds.upper));
    glp_set_obj_coef(lp, c, model.cost[size_t(c)]);
    int count = 0;
    for (int r = 1; r <= nutrientFormCount; ++r) {
      const double a = model.content[size_t(c)][nutrientForms[size_t(r - 1)]];
      if (a != 0.0) {
        ++count;
        index[size_t(count)] = r;
        value[size_t(count)] = a;
      }
    }
    glp_set_mat_col(lp, c, count, index.data(), value.data());
  }
  if (!model.mixedInteger) return;

  std::vector<int> countColumns;
  for (int c = 1; c <= n; ++c) {
    const CandidateBounds& bounds = model.bounds[size_t(c)];
    if (!bounds.switched) continue;
    const int s = glp_add_cols(lp, 1);
    switchColumn[size_t(c)] = s;
    glp_set_col_kind(lp, s, GLP_BV);
    if (bounds.forcedIn) glp_set_col_bnds(lp, s, GLP_FX, 1.0, 1.0);
    const int columns[3] = {0, c, s};
    const int top = glp_add_rows(lp, 2);
    const double upperRow[3] = {0.0, 1.0, -bounds.upper};
    glp_set_mat_row(lp, top, 2, columns, upperRow);
    glp_set_row_bnds(lp, top, GLP_UP, 0.0, 0.0);
    const double lowerRow[3] = {0.0, 1.0, -bounds.whenUsed};
    glp_set_mat_row(lp, top + 1, 2, columns, lowerRow);
    glp_set_row_bnds(lp, top + 1, GLP_LO, 0.0, 0.0);
    countColumns.push_back(s);
  }
  if (model.maxUsed > 0 && !countColumns.empty()) {
    const int row = glp_add_rows(lp, 1);
    std::vector<int> columns{0};
    columns.insert(columns.end(), countColumns.begin(), countColumns.end());
    std::vector<double> ones(columns.size(), 1.0);
    glp_set_mat_row(lp, row, int(countColumns.size()), columns.data(), ones.data());
    glp_set_row_bnds(lp, row, GLP_UP, 0.0, double(model.maxUsed));
  }
  if (std::isfinite(model.costCeiling)) loadCostCeiling(lp, model);
}

void takeDoses(const BoundedModel& model, ModelAnswer& answer, double (*value)(glp_prob*, int), glp_prob* lp) {
  answer.cost = 0.0;
  for (int c = 1; c <= model.candidateCount; ++c) {
    double dose = value(lp, c);
    if (std::fabs(dose) < 1e-9) dose = 0.0;
    answer.dose[size_t(c)] = dose;
    answer.cost += model.cost[size_t(c)] * dose;
  }
}

BasisSide sideOf(int status, double dual) {
  if (status == GLP_BS) return BasisSide::Basic;
  if (status == GLP_NS) return dual >= 0.0 ? BasisSide::Lower : BasisSide::Upper;
  return status == GLP_NU ? BasisSide::Upper : BasisSide::Lower;
}

// The basis of an optimum; not known when a variable is free and nonbasic.
LinearBasis basisOf(glp_prob* lp, const ModelAnswer& answer, int candidateCount) {
  LinearBasis basis;
  for (int r = 1; r <= nutrientFormCount; ++r) {
    const NutrientForm form = nutrientForms[size_t(r - 1)];
    const int status = glp_get_row_stat(lp, r);
    if (status == GLP_NF) return {};
    basis.row[form] = sideOf(status, answer.rowDual[form]);
  }
  for (int c = 1; c <= candidateCount; ++c) {
    const int status = glp_get_col_stat(lp, c);
    if (status == GLP_NF) return {};
    basis.column[size_t(c)] = sideOf(status, answer.columnDual[size_t(c)]);
  }
  basis.known = true;
  return basis;
}

// The answer glp_simplex left in `lp`.
ModelAnswer linearAnswerOf(glp_prob* lp, const BoundedModel& model) {
  ModelAnswer answer;
  const int status = glp_get_status(lp);
  if (status == GLP_NOFEAS) {
    answer.status = ModelStatus::Infeasible;
    return answer;
  }
  if (status != GLP_OPT) return answer;
  answer.status = ModelStatus::Optimal;
  takeDoses(model, answer, glp_get_col_prim, lp);
  for (int r = 1; r <= nutrientFormCount; ++r) answer.rowDual[nutrientForms[size_t(r - 1)]] = glp_get_row_dual(lp, r);
  for (int c = 1; c <= model.candidateCount; ++c) answer.columnDual[size_t(c)] = glp_get_col_dual(lp, c);
  answer.basis = basisOf(lp, answer, model.candidateCount);
  return answer;
}

ModelAnswer solveLinear(glp_prob* lp, const BoundedModel& model) {
  glp_smcp parameters;
  glp_init_smcp(&parameters);
  parameters.msg_lev = GLP_MSG_OFF;
  parameters.presolve = GLP_OFF;  // the duals are wanted
  if (guardedSimplex(lp, parameters) != 0) return {};
  return linearAnswerOf(lp, model);
}

// The linear programme of the switches' pattern: a candidate switched off
// at 0, one switched on at least its dose when used.  Solving it again
// gives doses free of the switches' integer tolerance (a switch at 1e-6
// would let a dose of 0.01 through unseen).
BoundedModel patternModel(const BoundedModel& model, glp_prob* lp,
                          const std::array<int, maxCandidateCount + 1>& switchColumn) {
  BoundedModel pattern = model;
  pattern.mixedInteger = false;
  pattern.maxUsed = 0;
  for (int c = 1; c <= model.candidateCount; ++c) {
    CandidateBounds& bounds = pattern.bounds[size_t(c)];
    if (!bounds.switched) continue;
    if (glp_mip_col_val(lp, switchColumn[size_t(c)]) < 0.5) {
      bounds.lower = 0.0;
      bounds.upper = 0.0;
    } else {
      bounds.lower = std::max(bounds.lower, bounds.whenUsed);
    }
    bounds.switched = false;
  }
  return pattern;
}

ModelAnswer solveLinearModel(const BoundedModel& model);

// A mixed-integer answer the library has not proved within this time is not
// shown as right.  A hectare's problem is proved in milliseconds; data no
// field has (prices of millions beside contents of -9 and doses of a
// hundred-thousandth) can keep its branch and bound going on and on.
constexpr int kMostMixedIntegerMilliseconds = 1000;
// A trial under a cost ceiling (an entry price's "is there a cheaper mix")
// takes a field's problem well under a millisecond, and a report may ask a
// hundred of them.
constexpr int kMostTrialMilliseconds = 100;

ModelAnswer solveMixedInteger(glp_prob* lp, const BoundedModel& model,
                              const std::array<int, maxCandidateCount + 1>& switchColumn) {
  ModelAnswer answer;
  glp_iocp parameters;
  glp_init_iocp(&parameters);
  parameters.msg_lev = GLP_MSG_OFF;
  parameters.presolve = GLP_ON;
  parameters.mip_gap = 0.0;
  parameters.tol_int = 1e-9;
  // Cover cuts close much of the gap the switches leave in the relaxation
  // for little work; the mixed-integer rounding and Gomory cuts cost more
  // time at every node than the nodes they spare (three to ten times the
  // whole solve on full catalogues).
  // Under a cost ceiling the library's cover cuts were seen to fail inside
  // the library on fuzzed prices of billions, leaving the trial without an
  // answer; a trial under a ceiling only asks whether some mix undercuts
  // it, and goes without them.
  parameters.cov_cuts = std::isfinite(model.costCeiling) ? GLP_OFF : GLP_ON;
  parameters.tm_lim = std::isfinite(model.costCeiling) ? kMostTrialMilliseconds : kMostMixedIntegerMilliseconds;
  const int run = guardedIntopt(lp, parameters);
  if (run == GLP_ENOPFS) {
    answer.status = ModelStatus::Infeasible;
    return answer;
  }
  if (run != 0) return answer;  // libraryFailed among them: `lp` is gone
  const int status = glp_mip_status(lp);
  if (status == GLP_NOFEAS) {
    answer.status = ModelStatus::Infeasible;
    return answer;
  }
  if (status != GLP_OPT) return answer;
  ModelAnswer polished = solveLinearModel(patternModel(model, lp, switchColumn));
  // The pattern's optimum is the mixed optimum (it is feasible and no dearer); anything else is a failure.
  if (polished.status != ModelStatus::Optimal) return answer;
  polished.rowDual = {};
  polished.columnDual = {};
  return polished;
}

ModelAnswer solveLinearModel(const BoundedModel& model) {
  const LibraryProblem lp;
  std::array<int, maxCandidateCount + 1> switchColumn{};
  loadModel(lp.get(), model, switchColumn);
  return solveLinear(lp.get(), model);
}

}  // namespace

ModelAnswer solveBoundedModel(const BoundedModel& model) {
  if (model.empty) {
    ModelAnswer none;
    none.status = ModelStatus::Infeasible;
    return none;
  }
  if (model.candidateCount < 0 || model.candidateCount > maxCandidateCount || !finiteData(model)) return {};
  if (model.candidateCount == 0) {
    // Nothing to dose: every row must take 0 supplied units.
    ModelAnswer nothing;
    nothing.status = ModelStatus::Optimal;
    for (NutrientForm form : nutrientForms)
      if (model.rowLower[form] > 0.0 || model.rowUpper[form] < 0.0) nothing.status = ModelStatus::Infeasible;
    return nothing;
  }
  glp_term_out(GLP_OFF);
  if (!model.mixedInteger) return solveLinearModel(model);
  const LibraryProblem lp;
  std::array<int, maxCandidateCount + 1> switchColumn{};
  loadModel(lp.get(), model, switchColumn);
  return solveMixedInteger(lp.get(), model, switchColumn);
}

namespace {

bool sameShape(const BoundedModel& a, const BoundedModel& b) {
  if (a.candidateCount != b.candidateCount) return false;
  for (int c = 1; c <= a.candidateCount; ++c)
    if (a.cost[size_t(c)] != b.cost[size_t(c)] || !(a.content[size_t(c)] == b.content[size_t(c)])) return false;
  return true;
}

// A linear programme with the bounds of `model` in place of those loaded.
void moveBounds(glp_prob* lp, const BoundedModel& loaded, const BoundedModel& model) {
  for (int r = 1; r <= nutrientFormCount; ++r) {
    const NutrientForm form = nutrientForms[size_t(r - 1)];
    const double lower = model.rowLower[form];
    const double upper = model.rowUpper[form];
    if (lower == loaded.rowLower[form] && upper == loaded.rowUpper[form]) continue;
    glp_set_row_bnds(lp, r, boundKind(lower, upper), finiteOr0(lower), finiteOr0(upper));
  }
  for (int c = 1; c <= model.candidateCount; ++c) {
    const CandidateBounds& bounds = model.bounds[size_t(c)];
    const CandidateBounds& before = loaded.bounds[size_t(c)];
    if (bounds.lower == before.lower && bounds.upper == before.upper) continue;
    glp_set_col_bnds(lp, c, boundKind(bounds.lower, bounds.upper), finiteOr0(bounds.lower), finiteOr0(bounds.upper));
  }
}

// The dual simplex from the basis in place (the primal where that basis is
// not dual feasible); Failed when it does not end with an optimum or a
// proof of infeasibility.
ModelAnswer solveFromBasis(glp_prob* lp, const BoundedModel& model) {
  glp_smcp parameters;
  glp_init_smcp(&parameters);
  parameters.msg_lev = GLP_MSG_OFF;
  parameters.meth = GLP_DUALP;
  parameters.presolve = GLP_OFF;
  if (guardedSimplex(lp, parameters) != 0) return {};
  return linearAnswerOf(lp, model);
}

// The row of the basis' inverse of the variable the dual simplex found
// unable to reach its bounds: with the rows' values r = A x, the
// multipliers y of that row give y.r = (y.A) x for every x, the identity a
// proof of no answer checks.  Nothing when the library named no variable.
std::optional<RowMultipliers> multipliersOfTheBlockedRow(glp_prob* lp) {
  const int k = glp_get_unbnd_ray(lp);
  const int rows = glp_get_num_rows(lp);
  if (k <= 0 || !glp_bf_exists(lp) || rows != nutrientFormCount) return std::nullopt;
  const int position = k <= rows ? glp_get_row_bind(lp, k) : glp_get_col_bind(lp, k - rows);
  if (position <= 0) return std::nullopt;
  std::array<double, nutrientFormCount + 1> row{};
  row[size_t(position)] = 1.0;
  glp_btran(lp, row.data());
  RowMultipliers y{};
  for (int r = 1; r <= rows; ++r) y[nutrientForms[size_t(r - 1)]] = row[size_t(r)];
  return y;
}

class GlpkLinearResolver final : public LinearResolver {
 public:
  ModelAnswer solve(const BoundedModel& model) override {
    if (model.empty || model.mixedInteger || model.candidateCount <= 0 || model.candidateCount > maxCandidateCount ||
        !finiteData(model))
      return solveBoundedModel(model);
    // A model a failure of the library took with it is loaded again.
    if (lp_ && !lp_->lost() && sameShape(*loaded_, model)) {
      if (proof_ && provesNoAnswer(model, *proof_)) return infeasible();
      moveBounds(lp_->get(), *loaded_, model);
      *loaded_ = model;
      const ModelAnswer warm = solveFromBasis(lp_->get(), model);
      if (warm.status == ModelStatus::Infeasible) keepProof(model);
      if (warm.status != ModelStatus::Failed) return warm;
    }
    glp_term_out(GLP_OFF);
    lp_ = std::make_unique<LibraryProblem>();
    loaded_ = std::make_unique<BoundedModel>(model);
    std::array<int, maxCandidateCount + 1> switchColumn{};
    loadModel(lp_->get(), model, switchColumn);
    return solveLinear(lp_->get(), model);
  }

 private:
  static ModelAnswer infeasible() {
    ModelAnswer none;
    none.status = ModelStatus::Infeasible;
    return none;
  }

  // The dual simplex's proof of no answer, kept for the next questions in
  // place of the last one if it holds for this one.
  void keepProof(const BoundedModel& model) {
    const std::optional<RowMultipliers> proof = multipliersOfTheBlockedRow(lp_->get());
    if (proof && provesNoAnswer(model, *proof)) proof_ = proof;
  }

  std::unique_ptr<LibraryProblem> lp_;
  std::unique_ptr<BoundedModel> loaded_;
  std::optional<RowMultipliers> proof_;
};

}  // namespace

std::unique_ptr<LinearResolver> linearResolver() { return std::make_unique<GlpkLinearResolver>(); }
