#include "catalogue/listing_line.h"

#include <cstdint>
#include <optional>

#include "console/numbers/number_reading.h"

namespace {

constexpr const char* kFieldGap = "   ";

// The field's own reading is tested, not its rounded content: a text that
// reads as nothing, blanks included, is zero.
std::string shownNumber(const std::string& stored) {
  std::optional<double> reading = textToNumber(stored);
  return (!reading || *reading == 0.0) ? " -" : stored;
}

}  // namespace

std::string onPaper(std::string line) {
  for (char& byte : line)
    if (static_cast<uint8_t>(byte) < 32) byte = ' ';
  return line;
}

std::string listingLine(int n, const FertiliserRecord& record) {
  std::string number = std::to_string(n);
  std::string line = std::string(number.size() < 3 ? 3 - number.size() : 0, ' ') + number;
  line += kFieldGap + record.name();
  for (NutrientForm form : nutrientForms) line += kFieldGap + shownNumber(record.contentText(form));
  line += kFieldGap + shownNumber(record.costText());
  return line;
}
