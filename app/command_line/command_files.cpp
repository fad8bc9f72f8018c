/*
 * Reads, writes and replaces whole files for the commands, reporting failures through complain so
 * that callers mostly need only a bool. Files are opened, looked up and replaced through
 * commandFileSystem, while the descriptors it yields are read, checked and closed here with plain
 * system calls. The two text readers share openForReading and readRest, and leave standard input
 * open. readCatalogue opens its file itself, because it accepts only a regular file and refuses a
 * catalogue with an unreadable record or a present one whose number field holds no number. Since
 * messages are built from errno, it must be taken before a later call can change it.
 */
#include "app/command_line/command_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

#include "app/command_line/command_file_system.h"
#include "app/command_line/exit_status.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/exchange/catalogue_image_reading.h"
#include "catalogue/exchange/catalogue_replacement.h"
#include "catalogue/exchange/plain_text.h"
#include "catalogue/exchange/stored_numbers.h"
#include "console/run_time_error.h"

std::string because(int errnoValue) {
  if (errnoValue == ENOENT) return "non esiste";
  if (errnoValue == EISDIR) return "è una cartella, non un file";
  return runTimeErrorMessage(fileErrorFor(errnoValue));
}

std::string notAFile(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode) ? "è una cartella, non un file" : "non è un file";
}

namespace {

// Pipes and character devices pass, so piped input and a terminal can be read; folders, sockets
// and a descriptor that fstat cannot examine are refused.
bool isPlainFileOrDevice(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && !S_ISDIR(status.st_mode) && !S_ISSOCK(status.st_mode);
}

}  // namespace

void complain(const std::string& message) {
  commandFileSystem().writeError("zolmira: " + terminalSafe(message) + "\n");
}

// Appends to `bytes`, and what it already holds counts towards `mostBytes`. Success alone does not
// mean the text fits: the caller must compare the size with the limit.
bool readRest(int fd, std::string& bytes, size_t mostBytes) {
  char buffer[65536];
  while (bytes.size() <= mostBytes) {
    const size_t room = mostBytes - bytes.size();  // one more than that tells a file too large
    // With a limit of 10 and 4 bytes held, room is 6 and up to 7 are asked for, so a size of 11
    // shows the excess. The buffer size is tested first, so that room + 1 is computed only for a
    // small room and cannot overflow when the limit is SIZE_MAX.
    const ssize_t got = ::read(fd, buffer, room >= sizeof buffer ? sizeof buffer : room + 1);
    // A signal that interrupts the read before any byte came is no failure: the read is tried
    // again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  return true;
}

namespace {

// The descriptor of `path` ("-": standard input) opened for reading, or -1
// after saying why not: it cannot be opened, or it is a folder or the like.
int openForReading(const std::string& path) {
  const bool standardInput = path == "-";
  CommandFileSystem& files = commandFileSystem();
  const int fd = standardInput ? files.standardInput() : files.open(path, O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) {
    complain(path + ": " + because(errno));
    return -1;
  }
  if (!isPlainFileOrDevice(fd)) {
    complain(path + ": non è un file");
    if (!standardInput) ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool readWholeFile(const std::string& path, std::string& text, size_t mostBytes, const std::string& tooLarge) {
  const bool standardInput = path == "-";
  const int fd = openForReading(path);
  if (fd < 0) return false;
  const bool read = readRest(fd, text, mostBytes);
  // Saved before close, which may set errno itself.
  const int readErrno = errno;
  if (!standardInput) ::close(fd);
  if (!read) {
    complain(path + ": " + because(readErrno));
    return false;
  }
  if (text.size() > mostBytes) {
    complain(path + ": più di " + std::to_string(mostBytes) + " byte" + tooLarge);
    return false;
  }
  return true;
}

namespace {

// Where a text stands while it is read in pieces: its line, and the bytes of
// the line so far.
struct LineCount {
  size_t line = 1;
  size_t lineBytes = 0;
  // Kept from one piece to the next, so that a CR ending one piece and the LF starting the next
  // still count as one line end.
  bool afterCarriageReturn = false;

  // False when a line of `piece` is longer than `longest`.
  bool take(std::string_view piece, size_t longest) {
    for (const char c : piece) {
      // CR, LF and CR LF each end one line: "a\r\nb" leaves `line` at 2, as the LF only completes
      // the CR before it. A line of exactly `longest` bytes still passes, line ends not counted.
      const bool continuesCrLf = c == '\n' && afterCarriageReturn;
      afterCarriageReturn = c == '\r';
      if (c == '\n' || c == '\r') {
        if (!continuesCrLf) ++line;
        lineBytes = 0;
      } else if (++lineBytes > longest) {
        return false;
      }
    }
    return true;
  }
};

}  // namespace

bool readBoundedText(const std::string& path, std::string& text, const TextBounds& bounds) {
  const bool standardInput = path == "-";
  const int fd = openForReading(path);
  if (fd < 0) return false;
  LineCount lines;
  std::string why;  // after the file's name: ": ..." or ", riga N: ..."
  for (;;) {
    // Marks where the new piece begins. readRest's limit covers the whole text, so it moves on
    // with `before`: from 0 the first round may read 65537 bytes, one past its limit of 65536.
    const size_t before = text.size();
    // A piece at a time, so that neither bound is ever overrun by more than a piece.
    if (!readRest(fd, text, std::min(before + (1 << 16), bounds.mostBytes))) {
      why = ": " + because(errno);
      break;
    }
    // Only the new bytes are passed, since `lines` already carries the count of the earlier ones;
    // passing the whole text would count lines twice.
    if (!lines.take(std::string_view(text).substr(before), bounds.longestLine)) {
      why = ", riga " + std::to_string(lines.line) + ": più di " + std::to_string(bounds.longestLine) +
            " byte senza fine riga" + bounds.tooLarge;
      break;
    }
    if (text.size() > bounds.mostBytes) {
      why = ": più di " + std::to_string(bounds.mostBytes) + " byte" + bounds.tooLarge;
      break;
    }
    if (text.size() < before + (1 << 16) && text.size() < bounds.mostBytes) break;  // the end came first
  }
  if (!standardInput) ::close(fd);
  if (why.empty()) return true;
  complain(path + why);
  // No partial text is left to a caller after a failure, unlike readWholeFile, which leaves what
  // it had read.
  text.clear();
  return false;
}

bool writeWholeFile(const std::string& path, const std::string& text) {
  CommandFileSystem& files = commandFileSystem();
  if (path.empty() || path == "-") {
    const bool written = files.writeOutput(text);
    if (!written) complain("uscita standard: " + because(errno));
    return written;
  }
  // As fopen(path, "wb") opens it.
  const int fd = files.open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  // Once fdopen succeeds the stream owns the descriptor and fclose closes it; when fdopen fails,
  // the descriptor is still ours to close.
  FILE* out = fd < 0 ? nullptr : ::fdopen(fd, "wb");
  if (out == nullptr) {
    complain(path + ": " + because(errno));
    if (fd >= 0) ::close(fd);
    return false;
  }
  bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  // Buffered bytes may reach the disk only at fclose, so its result counts as well. It stands
  // first in the condition so that the stream is closed even after a short fwrite.
  written = std::fclose(out) == 0 && written;
  if (!written) complain(path + ": " + because(errno));
  return written;
}

std::string fileNamedBy(const std::string& path) { return commandFileSystem().fileNamedBy(path); }

bool replaceWholeFile(const std::string& path, const std::string& text) {
  CommandFileSystem& files = commandFileSystem();
  const std::string file = files.fileNamedBy(path);
  struct stat status {};
  const bool exists = files.status(file, status);
  // An existing folder takes this way too: opening it for writing fails there with EISDIR, and
  // writeWholeFile gives the message.
  if (exists && !S_ISREG(status.st_mode)) return writeWholeFile(path, text);
  // A folder that is not there is said as the file that cannot be: it does not exist.
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  struct stat folderStatus {};
  // A bare name such as "dati.csv" has an empty parent path, which stat would not find, so the
  // current folder is looked up instead.
  if (!exists && !files.status(folder.empty() ? "." : folder.string(), folderStatus)) {
    complain(path + ": " + because(errno));
    return false;
  }
  ReplacedFileOwner like;
  if (exists) {
    // Keeps the permission, set-id and sticky bits and drops the file type: 0100640 becomes 0640.
    like.mode = status.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);  // read only: put back at once
    ::umask(mask);
    // The mode a newly created file would get from open with 0666: a mask of 022 gives 0644.
    like.mode = 0666 & ~mask;
  }
  const Expected<Replaced, std::string> replaced = files.replaceWhole(file, text, like);
  if (!replaced) complain(path + ": " + replaced.error());
  return replaced.hasValue();
}

bool readCatalogue(const std::string& path, CatalogueImage& catalogue) {
  // Without O_NONBLOCK, opening a FIFO with no writer would wait for one; with it the open returns
  // and the regular file check below refuses it.
  const int fd = commandFileSystem().open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
  if (fd < 0) {
    complain("catalogo " + path + ": " + (errno == ENOENT ? std::string("non esiste") : because(errno)));
    return false;
  }
  struct stat status {};
  const bool known = ::fstat(fd, &status) == 0;
  if (!known || !S_ISREG(status.st_mode)) {
    // Must come before the close: notAFile examines the same descriptor, and errno still belongs
    // to the failed fstat.
    complain("catalogo " + path + ": " + (known ? notAFile(fd) : because(errno)));
    ::close(fd);
    return false;
  }
  UnreadableRecords unreadable;
  const bool read = readCatalogueImage(fd, catalogue, unreadable);
  const int readErrno = errno;
  ::close(fd);
  if (!read) {
    complain("catalogo " + path + ": " + because(readErrno));
    return false;
  }
  // Without the record the answer or the export could be wrong: none is given.
  if (unreadable.any()) {
    complain(unreadableComplaint(path, unreadable));
    return false;
  }
  // Nor with a present record whose number field holds no number.
  for (int n = 1; n <= catalogueCapacity; ++n) {
    const FertiliserRecord record = catalogue.readRecord(n);
    const std::string why = record.isPresent() ? nonNumberField(record) : "";
    if (!why.empty()) {
      std::string message = "catalogo " + path;
      message += ": record " + std::to_string(n) + ": " + why + "; correggerlo nella schermata Ins. / Mod.";
      complain(message);
      return false;
    }
  }
  return true;
}

std::string unreadableComplaint(const std::string& path, const UnreadableRecords& unreadable) {
  // The text covers the unreadable records together, but the reason given is that of the first
  // error alone.
  return "catalogo " + path + ": " + unreadableRecordsText(unreadable, false) + ": " +
         runTimeErrorMessage(unreadable.firstError);
}

void listCsvProblems(const std::string& file, const std::vector<CsvProblem>& problems, const std::string& consequence,
                     size_t unkept) {
  // With 150 problems kept and 50 unkept the total is 200: 100 are listed, the next line speaks of
  // 100 others, and the last gives 200.
  const size_t total = problems.size() + unkept;
  for (size_t i = 0; i < problems.size() && i < kListedCsvProblems; ++i) {
    const CsvProblem& problem = problems[i];
    std::string where = file + ", riga " + std::to_string(problem.line);
    if (!problem.column.empty()) where += ", colonna \"" + problem.column + "\"";
    // An empty value is still shown when a column is named, which tells the reader the cell was
    // empty; a problem with neither column nor value gives only file and line.
    if (!problem.column.empty() || !problem.value.empty()) where += ", valore \"" + problem.value + "\"";
    complain(where + ": " + problem.why);
  }
  if (total > kListedCsvProblems) {
    const size_t rest = total - kListedCsvProblems;
    complain(file + ": ... e " + (rest == 1 ? "un altro errore" : "altri " + std::to_string(rest) + " errori"));
  }
  complain(file + ": " + std::to_string(total) + (total == 1 ? " errore, " : " errori, ") + consequence);
}
