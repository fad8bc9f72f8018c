#include "app/command_line/command_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "app/command_line/exit_status.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/exchange/catalogue_image_reading.h"
#include "catalogue/exchange/cp437_text.h"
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

bool isPlainFileOrDevice(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && !S_ISDIR(status.st_mode) && !S_ISSOCK(status.st_mode);
}

// `text` as it may go to a terminal: its UTF-8 characters as they are, each
// control character and each byte that is no UTF-8 as \xNN.  A message
// quotes file names and the values of a file; none of their bytes may act
// on the terminal that shows it.
std::string terminalSafe(std::string_view text) {
  std::string shown;
  for (size_t i = 0; i < text.size();) {
    const std::optional<Utf8Character> decoded = decodeUtf8(text, i);
    const char32_t c = decoded ? decoded->character : 0;
    if (decoded && c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0)) {
      shown.append(text.substr(i, decoded->length));
      i += decoded->length;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[i]));
      shown += escaped;
      ++i;
    }
  }
  return shown;
}

}  // namespace

void complain(const std::string& message) { std::fprintf(stderr, "zolmira: %s\n", terminalSafe(message).c_str()); }

bool readRest(int fd, std::string& bytes, size_t mostBytes) {
  char buffer[65536];
  while (bytes.size() <= mostBytes) {
    const size_t room = mostBytes - bytes.size();  // one more than that tells a file too large
    const ssize_t got = ::read(fd, buffer, room >= sizeof buffer ? sizeof buffer : room + 1);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  return true;
}

bool readWholeFile(const std::string& path, std::string& text, size_t mostBytes, const std::string& tooLarge) {
  const bool standardInput = path == "-";
  const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    complain(path + ": " + because(errno));
    return false;
  }
  if (!isPlainFileOrDevice(fd)) {
    complain(path + ": non è un file");
    if (!standardInput) ::close(fd);
    return false;
  }
  const bool read = readRest(fd, text, mostBytes);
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

bool writeWholeFile(const std::string& path, const std::string& text) {
  const bool standardOutput = path.empty() || path == "-";
  FILE* out = standardOutput ? stdout : std::fopen(path.c_str(), "wb");
  const std::string name = standardOutput ? "uscita standard" : path;
  if (out == nullptr) {
    complain(name + ": " + because(errno));
    return false;
  }
  bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  written = (standardOutput ? std::fflush(out) == 0 : std::fclose(out) == 0) && written;
  if (!written) complain(name + ": " + because(errno));
  return written;
}

bool readCatalogue(const std::string& path, CatalogueImage& catalogue) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    complain("catalogo " + path + ": " + (errno == ENOENT ? std::string("non esiste") : because(errno)));
    return false;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    complain("catalogo " + path + ": " + notAFile(fd));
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
  return "catalogo " + path + ": " + unreadableRecordsText(unreadable, false) + ": " +
         runTimeErrorMessage(unreadable.firstError);
}

void listCsvProblems(const std::string& file, const std::vector<CsvProblem>& problems, const std::string& consequence,
                     size_t unkept) {
  const size_t total = problems.size() + unkept;
  for (size_t i = 0; i < problems.size() && i < kListedCsvProblems; ++i) {
    const CsvProblem& problem = problems[i];
    std::string where = file + ", riga " + std::to_string(problem.line);
    if (!problem.column.empty()) where += ", colonna \"" + problem.column + "\"";
    if (!problem.column.empty() || !problem.value.empty()) where += ", valore \"" + problem.value + "\"";
    complain(where + ": " + problem.why);
  }
  if (total > kListedCsvProblems) {
    const size_t rest = total - kListedCsvProblems;
    complain(file + ": ... e " + (rest == 1 ? "un altro errore" : "altri " + std::to_string(rest) + " errori"));
  }
  complain(file + ": " + std::to_string(total) + (total == 1 ? " errore, " : " errori, ") + consequence);
}
