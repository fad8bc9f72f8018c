/*
 * Solves the purchase of several fields as one GLPK model, then picks the doses. Each field has a
 * dose column per candidate, held by its nutrient rows; each candidate has one purchase column
 * shared by the fields, and a cover row that ties the kg spread to stock and purchase. The order
 * of solving matters: the relaxation comes first, the integer search starts from its optimal
 * basis, and a last simplex run on the same problem, with purchases and switches fixed, finds the
 * least spread. The cost is read before that run, which replaces the objective.
 */
#include <glpk.h>

#include <array>
#include <chrono>
#include <cmath>

#include "formulation/farm/farm_model.h"
#include "formulation/library_guard.h"
#include "formulation/limits/bounded_model.h"

namespace {

using Clock = std::chrono::steady_clock;

// A plan the library has not proved within this time is not shown as right.
constexpr int kLibraryMilliseconds = 60000;

// Where each variable and row of the model stands.
struct Layout {
  // Fields count from 0, candidates and GLPK's rows and columns from 1. With 2 fields, 3
  // candidates and 7 forms the doses are columns 1 to 6 and the purchases 7 to 9; the form rows
  // are 1 to 14 and the cover rows 15 to 17. Field 1, candidate 2 is column 1 + 3 + 1 = 5.
  // Switches are appended after these, so the formulas stay true.
  int fieldCount = 0, candidateCount = 0;
  int dose(int field, int c) const { return 1 + field * candidateCount + (c - 1); }
  int purchase(int c) const { return fieldCount * candidateCount + c; }
  int formRow(int field, NutrientForm form) const { return 1 + field * nutrientFormCount + static_cast<int>(form); }
  int coverRow(int c) const { return fieldCount * nutrientFormCount + c; }
};

// Each field's pass within its limits: rows, dose bounds and use switches.
std::vector<BoundedModel> fieldModels(const FarmQuestion& question, const FarmModelSettings& settings) {
  std::vector<BoundedModel> models;
  for (size_t f = 0; f < settings.fields.size(); ++f) {
    // settings.fields holds indexes into the question's fields, with settings.passes parallel to
    // it, so the model may cover only some of the fields.
    const FarmField& field = question.fields[size_t(settings.fields[f])];
    FormulationProblem problem = question.candidates;
    problem.target = field.target;
    BoundedModel model = boundedModel(problem, question.numbers, field.limits, settings.passes[f]);
    // One hectare never needs a dearer copy of a fertiliser; a farm may, when
    // the copy is in the store or comes in a better bag.
    for (int c = 1; c <= model.candidateCount; ++c) {
      CandidateBounds& bounds = model.bounds[size_t(c)];
      // An upper bound of 0 is opened again unless the field's own exclusion or maximum dose names
      // this fertiliser; those limits must hold in the farm's plan as well.
      bool ownUpper = false;
      for (const MixLimit& limit : field.limits.items)
        ownUpper = ownUpper || (limit.number == question.numbers[size_t(c)] &&
                                (limit.kind == LimitKind::Exclusion || limit.kind == LimitKind::DoseMaximum));
      if (bounds.switched && bounds.upper == 0.0 && !ownUpper) bounds.upper = largestSwitchedDose;
    }
    models.push_back(model);
  }
  return models;
}

// Equal bounds must be told apart first, as GLPK wants a double bound to have its lower end below
// its upper: (5, 5) is fixed, (5, infinity) is a minimum, (0, 2) is double.
int boundKind(double lower, double upper) {
  if (lower == upper) return GLP_FX;
  if (std::isinf(lower)) return std::isinf(upper) ? GLP_FR : GLP_UP;
  return std::isinf(upper) ? GLP_LO : GLP_DB;
}

void setRowBounds(glp_prob* lp, int row, double lower, double upper) {
  // GLPK ignores the side its bound type does not use, so 0 stands in for an infinity there.
  glp_set_row_bnds(lp, row, boundKind(lower, upper), std::isinf(lower) ? 0.0 : lower, std::isinf(upper) ? 0.0 : upper);
}

// A field's switches: a binary per switched candidate, its dose at most
// its bound when on and at least its dose when used, at most the most
// number on; the columns added, for the spread to keep them as found.
void addSwitches(glp_prob* lp, const BoundedModel& model, int field, const Layout& at, std::vector<int>& switches) {
  int switchedCount = 0;
  for (int c = 1; c <= at.candidateCount; ++c) switchedCount += model.bounds[size_t(c)].switched ? 1 : 0;
  if (switchedCount == 0) return;
  // GLPK reads its arrays from element 1; element 0 is only a filler, here and in the arrays
  // below.
  std::vector<int> index{0};
  std::vector<double> value{0.0};
  for (int c = 1; c <= at.candidateCount; ++c) {
    const CandidateBounds& bounds = model.bounds[size_t(c)];
    if (!bounds.switched) continue;
    const int on = glp_add_cols(lp, 1);
    glp_set_col_kind(lp, on, GLP_BV);
    // After the kind, because setting GLP_BV resets the column's bounds to 0 and 1.
    if (bounds.forcedIn) glp_set_col_bnds(lp, on, GLP_FX, 1.0, 1.0);
    switches.push_back(on);
    const int dose = at.dose(field, c);
    const int atMost = glp_add_rows(lp, 1);
    // The row says dose - upper x on <= 0. With an upper of 3 the dose is at most 0 when off and
    // at most 3 when on. The upper bound must be finite to serve as a coefficient.
    glp_set_row_bnds(lp, atMost, GLP_UP, 0.0, 0.0);
    const int pair[3] = {0, dose, on};
    const double most[3] = {0.0, 1.0, -bounds.upper};
    glp_set_mat_row(lp, atMost, 2, pair, most);
    // The row says dose - whenUsed x on >= 0. With 1.5 here and an upper of 3 the dose is either 0
    // or between 1.5 and 3.
    if (bounds.whenUsed > 0.0) {
      const int atLeast = glp_add_rows(lp, 1);
      glp_set_row_bnds(lp, atLeast, GLP_LO, 0.0, 0.0);
      const double least[3] = {0.0, 1.0, -bounds.whenUsed};
      glp_set_mat_row(lp, atLeast, 2, pair, least);
    }
    index.push_back(on);
    value.push_back(1.0);
  }
  // The sum of the switches is held to maxUsed; 0 or less means no such limit. Only switched
  // candidates are counted.
  if (model.maxUsed > 0) {
    const int row = glp_add_rows(lp, 1);
    glp_set_row_bnds(lp, row, GLP_UP, 0.0, double(model.maxUsed));
    glp_set_mat_row(lp, row, int(index.size()) - 1, index.data(), value.data());
  }
}

// False when some field's limits leave it no answer at all.
bool loadModel(glp_prob* lp, const FarmQuestion& question, const FarmModelSettings& settings, const Layout& at,
               std::vector<int>& switches) {
  const std::vector<BoundedModel> models = fieldModels(question, settings);
  for (const BoundedModel& model : models)
    if (model.empty) return false;
  const FormulationProblem& candidates = question.candidates;
  const int n = at.candidateCount;
  glp_set_obj_dir(lp, GLP_MIN);
  glp_add_rows(lp, at.fieldCount * nutrientFormCount + n);
  glp_add_cols(lp, at.fieldCount * n + n);
  for (int f = 0; f < at.fieldCount; ++f) {
    const BoundedModel& model = models[size_t(f)];
    for (NutrientForm form : nutrientForms)
      setRowBounds(lp, at.formRow(f, form), model.rowLower[form], model.rowUpper[form]);
  }
  // A dose column: at most the seven form rows and its cover row.
  std::array<int, nutrientFormCount + 2> index{};
  std::array<double, nutrientFormCount + 2> value{};
  for (int c = 1; c <= n; ++c) {
    // Packs are indexed by catalogue number, while contents, bounds and columns go by candidate.
    const FertiliserPack& pack = question.packs[size_t(question.numbers[size_t(c)])];
    const bool bagged = pack.bagKg > 0;
    const double stock = settings.useStock ? pack.stockKg : 0.0;
    // Spread kg - bought kg <= stock.
    glp_set_row_bnds(lp, at.coverRow(c), GLP_UP, 0.0, stock);
    for (int f = 0; f < at.fieldCount; ++f) {
      const FarmField& field = question.fields[size_t(settings.fields[size_t(f)])];
      const int column = at.dose(f, c);
      const CandidateBounds& bounds = models[size_t(f)].bounds[size_t(c)];
      // A candidate that may stay unused must be able to reach 0, so its least dose is left to the
      // switch's row; one forced in keeps its lower bound on the column.
      const double lower = bounds.switched && !bounds.forcedIn ? 0.0 : bounds.lower;
      glp_set_col_bnds(lp, column, boundKind(lower, bounds.upper), lower,
                       std::isinf(bounds.upper) ? 0.0 : bounds.upper);
      int count = 0;
      for (NutrientForm form : nutrientForms) {
        const double content = candidates.candidates[size_t(c)].content[form];
        if (content == 0.0) continue;
        ++count;
        index[size_t(count)] = at.formRow(f, form);
        value[size_t(count)] = content;
      }
      ++count;
      index[size_t(count)] = at.coverRow(c);
      // Ql/ha times hectares times 100 is the kg this field takes from the cover row.
      value[size_t(count)] = 100.0 * field.hectares;
      glp_set_mat_col(lp, column, count, index.data(), value.data());
    }
    const int column = at.purchase(c);
    glp_set_col_bnds(lp, column, GLP_LO, 0.0, 0.0);
    // The purchase column counts bags, or single kg when loose; its cost and its share in the
    // cover row both use this unit.
    const double unitKg = bagged ? pack.bagKg : 1.0;
    glp_set_obj_coef(lp, column, costOfKg(candidates, c, unitKg));
    // Without wholeBags the column stays continuous and the same model gives the plan in
    // fractions.
    if (bagged && settings.wholeBags) glp_set_col_kind(lp, column, GLP_IV);
    const int row[2] = {0, at.coverRow(c)};
    const double minusKg[2] = {0.0, -unitKg};
    glp_set_mat_col(lp, column, 1, row, minusKg);
  }
  // Comes last, since it appends columns and rows behind those that Layout numbers.
  for (int f = 0; f < at.fieldCount; ++f) addSwitches(lp, models[size_t(f)], f, at, switches);
  return true;
}

// Among the purchases as cheap as the one found, the doses that spread the
// fewest kg: the purchase fixed, the spread made the cost.
void spreadTheLeast(glp_prob* lp, const Layout& at, const FarmQuestion& question, const FarmModelSettings& settings,
                    const std::vector<double>& purchase, const std::vector<int>& switches) {
  // Any switch makes the model an integer one, so the integer search has run and its values can be
  // read. Rounding gives exactly 0 or 1, so that a switch left a hair above 0 lets no dose
  // through.
  for (int on : switches) {
    const double found = std::round(glp_mip_col_val(lp, on));
    glp_set_col_kind(lp, on, GLP_CV);
    glp_set_col_bnds(lp, on, GLP_FX, found, found);
  }
  for (int c = 1; c <= at.candidateCount; ++c) {
    const int column = at.purchase(c);
    glp_set_col_kind(lp, column, GLP_CV);
    glp_set_col_bnds(lp, column, GLP_FX, purchase[size_t(c)], purchase[size_t(c)]);
    // With the purchase fixed its cost is a constant. The new cost is the sum of hectares x dose,
    // the quintals spread: 2 Ql/ha on 10 ha counts 20.
    glp_set_obj_coef(lp, column, 0.0);
    for (int f = 0; f < at.fieldCount; ++f)
      glp_set_obj_coef(lp, at.dose(f, c), question.fields[size_t(settings.fields[size_t(f)])].hectares);
  }
}

}  // namespace

double costOfKg(const FormulationProblem& candidates, int c, double kg) {
  // The price is for 100 kg: at 40 per quintal a bag of 25 kg costs 25 x 40 / 100 = 10.
  return kg * static_cast<double>(candidates.candidates[size_t(c)].costPerQuintal) / 100.0;
}

FarmModelAnswer solveFarmModel(const FarmQuestion& question, const FarmModelSettings& settings) {
  FarmModelAnswer answer;
  Layout at{static_cast<int>(settings.fields.size()), question.candidates.candidateCount};
  if (at.candidateCount == 0 || at.fieldCount == 0) {
    // Nothing to buy: only fields that ask for nothing have an answer.
    answer.status = FarmModelStatus::Optimal;
    // Each field still gets an entry of doses, so that the caller can index the answer by field;
    // one nonzero target is enough to make the whole model infeasible.
    for (int f = 0; f < at.fieldCount; ++f) {
      answer.dose.emplace_back();
      for (NutrientForm form : nutrientForms)
        if (question.fields[size_t(settings.fields[size_t(f)])].target[form] != 0)
          answer.status = FarmModelStatus::Infeasible;
    }
    return answer;
  }
  const Clock::time_point start = Clock::now();
  const LibraryProblem lp;
  glp_term_out(GLP_OFF);
  std::vector<int> switches;
  if (!loadModel(lp.get(), question, settings, at, switches)) {
    answer.status = FarmModelStatus::Infeasible;
    return answer;
  }

  glp_smcp simplex;
  glp_init_smcp(&simplex);
  simplex.msg_lev = GLP_MSG_OFF;
  // Without the presolver the run leaves a basis and a status on the problem itself: the integer
  // search needs that basis, and infeasibility is read from that status.
  simplex.presolve = GLP_OFF;
  // The limit holds for each run by itself, not for the runs together.
  simplex.tm_lim = kLibraryMilliseconds;
  // On a failure of the library (libraryFailed) `lp` is gone, its status unread.
  const int relaxed = guardedSimplex(lp.get(), simplex);
  const int relaxedStatus = relaxed == libraryFailed ? GLP_UNDEF : glp_get_status(lp.get());
  // Whole bags and switches only narrow the relaxation, so if it has no answer neither has the
  // full model. An unbounded model, as a negative price can give, counts as Failed.
  if (relaxed != 0 || relaxedStatus == GLP_NOFEAS || relaxedStatus == GLP_UNBND || relaxedStatus != GLP_OPT) {
    answer.status = relaxedStatus == GLP_NOFEAS ? FarmModelStatus::Infeasible : FarmModelStatus::Failed;
    answer.librarySeconds = std::chrono::duration<double>(Clock::now() - start).count();
    return answer;
  }
  std::vector<double> purchase(size_t(at.candidateCount) + 1);
  if (glp_get_num_int(lp.get()) > 0) {
    glp_iocp integer;
    glp_init_iocp(&integer);
    integer.msg_lev = GLP_MSG_OFF;
    integer.mip_gap = 0.0;
    integer.tol_int = 1e-10;  // a switch a hair above 0 would let a dose through unpaid for
    integer.tm_lim = kLibraryMilliseconds;
    const int solved = guardedIntopt(lp.get(), integer);
    const int status = solved == libraryFailed ? GLP_UNDEF : glp_mip_status(lp.get());
    // A plan found but not proved the cheapest, for instance when the time runs out, is dropped as
    // Failed.
    if (solved != 0 || status != GLP_OPT) {
      answer.status = status == GLP_NOFEAS ? FarmModelStatus::Infeasible : FarmModelStatus::Failed;
      answer.librarySeconds = std::chrono::duration<double>(Clock::now() - start).count();
      return answer;
    }
    answer.cost = glp_mip_obj_val(lp.get());
    for (int c = 1; c <= at.candidateCount; ++c) {
      const double bought = glp_mip_col_val(lp.get(), at.purchase(c));
      // Whole bags come back as doubles near an integer, such as 3.9999999999, and are rounded to
      // 4; loose kg are kept as found.
      purchase[size_t(c)] = glp_get_col_kind(lp.get(), at.purchase(c)) == GLP_IV ? std::round(bought) : bought;
    }
  } else {
    answer.cost = glp_get_obj_val(lp.get());
    for (int c = 1; c <= at.candidateCount; ++c) purchase[size_t(c)] = glp_get_col_prim(lp.get(), at.purchase(c));
  }
  spreadTheLeast(lp.get(), at, question, settings, purchase, switches);
  const bool spreadFound = guardedSimplex(lp.get(), simplex) == 0 && glp_get_status(lp.get()) == GLP_OPT;
  answer.librarySeconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!spreadFound) return answer;  // the purchase proved, its doses lost: Failed
  answer.status = FarmModelStatus::Optimal;
  answer.dose.assign(size_t(at.fieldCount), CandidateValues{});
  // A dose may come back a hair below 0 from rounding; fmax turns it into 0.
  for (int f = 0; f < at.fieldCount; ++f)
    for (int c = 1; c <= at.candidateCount; ++c)
      answer.dose[size_t(f)][size_t(c)] = std::fmax(0.0, glp_get_col_prim(lp.get(), at.dose(f, c)));
  for (int c = 1; c <= at.candidateCount; ++c) {
    // Chosen by the pack, not by wholeBags: in a plan with fractions `bags` holds fractional bags.
    const bool bagged = question.packs[size_t(question.numbers[size_t(c)])].bagKg > 0;
    (bagged ? answer.bags : answer.looseKg)[size_t(c)] = std::fmax(0.0, purchase[size_t(c)]);
  }
  return answer;
}
