#include "fuzz/support/fuzz_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "console/run_time_error.h"

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "property failed: %s\n", what);
  std::abort();
}

void requireOnScreen(bool condition, const char* what, const ScreenGrid& grid) {
  if (condition) return;
  for (int row = 0; row < kScreenRows; ++row) {
    std::string text;
    for (const ScreenCell& cell : grid[row]) text.push_back(cell.character < 32 ? '.' : static_cast<char>(cell.character));
    std::fprintf(stderr, "%2d|%s|\n", row + 1, text.c_str());
  }
  require(false, what);
}

ScratchFile::ScratchFile() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zolmira-fuzz-XXXXXX").string();
  require(mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
  path_ = pattern + "/ZOLMIRA.REL";
}

void ScratchFile::write(std::string_view bytes) const {
  std::ofstream out(path_, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  require(out.good(), "the scratch file can be written");
}

std::string ScratchFile::read() const {
  std::ifstream in(path_, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

FertiliserRecord recordAt(std::string_view bytes, int n) {
  FertiliserRecord record;
  const size_t start = static_cast<size_t>(n - 1) * recordLength;
  for (size_t i = 0; i < record.bytes.size() && start + i < bytes.size(); ++i) record.bytes[i] = bytes[start + i];
  return record;
}

bool isWellFormedCatalogue(std::string_view bytes) {
  if (bytes.size() % recordLength != 0 || bytes.size() > size_t{catalogueCapacity} * recordLength) return false;
  for (int n = 1; n <= static_cast<int>(bytes.size() / recordLength); ++n) {
    const FertiliserRecord record = recordAt(bytes, n);
    const bool neverWritten = std::all_of(record.bytes.begin(), record.bytes.end(), [](char c) { return c == 0; });
    const bool written = (record.bytes[0] == 'P' || record.bytes[0] == 'V') && record.bytes[45] == 10 &&
                         record.bytes[46] == 13;
    if (!neverWritten && !written) return false;
  }
  return true;
}

int ScriptedPrinterSink::nextAnswer() {
  if (used >= script.size()) return 0;
  const auto byte = static_cast<uint8_t>(script[used++]);
  if (byte % 4 != 0) return 0;
  ++failures;
  const int errors[] = {RunTimeError::DeviceUnavailable, RunTimeError::DeviceTimeout, RunTimeError::OutOfPaper,
                        RunTimeError::DeviceFault, RunTimeError::DeviceIoError};
  return errors[(byte / 4) % 5];
}

int ScriptedPrinterSink::send(std::string_view bytes) {
  const int answer = nextAnswer();
  if (answer == 0) sent += bytes;
  return answer;
}
