/*
 * Reduces a handwritten number to bare digits with at most one point, then lets textToNumber make
 * the value. Blanks are unified first, then sign, euro and percent are peeled off the ends, and
 * the remaining marks are sorted into thousands and decimals. Each step narrows the same view, so
 * their order decides which spellings are accepted.
 */
#include "catalogue/exchange/spreadsheet_number.h"

#include <algorithm>

#include "console/numbers/number_reading.h"

namespace {

constexpr std::string_view kEuro = "\xE2\x82\xAC";
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
constexpr std::string_view kNarrowNoBreakSpace = "\xE2\x80\xAF";

// Every blank a spreadsheet puts in a number (the space, the tab, the two
// no-break spaces) as one plain space.
std::string plainBlanks(std::string_view cell) {
  // One-byte blanks let trim and ungrouped compare single characters, whichever blank the cell
  // held.
  std::string out;
  for (size_t i = 0; i < cell.size();) {
    if (cell.substr(i, 2) == kNoBreakSpace) {
      out += ' ', i += 2;
    } else if (cell.substr(i, 3) == kNarrowNoBreakSpace) {
      out += ' ', i += 3;
    } else {
      out += cell[i] == '\t' ? ' ' : cell[i];
      ++i;
    }
  }
  return out;
}

void trim(std::string_view& text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
}

bool dropPrefix(std::string_view& text, std::string_view prefix) {
  if (text.substr(0, prefix.size()) != prefix) return false;
  text.remove_prefix(prefix.size());
  trim(text);
  return true;
}

bool dropSuffix(std::string_view& text, std::string_view suffix) {
  // The size test comes first: on a shorter text the subtraction would wrap and substr would
  // throw.
  if (text.size() < suffix.size() || text.substr(text.size() - suffix.size()) != suffix) return false;
  text.remove_suffix(suffix.size());
  trim(text);
  return true;
}

bool takeSign(std::string_view& text, bool& negative, bool& signed_) {
  // Once a sign has been taken, a second one stays in the text and later fails the digit test.
  if (signed_ || text.empty() || (text.front() != '-' && text.front() != '+')) return false;
  negative = text.front() == '-';
  signed_ = true;
  text.remove_prefix(1);
  trim(text);
  return true;
}

bool allDigits(std::string_view text) {
  // True for an empty text too, so callers test for emptiness where digits are required.
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits grouped by threes with `mark` between the groups ("1.234.567"):
// the digits alone, or nullopt when a group is out of place.
std::optional<std::string> ungrouped(std::string_view text, char mark) {
  std::string digits;
  size_t start = 0;
  for (bool first = true;; first = false) {
    const size_t end = text.find(mark, start);
    const std::string_view group = text.substr(start, end == std::string_view::npos ? end : end - start);
    // The first group may have 1 to 3 digits, later ones exactly 3: "12.345.678" passes, while
    // "1234.567.890" and "1..234" do not.
    const bool fits = first ? !group.empty() && group.size() <= 3 : group.size() == 3;
    if (!fits || !allDigits(group)) return std::nullopt;
    digits += group;
    if (end == std::string_view::npos) return digits;
    start = end + 1;
  }
}

const char* const kNotANumber = "non è un numero";

Failure<std::string> refused(std::string why) { return {std::move(why)}; }

// The number of a plain text of digits, sign and point, or why there is none.
Expected<SpreadsheetNumber, std::string> numberOf(const std::string& plain, bool negative) {
  const std::optional<double> value = textToNumber(plain);
  if (!value) return refused(kNotANumber);
  return SpreadsheetNumber{*value, negative};
}

}  // namespace

Expected<SpreadsheetNumber, std::string> readSpreadsheetNumber(std::string_view cell) {
  // The views below point into this string, so it must outlive them.
  const std::string blanks = plainBlanks(cell);
  std::string_view text = blanks;
  trim(text);
  bool negative = false, signed_ = false;
  takeSign(text, negative, signed_);
  // The euro sign is dropped from one end only, and before the percent sign. The percent sign does
  // not scale the value: "46%" gives 46.
  if (!dropPrefix(text, kEuro)) dropSuffix(text, kEuro);
  dropSuffix(text, "%");
  // The second try finds a sign written after the currency, as in "€ -5"; for "-€ 5" the first
  // call already took it.
  takeSign(text, negative, signed_);
  if (text.empty()) return refused(kNotANumber);

  // The integer part and the decimals, each of digits alone once the marks are told apart.
  std::string_view integer = text, decimals;
  bool hasDecimals = false;
  const size_t lastDot = text.rfind('.'), lastComma = text.rfind(',');
  size_t lastMark = std::string_view::npos;
  if (lastDot != std::string_view::npos) lastMark = lastDot;
  if (lastComma != std::string_view::npos && (lastMark == std::string_view::npos || lastComma > lastMark))
    lastMark = lastComma;
  const bool spaced = text.find(' ') != std::string_view::npos;
  const bool bothMarks = lastDot != std::string_view::npos && lastComma != std::string_view::npos;
  char groupMark = '\0';
  if (spaced || bothMarks) {
    // A space group, or both marks: the last mark is the decimal point, the other groups.
    if (lastMark != std::string_view::npos) {
      integer = text.substr(0, lastMark);
      decimals = text.substr(lastMark + 1);
      hasDecimals = true;
    }
    // "1 234,50" groups by the space and "1.234,50" by the point, the mark that is not last.
    // Without a space both marks are present here, so lastMark is a valid index.
    groupMark = spaced ? ' ' : (text[lastMark] == ',' ? '.' : ',');
  } else if (lastMark != std::string_view::npos) {
    const char mark = text[lastMark];
    const size_t marks = static_cast<size_t>(std::count(text.begin(), text.end(), mark));
    if (marks > 1) {
      groupMark = mark;  // "1.234.567": groups only
    } else {
      integer = text.substr(0, lastMark);
      decimals = text.substr(lastMark + 1);
      hasDecimals = true;
      // "1.234" could be 1234 or 1.234 and is refused. "0.234", ".234" and "1234.567" cannot be
      // grouped numbers, so their mark is taken as decimal.
      const bool couldGroup = decimals.size() == 3 && !integer.empty() && integer.size() <= 3 &&
                              integer.front() != '0' && allDigits(integer) && allDigits(decimals);
      if (couldGroup)
        return refused("\"" + std::string(text) + "\" è ambiguo, migliaia o decimali: scrivere " +
                       std::string(integer) + std::string(decimals) +
                       " senza separatore, o i decimali con una cifra in più (" + std::string(text) + "0)");
    }
  }
  if (groupMark != '\0' && !integer.empty()) {
    const std::optional<std::string> digits = ungrouped(integer, groupMark);
    if (!digits) return refused("separatore delle migliaia fuori posto");
    // With no decimal mark, integer is still the whole text: "1.234.567" gives 1234567 and "1 234"
    // gives 1234.
    if (!hasDecimals) return numberOf((negative ? "-" : "") + *digits, negative);
    if (!allDigits(decimals) || decimals.empty()) return refused(kNotANumber);
    return numberOf((negative ? "-" : "") + *digits + "." + std::string(decimals), negative);
  }
  // One side may be empty, so ",50" goes on as ".50" and "60," as "60."; a mark alone is refused.
  if (!allDigits(integer) || !allDigits(decimals) || (integer.empty() && decimals.empty())) return refused(kNotANumber);
  const std::string plain =
      (negative ? "-" : "") + std::string(integer) + (hasDecimals ? "." : "") + std::string(decimals);
  return numberOf(plain, negative);
}
