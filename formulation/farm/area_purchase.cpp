/*
 * Scales each dose to the area, draws on the stock and prices the rest, one line per dose in the
 * same order.
 */
#include "formulation/farm/area_purchase.h"

#include <cmath>

namespace {

// kg that are a whole number of bags up to the rounding of doubles take no bag more.
constexpr double kBagRounding = 1e-9;

}  // namespace

std::vector<AreaLine> areaPurchase(const std::vector<AnsweredDose>& doses, double hectares,
                                   const FertiliserPacks& packs) {
  std::vector<AreaLine> lines;
  for (const AnsweredDose& dose : doses) {
    AreaLine line;
    line.dose = dose;
    line.kg = static_cast<double>(dose.quintalsPerHectare) * hectares * 100.0;
    const FertiliserPack& pack = packs[size_t(dose.number)];
    line.stockUsedKg = std::fmin(pack.stockKg, line.kg);
    const double missing = line.kg - line.stockUsedKg;
    line.bagKg = pack.bagKg;
    if (pack.bagKg > 0) {
      // With 1200 kg missing and bags of 500, 2.4 rounds up to 3 bags, 1500 kg. With 1000 missing,
      // a quotient a hair above 2 still gives 2, because the tolerance is taken off before
      // rounding up.
      line.bags = static_cast<long long>(std::ceil(missing / pack.bagKg - kBagRounding));
      if (line.bags < 0) line.bags = 0;
      line.boughtKg = static_cast<double>(line.bags) * pack.bagKg;
    } else {
      line.boughtKg = missing;
    }
    line.cost = line.boughtKg * static_cast<double>(dose.costPerQuintal) / 100.0;
    lines.push_back(line);
  }
  return lines;
}
