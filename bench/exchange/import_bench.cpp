// importa's reading of a file as spreadsheets save it: a full catalogue of
// 100 fertilisers in Excel's Italian CSV (Windows-1252, ";", "€ 1.234,50",
// "46%") and in its Unicode text (UTF-16, tabs), and the largest file it
// reads at all (2000 data lines, all but the first refused for a repeated
// number).  The
// goal is a reading well under the blink of an eye (10 ms) for each.
#include <benchmark/benchmark.h>

#include <string>

#include "catalogue/exchange/catalogue_csv.h"

namespace {

std::string header(char separator) {
  std::string line;
  for (const char* column : kCatalogueColumns) line += (line.empty() ? "" : std::string(1, separator)) + column;
  return line + "\r\n";
}

// Line n: a name with an accented letter, two contents and a cost as Excel
// shows a currency, in UTF-8.
std::string line(int n, char separator) {
  const std::string s(1, separator);
  return std::to_string(n) + s + "Concime n\xC2\xB0 " + std::to_string(n) + " \xC3\xA8" + s + "46%" + s + s + s +
         std::to_string(n % 50) + s + s + s + s + "\xE2\x82\xAC 1.2" + std::to_string(10 + n % 90) + ",50\r\n";
}

std::string utf8File(char separator, int lines, bool repeated) {
  std::string text = header(separator);
  for (int n = 1; n <= lines; ++n) text += line(repeated ? 1 : n, separator);
  return text;
}

// UTF-8 to Windows-1252 or UTF-16 little-endian with its mark, for the
// few characters these files hold.
std::string cp1252(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += utf8[i];
    } else if (utf8.compare(i, 3, "\xE2\x82\xAC") == 0) {
      out += '\x80', i += 2;
    } else {
      out += static_cast<char>(((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F)), ++i;
    }
  }
  return out;
}

std::string utf16(const std::string& latin) {
  std::string out = "\xFF\xFE";
  for (char c : latin) {
    const auto code = static_cast<unsigned char>(c);
    const char16_t unit = code == 0x80 ? u'\u20AC' : code;
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
  }
  return out;
}

void read(benchmark::State& state, const std::string& file, size_t expectedRecords) {
  for (auto _ : state) {
    const CatalogueCsvReading reading = readCatalogueCsv(file);
    if (reading.records.size() != expectedRecords) state.SkipWithError("not the records expected");
    benchmark::DoNotOptimize(reading);
  }
  state.counters["bytes"] = static_cast<double>(file.size());
}

void excelItalianCsvOf100(benchmark::State& state) { read(state, cp1252(utf8File(';', 100, false)), 100); }
void excelUnicodeTextOf100(benchmark::State& state) { read(state, utf16(cp1252(utf8File('\t', 100, false))), 100); }
void largestFileAllRefused(benchmark::State& state) {
  read(state, cp1252(utf8File(';', static_cast<int>(kMostCatalogueCsvLines), true)), 1);  // the first is taken
}

}  // namespace

BENCHMARK(excelItalianCsvOf100)->Unit(benchmark::kMillisecond);
BENCHMARK(excelUnicodeTextOf100)->Unit(benchmark::kMillisecond);
BENCHMARK(largestFileAllRefused)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
