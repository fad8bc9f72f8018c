// importa: every line checked before anything is written; then the whole
// new catalogue is put in place of the old one at once, under the lock that
// keeps any other Zolmira process from writing it meanwhile.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "app/command_line/catalogue_commands.h"
#include "app/command_line/command_file_system.h"
#include "app/command_line/command_files.h"
#include "app/command_line/exit_status.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/catalogue_lock.h"
#include "catalogue/exchange/catalogue_csv.h"
#include "catalogue/exchange/catalogue_image_reading.h"
#include "catalogue/exchange/catalogue_replacement.h"
#include "catalogue/exchange/catalogue_shape.h"
#include "console/run_time_error.h"

namespace {

constexpr int kCatalogueOpenFlags = O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK;

// The catalogue opened (created empty when missing) and locked; -1 after saying why.
int openLocked(const std::string& path) {
  CommandFileSystem& files = commandFileSystem();
  int fd = files.open(path, kCatalogueOpenFlags, 0666);
  if (fd < 0) {
    complain("catalogo " + path + ": " + because(errno));
    return -1;
  }
  struct stat status {};
  const bool known = ::fstat(fd, &status) == 0;
  if (!known || !S_ISREG(status.st_mode)) {
    complain("catalogo " + path + ": " + (known ? notAFile(fd) : because(errno)));
    ::close(fd);
    return -1;
  }
  switch (files.lock(fd, path, kCatalogueOpenFlags)) {
    case LockOutcome::Locked: return fd;
    case LockOutcome::HeldElsewhere:
      complain("catalogo " + path + ": in uso da " + files.lockHolder(path) +
               "; nulla è stato importato, riprovare quando l'altro programma sarà chiuso");
      break;
    case LockOutcome::Failed: complain("catalogo " + path + ": non posso bloccarlo: " + because(errno)); break;
  }
  ::close(fd);
  return -1;
}

// A record that could not be read is written over only where the import
// puts a record of its own or, replacing all, a vacant one; a record the
// import would have to keep refuses the whole import, since its bytes are
// not known.  Those written over are made vacant first, so that none is kept
// as the zero bytes it reads as.  False after saying why.
bool replaceUnreadable(const std::string& path, CatalogueImage& old, const UnreadableRecords& unreadable,
                       const std::vector<ImportedRecord>& records, bool replaceAll) {
  if (!unreadable.any()) return true;
  std::array<bool, catalogueCapacity + 1> imported{};
  for (const ImportedRecord& entry : records) imported[entry.number] = true;
  UnreadableRecords kept;
  for (int n = 1; n <= catalogueCapacity; ++n)
    if (unreadable.numbers[n] && !imported[n] && !replaceAll) kept.add(n, unreadable.firstError);
  if (kept.any()) {
    complain(unreadableComplaint(path, kept) + "; il catalogo non è stato toccato");
    return false;
  }
  complain(unreadableComplaint(path, unreadable) + (unreadable.count == 1 ? "; sostituito" : "; sostituiti") +
           " dall'importazione");
  for (int n = 1; n <= catalogueCapacity; ++n)
    if (unreadable.numbers[n]) old.writeRecord(n, vacantRecord());
  return true;
}

std::string counted(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "3 concimi aggiunti, 2 modificati, 1 cancellato": what the new catalogue
// changes in the old, as the listing would show it.
std::string changesSaid(const CatalogueImage& old, const CatalogueImage& fresh) {
  int added = 0, changed = 0, deleted = 0;
  for (int n = 1; n <= catalogueCapacity; ++n) {
    const FertiliserRecord before = old.readRecord(n), after = fresh.readRecord(n);
    if (!before.isPresent() && after.isPresent()) ++added;
    if (before.isPresent() && after.isPresent() && before.bytes != after.bytes) ++changed;
    if (before.isPresent() && !after.isPresent()) ++deleted;
  }
  return counted(added, "concime aggiunto", "concimi aggiunti") + ", " + counted(changed, "modificato", "modificati") +
         ", " + counted(deleted, "cancellato", "cancellati");
}

void sayWarnings(const std::string& file, const std::vector<CsvProblem>& warnings) {
  for (const CsvProblem& warning : warnings)
    complain(file + ", riga " + std::to_string(warning.line) + ", colonna \"" + warning.column + "\", valore \"" +
             warning.value + "\": " + warning.why);
}

// importa --prova: what the import would change, said without a lock and
// without writing; a missing catalogue counts as an empty one, as the
// import would create it.
int trialImport(const std::string& cataloguePath, const std::string& file, const CatalogueCsvReading& reading,
                bool replaceAll) {
  CatalogueImage old;
  struct stat status {};
  if (commandFileSystem().status(cataloguePath, status) && !readCatalogue(cataloguePath, old))
    return ExitStatus::FileError;
  const CatalogueImage fresh = importedCatalogue(old, reading.records, replaceAll);
  complain(file + " (prova, " + reading.encoding + "): " + changesSaid(old, fresh) + "; nulla è stato scritto");
  return ExitStatus::Done;
}

// Whether the file at the catalogue's place may be replaced; the failure
// says why not.  The new file is renamed over the old: a second hard link
// would go on naming the old one, and a file that is not a catalogue would
// be lost.
Expected<CatalogueShaped, std::string> replaceable(const CatalogueImage& old, const UnreadableRecords& unreadable,
                                                   const struct stat& status) {
  if (status.st_nlink > 1)
    return Failure{"ha " + std::to_string(status.st_nlink) +
                   " collegamenti fisici, che la sostituzione separerebbe: importare in una copia che ne abbia uno "
                   "solo"};
  return catalogueShape(old, unreadable);
}

}  // namespace

int importCatalogue(const std::string& cataloguePath, const std::string& file, ImportChoices choices) {
  const bool replaceAll = choices.replaceAll;
  std::string text;
  if (!readWholeFile(file, text, kLargestCatalogueCsv,
                     " (1 MB), mentre un catalogo di 100 concimi ne occupa circa 10 000: non è un catalogo; "
                     "il catalogo non è stato toccato"))
    return ExitStatus::FileError;
  const CatalogueCsvReading reading = readCatalogueCsv(text, choices.encoding);
  if (!reading.problems.empty()) {
    listCsvProblems(file, reading.problems, "il catalogo non è stato toccato");
    return ExitStatus::FileError;
  }
  sayWarnings(file, reading.warnings);
  if (choices.trialOnly) return trialImport(cataloguePath, file, reading, replaceAll);

  const int fd = openLocked(cataloguePath);
  if (fd < 0) return ExitStatus::FileError;
  CatalogueImage old;
  UnreadableRecords unreadable;
  struct stat status {};
  if (!readCatalogueImage(fd, old, unreadable) || ::fstat(fd, &status) != 0) {
    complain("catalogo " + cataloguePath + ": " + because(errno));
    ::close(fd);
    return ExitStatus::FileError;
  }
  if (const auto replacing = replaceable(old, unreadable, status); !replacing) {
    complain("catalogo " + cataloguePath + ": " + replacing.error() + "; nulla è stato importato");
    ::close(fd);
    return ExitStatus::FileError;
  }
  if (!replaceUnreadable(cataloguePath, old, unreadable, reading.records, replaceAll)) {
    ::close(fd);
    return ExitStatus::FileError;
  }
  const std::string catalogueFile = fileNamedBy(cataloguePath);  // it exists: openLocked created it
  // Temporary files left behind waste room only: what keeps them is said, and the import goes on.
  CommandFileSystem& files = commandFileSystem();
  if (const auto removed = files.removeStaleReplacements(catalogueFile); !removed)
    complain("catalogo " + cataloguePath + ": " + removed.error());
  const CatalogueImage fresh = importedCatalogue(old, reading.records, replaceAll);
  const ReplacedFileOwner like{status.st_mode & 07777, status.st_uid, status.st_gid};
  const Expected<Replaced, std::string> replaced = files.replaceWhole(catalogueFile, fresh.bytes, like);
  ::close(fd);  // the lock goes with it, after the new file is in place
  if (!replaced) {
    complain("catalogo " + cataloguePath + ": " + replaced.error());
    return ExitStatus::FileError;
  }
  complain(file + ": " + changesSaid(old, fresh));
  return ExitStatus::Done;
}
