// A catalogue in the command line's CSV import format, read for typing it
// into the insert screen: the header
//   numero;nome;N pronto;N medio;N lento;P medio;P lento;K clor.;K solf.;costo
// then one fertiliser a line, ";" between fields, a decimal comma in the
// cost, an empty cell for a field never filled.  Plain fields only: no
// quotes, no "," separator.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

struct ExampleFertiliser {
  std::string number;
  std::string name;
  std::array<std::string, 7> contents;  // in the program's nutrient-form order
  std::string cost;                     // with a decimal point, as the cost field takes it
};

// Nothing, with the file, line and reason in `whyNot`, when the file cannot
// be read or a line is not of that form.
std::optional<std::vector<ExampleFertiliser>> readExampleCatalogue(const std::string& path, std::string& whyNot);
