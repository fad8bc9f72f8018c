#include <glpk.h>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>

#include "formulation/farm/farm_model.h"

namespace {

using Problem = std::unique_ptr<glp_prob, decltype(&glp_delete_prob)>;
using Clock = std::chrono::steady_clock;

// A plan the library has not proved within this time is not shown as right.
constexpr int kLibraryMilliseconds = 60000;

// Where each variable and row of the model stands.
struct Layout {
  int fieldCount = 0, candidateCount = 0;
  int dose(int field, int c) const { return 1 + field * candidateCount + (c - 1); }
  int purchase(int c) const { return fieldCount * candidateCount + c; }
  int formRow(int field, NutrientForm form) const { return 1 + field * nutrientFormCount + static_cast<int>(form); }
  int coverRow(int c) const { return fieldCount * nutrientFormCount + c; }
};

void loadModel(glp_prob* lp, const FarmQuestion& question, const FarmModelSettings& settings, const Layout& at) {
  const FormulationProblem& candidates = question.candidates;
  const int n = at.candidateCount;
  glp_set_obj_dir(lp, GLP_MIN);
  glp_add_rows(lp, at.fieldCount * nutrientFormCount + n);
  glp_add_cols(lp, at.fieldCount * n + n);
  for (int f = 0; f < at.fieldCount; ++f) {
    const FarmField& field = question.fields[size_t(settings.fields[size_t(f)])];
    const bool exact = settings.passes[size_t(f)] == 1;
    for (NutrientForm form : nutrientForms) {
      const double target = field.target[form];
      glp_set_row_bnds(lp, at.formRow(f, form), exact ? GLP_FX : GLP_LO, target, target);
    }
  }
  // A dose column: at most the seven form rows and its cover row.
  std::array<int, nutrientFormCount + 2> index{};
  std::array<double, nutrientFormCount + 2> value{};
  for (int c = 1; c <= n; ++c) {
    const FertiliserPack& pack = question.packs[size_t(question.numbers[size_t(c)])];
    const bool bagged = pack.bagKg > 0;
    const double stock = settings.useStock ? pack.stockKg : 0.0;
    // Spread kg - bought kg <= stock.
    glp_set_row_bnds(lp, at.coverRow(c), GLP_UP, 0.0, stock);
    for (int f = 0; f < at.fieldCount; ++f) {
      const FarmField& field = question.fields[size_t(settings.fields[size_t(f)])];
      const int column = at.dose(f, c);
      glp_set_col_bnds(lp, column, GLP_LO, 0.0, 0.0);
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
      value[size_t(count)] = 100.0 * field.hectares;
      glp_set_mat_col(lp, column, count, index.data(), value.data());
    }
    const int column = at.purchase(c);
    glp_set_col_bnds(lp, column, GLP_LO, 0.0, 0.0);
    const double unitKg = bagged ? pack.bagKg : 1.0;
    glp_set_obj_coef(lp, column, costOfKg(candidates, c, unitKg));
    if (bagged && settings.wholeBags) glp_set_col_kind(lp, column, GLP_IV);
    const int row[2] = {0, at.coverRow(c)};
    const double minusKg[2] = {0.0, -unitKg};
    glp_set_mat_col(lp, column, 1, row, minusKg);
  }
}

// Among the purchases as cheap as the one found, the doses that spread the
// fewest kg: the purchase fixed, the spread made the cost.
void spreadTheLeast(glp_prob* lp, const Layout& at, const FarmQuestion& question, const FarmModelSettings& settings,
                    const std::vector<double>& purchase) {
  for (int c = 1; c <= at.candidateCount; ++c) {
    const int column = at.purchase(c);
    glp_set_col_kind(lp, column, GLP_CV);
    glp_set_col_bnds(lp, column, GLP_FX, purchase[size_t(c)], purchase[size_t(c)]);
    glp_set_obj_coef(lp, column, 0.0);
    for (int f = 0; f < at.fieldCount; ++f)
      glp_set_obj_coef(lp, at.dose(f, c), question.fields[size_t(settings.fields[size_t(f)])].hectares);
  }
}

}  // namespace

double costOfKg(const FormulationProblem& candidates, int c, double kg) {
  return kg * static_cast<double>(candidates.candidates[size_t(c)].costPerQuintal) / 100.0;
}

FarmModelAnswer solveFarmModel(const FarmQuestion& question, const FarmModelSettings& settings) {
  FarmModelAnswer answer;
  Layout at{static_cast<int>(settings.fields.size()), question.candidates.candidateCount};
  if (at.candidateCount == 0 || at.fieldCount == 0) {
    // Nothing to buy: only fields that ask for nothing have an answer.
    answer.status = FarmModelStatus::Optimal;
    for (int f = 0; f < at.fieldCount; ++f) {
      answer.dose.emplace_back();
      for (NutrientForm form : nutrientForms)
        if (question.fields[size_t(settings.fields[size_t(f)])].target[form] != 0)
          answer.status = FarmModelStatus::Infeasible;
    }
    return answer;
  }
  const Clock::time_point start = Clock::now();
  Problem lp(glp_create_prob(), glp_delete_prob);
  glp_term_out(GLP_OFF);
  loadModel(lp.get(), question, settings, at);

  glp_smcp simplex;
  glp_init_smcp(&simplex);
  simplex.msg_lev = GLP_MSG_OFF;
  simplex.presolve = GLP_OFF;
  simplex.tm_lim = kLibraryMilliseconds;
  const int relaxed = glp_simplex(lp.get(), &simplex);
  const int relaxedStatus = glp_get_status(lp.get());
  if (relaxed != 0 || relaxedStatus == GLP_NOFEAS || relaxedStatus == GLP_UNBND || relaxedStatus != GLP_OPT) {
    answer.status = relaxedStatus == GLP_NOFEAS ? FarmModelStatus::Infeasible : FarmModelStatus::Failed;
    answer.librarySeconds = std::chrono::duration<double>(Clock::now() - start).count();
    return answer;
  }
  std::vector<double> purchase(size_t(at.candidateCount) + 1);
  if (settings.wholeBags && glp_get_num_int(lp.get()) > 0) {
    glp_iocp integer;
    glp_init_iocp(&integer);
    integer.msg_lev = GLP_MSG_OFF;
    integer.mip_gap = 0.0;
    integer.tm_lim = kLibraryMilliseconds;
    const int solved = glp_intopt(lp.get(), &integer);
    const int status = glp_mip_status(lp.get());
    if (solved != 0 || status != GLP_OPT) {
      answer.status = status == GLP_NOFEAS ? FarmModelStatus::Infeasible : FarmModelStatus::Failed;
      answer.librarySeconds = std::chrono::duration<double>(Clock::now() - start).count();
      return answer;
    }
    answer.cost = glp_mip_obj_val(lp.get());
    for (int c = 1; c <= at.candidateCount; ++c) {
      const double bought = glp_mip_col_val(lp.get(), at.purchase(c));
      purchase[size_t(c)] = glp_get_col_kind(lp.get(), at.purchase(c)) == GLP_IV ? std::round(bought) : bought;
    }
  } else {
    answer.cost = glp_get_obj_val(lp.get());
    for (int c = 1; c <= at.candidateCount; ++c) purchase[size_t(c)] = glp_get_col_prim(lp.get(), at.purchase(c));
  }
  spreadTheLeast(lp.get(), at, question, settings, purchase);
  const bool spreadFound = glp_simplex(lp.get(), &simplex) == 0 && glp_get_status(lp.get()) == GLP_OPT;
  answer.librarySeconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!spreadFound) return answer;  // the purchase proved, its doses lost: Failed
  answer.status = FarmModelStatus::Optimal;
  answer.dose.assign(size_t(at.fieldCount), CandidateValues{});
  for (int f = 0; f < at.fieldCount; ++f)
    for (int c = 1; c <= at.candidateCount; ++c)
      answer.dose[size_t(f)][size_t(c)] = std::fmax(0.0, glp_get_col_prim(lp.get(), at.dose(f, c)));
  for (int c = 1; c <= at.candidateCount; ++c) {
    const bool bagged = question.packs[size_t(question.numbers[size_t(c)])].bagKg > 0;
    (bagged ? answer.bags : answer.looseKg)[size_t(c)] = std::fmax(0.0, purchase[size_t(c)]);
  }
  return answer;
}
