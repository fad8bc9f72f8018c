// esporta and importa: the catalogue to and from a spreadsheet.
#pragma once

#include <string>

// The present fertilisers as CSV into `file` ("" or "-": standard output).
int exportCatalogue(const std::string& cataloguePath, const std::string& file);

// The fertilisers of `file` ("-": standard input) into the catalogue, all or
// nothing; with `replaceAll` every other number becomes vacant.
int importCatalogue(const std::string& cataloguePath, const std::string& file, bool replaceAll);
