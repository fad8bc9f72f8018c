#include "formulation/limits/entry_prices.h"

#include <glpk.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "formulation/dual_face.h"
#include "formulation/library_guard.h"

namespace {

constexpr double kFaceTolerance = 1e-9;

// The face is solved in double to the library's tolerances, so a price that
// falls on a cent can come out a hair either side of it, and the line, which
// writes it down to the cent, would then say a cent less by one route than
// by another.  Prices are cents held in single precision: a figure this
// close to a cent is that cent.
constexpr double kCentShare = 1e-7;

// The dual of the model, its value held at the optimum v: columns u_i, w_i
// (a row's lower and upper multipliers, present where the bound is),
// p_k, q_k (a candidate's); a row per candidate, y.a_k + p_k - q_k = c_k,
// y = u - w; and the value row.
struct LimitedFace {
  LibraryProblem lp;
  std::array<int, nutrientFormCount> lowerColumn{}, upperColumn{};
  std::array<int, maxCandidateCount + 1> doseLowerColumn{}, doseUpperColumn{};
};

void addColumn(glp_prob* lp, int& column, double objective) {
  column = glp_add_cols(lp, 1);
  glp_set_col_bnds(lp, column, GLP_LO, 0.0, 0.0);
  glp_set_obj_coef(lp, column, objective);
}

void buildFace(LimitedFace& face, const BoundedModel& model, double value) {
  glp_prob* lp = face.lp.get();
  const int n = model.candidateCount;
  glp_add_rows(lp, n + 1);
  for (int k = 1; k <= n; ++k) glp_set_row_bnds(lp, k, GLP_FX, model.cost[size_t(k)], model.cost[size_t(k)]);
  const int valueRow = n + 1;
  glp_set_row_bnds(lp, valueRow, GLP_LO, value - kFaceTolerance * std::max(1.0, std::fabs(value)), 0.0);
  std::vector<int> index{0};
  std::vector<double> entry{0.0};
  auto setColumn = [&](int column) {
    glp_set_mat_col(lp, column, int(index.size()) - 1, index.data(), entry.data());
    index.assign(1, 0);
    entry.assign(1, 0.0);
  };
  for (int i = 0; i < nutrientFormCount; ++i) {
    const NutrientForm form = nutrientForms[size_t(i)];
    for (int side = 0; side < 2; ++side) {
      const double bound = side == 0 ? model.rowLower[form] : model.rowUpper[form];
      if (!std::isfinite(bound)) continue;
      const double sign = side == 0 ? 1.0 : -1.0;
      int column = 0;
      addColumn(lp, column, 0.0);
      (side == 0 ? face.lowerColumn : face.upperColumn)[size_t(i)] = column;
      for (int k = 1; k <= n; ++k) {
        const double a = model.content[size_t(k)][form];
        if (a == 0.0) continue;
        index.push_back(k);
        entry.push_back(sign * a);
      }
      index.push_back(valueRow);
      entry.push_back(sign * bound);
      setColumn(column);
    }
  }
  for (int k = 1; k <= n; ++k) {
    const CandidateBounds& bounds = model.bounds[size_t(k)];
    for (int side = 0; side < 2; ++side) {
      const double bound = side == 0 ? bounds.lower : bounds.upper;
      if (!std::isfinite(bound)) continue;
      const double sign = side == 0 ? 1.0 : -1.0;
      int column = 0;
      addColumn(lp, column, 0.0);
      (side == 0 ? face.doseLowerColumn : face.doseUpperColumn)[size_t(k)] = column;
      index.push_back(k);
      entry.push_back(sign);
      if (bound != 0.0) {
        index.push_back(valueRow);
        entry.push_back(sign * bound);
      }
      setColumn(column);
    }
  }
}

// The multiplier a nonbasic variable of the answer's basis makes basic.
int multiplierColumn(BasisSide side, int lowerColumn, int upperColumn) {
  return side == BasisSide::Lower ? lowerColumn : upperColumn;
}

// The face's basis of the answer's optimal dual: the multiplier of each
// bound the answer's basis holds a variable at, and the value row's slack.
// That vertex lies on the face, so each least worth starts from it rather
// than from a search for a first point.  False when some held bound has no
// multiplier (the basis is then left as it is).
bool startAtAnswersDual(LimitedFace& face, const BoundedModel& model, const LinearBasis& basis) {
  if (!basis.known) return false;
  glp_prob* lp = face.lp.get();
  std::vector<int> basic;
  for (int i = 0; i < nutrientFormCount; ++i) {
    const BasisSide side = basis.row[nutrientForms[size_t(i)]];
    if (side == BasisSide::Basic) continue;
    basic.push_back(multiplierColumn(side, face.lowerColumn[size_t(i)], face.upperColumn[size_t(i)]));
  }
  for (int k = 1; k <= model.candidateCount; ++k) {
    const BasisSide side = basis.column[size_t(k)];
    if (side == BasisSide::Basic) continue;
    basic.push_back(multiplierColumn(side, face.doseLowerColumn[size_t(k)], face.doseUpperColumn[size_t(k)]));
  }
  if (int(basic.size()) != model.candidateCount) return false;
  for (int column : basic)
    if (column == 0) return false;
  for (int k = 1; k <= model.candidateCount; ++k) glp_set_row_stat(lp, k, GLP_NS);
  glp_set_row_stat(lp, model.candidateCount + 1, GLP_BS);
  const int columns = glp_get_num_cols(lp);
  for (int column = 1; column <= columns; ++column) glp_set_col_stat(lp, column, GLP_NL);
  for (int column : basic) glp_set_col_stat(lp, column, GLP_BS);
  return true;
}

// min y.a_j over the face, or unbounded below; Failed when the library
// gives no answer (after a failure of its own, for this and every later
// form: the face went with it).
FaceMinimum leastWorth(LimitedFace& face, const BoundedModel& model, int j) {
  if (face.lp.lost()) return {};
  glp_prob* lp = face.lp.get();
  for (int i = 0; i < nutrientFormCount; ++i) {
    const double a = model.content[size_t(j)][nutrientForms[size_t(i)]];
    if (face.lowerColumn[size_t(i)] > 0) glp_set_obj_coef(lp, face.lowerColumn[size_t(i)], a);
    if (face.upperColumn[size_t(i)] > 0) glp_set_obj_coef(lp, face.upperColumn[size_t(i)], -a);
  }
  glp_smcp parameters;
  glp_init_smcp(&parameters);
  parameters.msg_lev = GLP_MSG_OFF;
  int run = guardedSimplex(lp, parameters);
  if (run != 0 && run != libraryFailed) {
    // A start the library cannot factorise: from the standard basis, as without one.
    glp_std_basis(lp);
    run = guardedSimplex(lp, parameters);
  }
  if (run != 0) return {};
  switch (glp_get_status(lp)) {
    case GLP_OPT: return {FaceMinimum::Least, onTheCent(glp_get_obj_val(lp))};
    case GLP_UNBND: return {FaceMinimum::UnboundedBelow, 0.0};
    default: return {};
  }
}

}  // namespace

std::vector<LimitedEntryPrice> limitedEntryPrices(const FormulationProblem& problem, const CandidatePositions& numbers,
                                                  const MixLimits& limits, const LimitedAnswer& answer) {
  std::vector<LimitedEntryPrice> prices;
  if (answer.outcome != SolveOutcome::Optimal || answer.mixedInteger) return prices;
  const BoundedModel model = boundedModel(problem, numbers, limits, answer.pass);
  glp_term_out(GLP_OFF);
  LimitedFace face;
  buildFace(face, model, answer.total);
  glp_set_obj_dir(face.lp.get(), GLP_MIN);
  startAtAnswersDual(face, model, answer.basis);
  for (int j = 1; j <= model.candidateCount; ++j) {
    if (answer.dose[size_t(j)] > 0.0 || model.bounds[size_t(j)].upper <= 0.0) continue;
    const FaceMinimum least = leastWorth(face, model, j);
    LimitedEntryPrice entry{j, std::nullopt, least.status != FaceMinimum::Failed};
    if (least.status == FaceMinimum::Least) entry.price = least.value;
    prices.push_back(entry);
  }
  return prices;
}

double onTheCent(double price) {
  const double cent = std::round(price * 100.0) / 100.0;
  return std::fabs(price - cent) <= kCentShare * std::max(1.0, std::fabs(price)) ? cent : price;
}
