// Reading the number at the start of a text.  The scan collects the digits
// it accepts into a clean, bounded text; the library's exact conversion turns
// that into the nearest double.  Every read goes through `Scanner`, which
// never looks past the end of the input, whatever bytes it holds.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "console/numbers/number_reading.h"
#include "console/run_time_error.h"

namespace {

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  // The next character that is not a blank, tab, line feed or carriage
  // return, without taking it; 0 at the end (0 never continues a number).
  char peek() {
    while (position_ < text_.size() && isSkipped(text_[position_])) ++position_;
    return position_ < text_.size() ? text_[position_] : '\0';
  }
  void take() { ++position_; }

 private:
  static bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  std::string_view text_;
  size_t position_ = 0;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isOctalDigit(char c) { return c >= '0' && c <= '7'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

std::optional<double> overflow() {
  raiseRunTimeError(RunTimeError::Overflow);
  return std::nullopt;
}

// Hexadecimal digits as the nearest double; octal digits arrive here
// already regrouped into hexadecimal.
std::optional<double> fromHexDigits(const std::string& digits) {
  if (digits.empty()) return 0.0;
  double value = 0.0;
  auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::hex);
  // A whole number never underflows: out of range means too large.
  if (result.ec == std::errc::result_out_of_range) return overflow();
  return value;
}

std::optional<double> readHex(Scanner& scanner) {
  std::string digits;
  for (char c = scanner.peek(); isHexDigit(c); c = scanner.peek()) {
    digits.push_back(c);
    scanner.take();
  }
  return fromHexDigits(digits);
}

// Octal digits are 3 bits each; regrouping the bits in fours gives the same
// whole number in hexadecimal, which the exact conversion then rounds.
std::optional<double> readOctal(Scanner& scanner) {
  std::string bits;
  for (char c = scanner.peek(); isOctalDigit(c); c = scanner.peek()) {
    int digit = c - '0';
    bits.push_back((digit & 4) ? '1' : '0');
    bits.push_back((digit & 2) ? '1' : '0');
    bits.push_back((digit & 1) ? '1' : '0');
    scanner.take();
  }
  if (bits.empty()) return 0.0;
  bits.insert(0, (4 - bits.size() % 4) % 4, '0');
  std::string hex;
  for (size_t i = 0; i < bits.size(); i += 4) {
    int nibble = (bits[i] - '0') * 8 + (bits[i + 1] - '0') * 4 + (bits[i + 2] - '0') * 2 + (bits[i + 3] - '0');
    hex.push_back("0123456789ABCDEF"[nibble]);
  }
  return fromHexDigits(hex);
}

// Exponents beyond this decide overflow or underflow on their own; capping
// the count keeps the arithmetic below in range for any length of input.
constexpr int64_t kExponentCap = 1'000'000;
// Beyond these powers of ten of the first significant digit a value is
// certainly out of the double range, or certainly rounds to zero.
constexpr int64_t kLargestPower = 308;
constexpr int64_t kSmallestPower = -400;

std::optional<double> readDecimal(Scanner& scanner) {
  bool negative = false;
  if (char c = scanner.peek(); c == '+' || c == '-') {
    negative = c == '-';
    scanner.take();
  }
  // Significant digits (leading zeros dropped) and the power of ten of the first.
  std::string significant;
  int64_t firstPower = 0;
  int64_t leadingZerosAfterPoint = 0;
  bool anyDigit = false;
  bool afterPoint = false;
  for (char c = scanner.peek();; c = scanner.peek()) {
    if (isDigit(c)) {
      anyDigit = true;
      if (significant.empty() && c == '0') {
        if (afterPoint) ++leadingZerosAfterPoint;
      } else {
        if (significant.empty()) firstPower = afterPoint ? -leadingZerosAfterPoint - 1 : 0;
        if (!afterPoint && !significant.empty()) ++firstPower;
        significant.push_back(c);
      }
    } else if (c == '.' && !afterPoint) {
      afterPoint = true;
    } else {
      break;
    }
    scanner.take();
  }
  if (!anyDigit) return 0.0;

  int64_t exponent = 0;
  if (char c = scanner.peek(); c == 'E' || c == 'e' || c == 'D' || c == 'd') {
    scanner.take();
    bool exponentNegative = false;
    if (char s = scanner.peek(); s == '+' || s == '-') {
      exponentNegative = s == '-';
      scanner.take();
    }
    for (char d = scanner.peek(); isDigit(d); d = scanner.peek()) {
      exponent = std::min(exponent * 10 + (d - '0'), kExponentCap);
      scanner.take();
    }
    if (exponentNegative) exponent = -exponent;
  }

  double zero = negative ? -0.0 : 0.0;
  while (!significant.empty() && significant.back() == '0') significant.pop_back();
  if (significant.empty()) return zero;
  int64_t power = firstPower + exponent;
  if (power > kLargestPower) return overflow();
  if (power < kSmallestPower) return zero;

  // d.ddd...e<power>: a text the exact conversion reads in one piece.
  std::string clean = significant.substr(0, 1) + "." + significant.substr(1) + "e" + std::to_string(power);
  double value = 0.0;
  auto result = std::from_chars(clean.data(), clean.data() + clean.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    if (power > 0) return overflow();
    return zero;
  }
  return negative ? -value : value;
}

}  // namespace

std::optional<double> textToNumber(std::string_view text) {
  Scanner scanner(text);
  if (scanner.peek() != '&') return readDecimal(scanner);
  scanner.take();
  char base = scanner.peek();
  if (base == 'H' || base == 'h') {
    scanner.take();
    return readHex(scanner);
  }
  if (base == 'O' || base == 'o') scanner.take();
  return readOctal(scanner);
}
