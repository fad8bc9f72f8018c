// Any bytes go in as a fields file and a packs file (split at the first
// zero byte).  The readers must stay inside them; what they take must hold
// every bound the files promise, and nothing when they name a problem; and
// a small farm they take is planned against the README's catalogue into a
// plan that holds against the original data.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/run_time_error.h"
#include "formulation/farm/farm_check.h"
#include "formulation/farm/farm_numbers.h"
#include "formulation/farm/fields_csv.h"
#include "formulation/farm/packs_csv.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}
void ignoreError(int) {}

// The README's seven fertilisers, numbers 1 to 7.
FarmQuestion maizeCatalogue() {
  static const int contents[7][7] = {{0, 0, 46, 0, 0, 0, 0}, {17, 17, 0, 0, 0, 0, 0}, {0, 18, 0, 46, 0, 0, 0},
                                     {0, 0, 0, 46, 0, 0, 0}, {0, 0, 0, 0, 0, 60, 0},  {0, 0, 0, 0, 0, 0, 50},
                                     {6, 9, 0, 15, 0, 0, 15}};
  static const float costs[7] = {60, 48, 80, 58, 50, 85, 62};
  FarmQuestion question;
  question.candidates.candidateCount = 7;
  for (int c = 1; c <= 7; ++c) {
    for (NutrientForm form : nutrientForms)
      question.candidates.candidates[size_t(c)].content[form] = int16_t(contents[c - 1][size_t(form)]);
    question.candidates.candidates[size_t(c)].costPerQuintal = costs[c - 1];
    question.numbers[size_t(c)] = c;
  }
  return question;
}

void checkFields(const FieldsReading& reading) {
  if (!reading.problems.empty()) {
    check(reading.fields.empty());
    return;
  }
  check(!reading.fields.empty() && reading.fields.size() <= kMostFields);
  for (const FarmField& field : reading.fields) {
    check(!field.name.empty() && field.name.size() <= 4 * size_t(kLongestFieldName));
    check(field.hectares > 0 && field.hectares <= kLargestFieldHectares && hasAtMostDecimals(field.hectares, 2));
    bool any = false;
    for (int16_t target : field.target) {
      check(target >= 0 && target <= 999);
      any = any || target > 0;
    }
    check(any && field.kept.size() == reading.keptNames.size());
  }
}

void checkPacks(const PacksReading& reading) {
  for (int n = 0; n <= maxCandidateCount; ++n) {
    const FertiliserPack& pack = reading.packs[size_t(n)];
    if (!reading.problems.empty() || n < 1 || n > 7) check(pack.bagKg == 0 && pack.stockKg == 0);
    check(pack.bagKg >= 0 && pack.bagKg <= kLargestBagKg && pack.stockKg >= 0 && pack.stockKg <= kLargestStockKg);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setRunTimeErrorHandler(ignoreError);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const size_t split = bytes.find('\0');
  // Exact sizes: a read past the end of either is caught.
  std::vector<char> fieldsText(bytes.begin(), split == std::string::npos ? bytes.end() : bytes.begin() + long(split));
  std::vector<char> packsText(split == std::string::npos ? bytes.end() : bytes.begin() + long(split) + 1, bytes.end());
  const FieldsReading fields = readFieldsCsv(std::string_view(fieldsText.data(), fieldsText.size()));
  checkFields(fields);
  const PacksReading packs =
      readPacksCsv(std::string_view(packsText.data(), packsText.size()), [](int n) { return n >= 1 && n <= 7; });
  checkPacks(packs);
  if (!fields.problems.empty() || !packs.problems.empty() || fields.fields.size() > 3) return 0;
  FarmQuestion question = maizeCatalogue();
  question.fields = fields.fields;
  question.packs = packs.packs;
  // Small purchases only: the library's time grows with the number of bags.
  for (const FarmField& field : question.fields)
    if (field.hectares > 20) return 0;
  for (const FertiliserPack& pack : question.packs)
    if (pack.bagKg > 0 && pack.bagKg < 5) return 0;
  const FarmPlan plan = planFarm(question);
  if (plan.outcome == FarmOutcome::Planned) check(farmPlanProblem(question, plan).empty());
  check(plan.outcome != FarmOutcome::FailedCheck);
  return 0;
}
