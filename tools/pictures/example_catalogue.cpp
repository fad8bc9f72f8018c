/*
 * Reads a catalogue line by line into ExampleFertiliser records and gives up at the first line
 * that does not fit, so a caller gets the whole list or none of it.
 */
#include "tools/pictures/example_catalogue.h"

#include <algorithm>
#include <fstream>

namespace {

constexpr const char* kHeader = "numero;nome;N pronto;N medio;N lento;P medio;P lento;K clor.;K solf.;costo";
constexpr size_t kFieldCount = 10;

std::vector<std::string> splitFields(const std::string& line) {
  // Starting with one field keeps empty cells: "7;;" gives "7" and two empty fields, and an empty
  // line gives one.
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == ';')
      fields.emplace_back();
    else
      fields.back().push_back(c);
  }
  return fields;
}

}  // namespace

std::optional<std::vector<ExampleFertiliser>> readExampleCatalogue(const std::string& path, std::string& whyNot) {
  std::ifstream file(path);
  if (!file) {
    whyNot = path + ": cannot be read";
    return std::nullopt;
  }
  std::vector<ExampleFertiliser> fertilisers;
  std::string line;
  for (int lineNumber = 1; std::getline(file, line); ++lineNumber) {
    // getline leaves the '\r' of a CRLF ending, which would spoil the header comparison and end up
    // in the cost.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = path + ":" + std::to_string(lineNumber) + ": ";
    if (lineNumber == 1) {
      if (line == kHeader) continue;
      whyNot = where + "the header is not " + kHeader;
      return std::nullopt;
    }
    const std::vector<std::string> fields = splitFields(line);
    if (fields.size() != kFieldCount) {
      whyNot = where + "not " + std::to_string(kFieldCount) + " fields";
      return std::nullopt;
    }
    ExampleFertiliser fertiliser{fields[0], fields[1], {}, fields[9]};
    // Fields 2 to 8 fill the seven contents exactly; the count check above keeps this range valid.
    std::copy(fields.begin() + 2, fields.begin() + 9, fertiliser.contents.begin());
    std::replace(fertiliser.cost.begin(), fertiliser.cost.end(), ',', '.');
    fertilisers.push_back(fertiliser);
  }
  return fertilisers;
}
