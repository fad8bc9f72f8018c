// The files the commands read and write, with the messages that name them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/exchange/catalogue_csv.h"
#include "catalogue/exchange/catalogue_image.h"
#include "catalogue/unreadable_records.h"

// Why a file cannot be used, from the errno of the failure: the run-time
// error's message, except that a file that is not there and a folder given
// for a file are said plainly, as the run-time errors speak of search paths.
std::string because(int errnoValue);

// "è una cartella, non un file" for a folder, "non è un file" for anything
// else that is no plain file (a pipe, a device, a socket).
std::string notAFile(int fd);

// The whole of `path` ("-": standard input) into `text`; false after saying
// why, also when it holds more than `mostBytes`, of which no more is read
// ("FILE: più di N byte<tooLarge>").
bool readWholeFile(const std::string& path, std::string& text, size_t mostBytes = SIZE_MAX,
                   const std::string& tooLarge = "");

// How much of a text file is read before it is taken for no file of ours.
struct TextBounds {
  size_t mostBytes;    // beyond them: "FILE: più di N byte<tooLarge>"
  size_t longestLine;  // bytes between two line ends; beyond: "FILE, riga N: più di L byte senza fine riga<tooLarge>"
  std::string tooLarge;
};

// The whole of `path` ("-": standard input) into `text`, read no further
// than the first bound passed; false after saying why.
bool readBoundedText(const std::string& path, std::string& text, const TextBounds& bounds);

// `text` as the file `path` ("" or "-": standard output); false after saying why.
bool writeWholeFile(const std::string& path, const std::string& text);

// `text` put in the place of the file `path` at once, as replaceFileWhole
// does: a full disk or a stop half-way leaves the old file whole.  A file
// that is no plain file (a device, a pipe) is written as writeWholeFile
// does.  The new file keeps the old one's mode.  False after saying why.
bool replaceWholeFile(const std::string& path, const std::string& text);

// The file `path` names, through any symbolic links.  A new file must take
// the place of that file: renamed over a link it would turn the link into a
// copy and leave the file itself as it was.  `path` itself when it does not
// exist yet.
std::string fileNamedBy(const std::string& path);

// The catalogue read in one go, without waiting for or taking its lock: it is
// only ever changed a record in place or a whole file renamed over it.  False
// after saying why (missing, a directory, unreadable, or a record that
// cannot be read: it is not taken for an absent one).
bool readCatalogue(const std::string& path, CatalogueImage& catalogue);

// "catalogo PATH: record 17 illeggibile: <the error's message>".
std::string unreadableComplaint(const std::string& path, const UnreadableRecords& unreadable);

// The bytes still to come on `fd`, up to the end or past `mostBytes` (one
// more is read, to tell); false on a read failure.
bool readRest(int fd, std::string& bytes, size_t mostBytes = SIZE_MAX);

// The most problems listed one by one: a file that is no CSV of ours at all
// would otherwise bury the terminal under a line for each of its lines.
constexpr size_t kListedCsvProblems = 100;

// The first kListedCsvProblems problems each on its own line ("FILE, riga N,
// colonna "C", valore "V": why"), then "... e altri N errori" for the rest
// (`unkept` more found but not kept among them), then how many there were
// and `consequence`.
void listCsvProblems(const std::string& file, const std::vector<CsvProblem>& problems, const std::string& consequence,
                     size_t unkept = 0);
