// esporta and importa: the catalogue to and from a spreadsheet.
#pragma once

#include <string>

#include "catalogue/exchange/text_encoding.h"

// How the export is written for the program that will open it.
struct ExportChoices {
  bool byteOrderMark = false;  // a UTF-8 byte-order mark first, as Excel needs to read UTF-8
  bool cp1252 = false;         // Windows-1252 instead of UTF-8
};

// The present fertilisers as CSV into `file` ("" or "-": standard output).
int exportCatalogue(const std::string& cataloguePath, const std::string& file, ExportChoices choices = {});

struct ImportChoices {
  bool replaceAll = false;  // every number the file does not give becomes vacant
  bool trialOnly = false;   // check and say what would change; write nothing
  TextEncoding encoding = TextEncoding::Guess;
};

// The fertilisers of `file` ("-": standard input) into the catalogue, all or
// nothing, saying on stderr what changed.
int importCatalogue(const std::string& cataloguePath, const std::string& file, ImportChoices choices);
