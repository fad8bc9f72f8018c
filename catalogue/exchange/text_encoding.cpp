#include "catalogue/exchange/text_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "catalogue/exchange/cp437_text.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

const char* const kHowToSave = ": salvare come CSV UTF-8";

// The result of one iconv run over a whole text.
struct Conversion {
  std::string out;
  bool done = false;
  size_t stoppedAt = 0;  // the input byte that could not be converted, when not done
};

Conversion convert(std::string_view in, const char* from, const char* to) {
  Conversion result;
  iconv_t converter = iconv_open(to, from);
  // iconv_open says its failure with (iconv_t)-1.
  if (converter == reinterpret_cast<iconv_t>(-1)) return result;  // NOLINT(performance-no-int-to-ptr)
  // ICONV's interface takes a non-const input pointer though it never writes through it.
  char* input = const_cast<char*>(in.data());
  size_t inputLeft = in.size();
  char buffer[4096];
  for (;;) {
    char* output = buffer;
    size_t outputLeft = sizeof buffer;
    const size_t converted = iconv(converter, inputLeft == 0 ? nullptr : &input, &inputLeft, &output, &outputLeft);
    result.out.append(buffer, static_cast<size_t>(output - buffer));
    if (converted != static_cast<size_t>(-1)) {
      if (inputLeft == 0) break;
      continue;
    }
    if (errno == E2BIG) continue;
    result.stoppedAt = in.size() - inputLeft;
    iconv_close(converter);
    return result;
  }
  iconv_close(converter);
  result.done = true;
  return result;
}

int lineOf(std::string_view text, size_t position) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(position), '\n'));
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// `bytes` converted from `from` ("UTF-16" takes the order from the mark and
// drops it), called `name`; `notText` says what bytes that fail are not.
Expected<DecodedText, UndecodedText> decodedFrom(std::string_view bytes, const char* from, const char* name,
                                                 const char* notText) {
  const Conversion conversion = convert(bytes, from, "UTF-8");
  // The line counted in the text converted so far: a UTF-16 line end is two bytes.
  if (!conversion.done)
    return Failure{UndecodedText{std::string(notText) + kHowToSave, lineOf(conversion.out, conversion.out.size())}};
  return DecodedText{conversion.out, name};
}

Expected<DecodedText, UndecodedText> fromUtf16(std::string_view bytes) {
  return decodedFrom(bytes, "UTF-16", "UTF-16", "non è testo UTF-16 valido");
}

// Five codes have no character in Windows-1252: such bytes are neither it nor UTF-8.
Expected<DecodedText, UndecodedText> fromCp1252(std::string_view bytes) {
  return decodedFrom(bytes, "CP1252", "Windows-1252", "non è testo UTF-8 né Windows-1252");
}

// The position of the first byte of `text` that does not start a valid UTF-8 character.
size_t firstNonUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const std::optional<Utf8Character> c = decodeUtf8(text, i);
    if (!c) return i;
    i += c->length;
  }
  return std::string_view::npos;
}

}  // namespace

std::optional<TextEncoding> encodingNamed(std::string_view name) {
  const std::string key = lower(name);
  if (key == "utf-8" || key == "utf8") return TextEncoding::Utf8;
  if (key == "cp1252" || key == "windows-1252") return TextEncoding::Cp1252;
  return std::nullopt;
}

Expected<DecodedText, UndecodedText> decodeText(std::string_view bytes, TextEncoding encoding) {
  if (bytes.substr(0, 2) == kUtf16LittleMark || bytes.substr(0, 2) == kUtf16BigMark) return fromUtf16(bytes);
  const bool marked = bytes.substr(0, 3) == kUtf8Mark;
  if (marked) bytes.remove_prefix(3);
  if (encoding == TextEncoding::Cp1252) return fromCp1252(bytes);
  const size_t bad = firstNonUtf8(bytes);
  if (bad == std::string_view::npos) return DecodedText{std::string(bytes), "UTF-8"};
  if (encoding == TextEncoding::Guess && !marked) return fromCp1252(bytes);
  return Failure{UndecodedText{std::string("non è testo UTF-8") + kHowToSave, lineOf(bytes, bad)}};
}

Expected<std::string, std::string> toCp1252(std::string_view utf8) {
  const Conversion conversion = convert(utf8, "UTF-8", "CP1252");
  if (conversion.done) return conversion.out;
  const std::optional<Utf8Character> c = decodeUtf8(utf8, conversion.stoppedAt);
  return Failure{std::string(utf8.substr(conversion.stoppedAt, c ? c->length : 1))};
}
