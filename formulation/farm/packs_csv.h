// The packs file: how each fertiliser is sold and what of it is in the
// store, one line per catalogue number under the header
//   numero;sacco kg;scorta kg
// read with the catalogue's CSV rules.  An empty or 0 bag size is a
// fertiliser sold loose; an empty stock is none.  A fertiliser without a
// line is sold loose with no stock.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "catalogue/exchange/catalogue_csv.h"
#include "formulation/farm/farm_data.h"

struct PacksReading {
  FertiliserPacks packs{};
  std::vector<CsvProblem> problems;  // every one found; nothing is to be planned when any
};

// `inCatalogue` tells whether a number 1..100 is a present fertiliser.
PacksReading readPacksCsv(std::string_view text, const std::function<bool(int)>& inCatalogue);
