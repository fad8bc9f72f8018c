// The files the commands read and write, with the messages that name them.
#pragma once

#include <string>
#include <vector>

#include "catalogue/exchange/catalogue_csv.h"
#include "catalogue/exchange/catalogue_image.h"
#include "catalogue/unreadable_records.h"

// The whole of `path` ("-": standard input) into `text`; false after saying why.
bool readWholeFile(const std::string& path, std::string& text);

// `text` as the file `path` ("" or "-": standard output); false after saying why.
bool writeWholeFile(const std::string& path, const std::string& text);

// The catalogue read in one go, without waiting for or taking its lock: it is
// only ever changed a record in place or a whole file renamed over it.  False
// after saying why (missing, a directory, unreadable, or a record that
// cannot be read: it is not taken for an absent one).
bool readCatalogue(const std::string& path, CatalogueImage& catalogue);

// "catalogo PATH: record 17 illeggibile: <the error's message>".
std::string unreadableComplaint(const std::string& path, const UnreadableRecords& unreadable);

// The bytes still to come on `fd`, up to the end; false on a read failure.
bool readRest(int fd, std::string& bytes);

// Every problem on its own line ("FILE, riga N, colonna "C", valore "V": why"),
// then how many there were and `consequence`.
void listCsvProblems(const std::string& file, const std::vector<CsvProblem>& problems, const std::string& consequence);
