// Any text as a music command text, from any settings the commands can
// leave.  Properties:
//  - it fails exactly when it raises error 5, once;
//  - the settings it leaves are in range;
//  - every tone and silence handed over lasts at least a tick and at most a
//    whole note with its dots at the slowest tempo, at a pitch the octaves
//    0 to 6 reach;
//  - letters read the same in either case;
//  - a text that fails stops there: what it handed over stays the start of
//    what the same text with more after it hands over.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/run_time_error.h"
#include "console/sound/tune_commands.h"

namespace {

int errorsRaised = 0;
int lastError = 0;
void recordError(int code) {
  ++errorsRaised;
  lastError = code;
}
void check(bool condition) {
  if (!condition) std::abort();
}

struct Reading {
  bool read = false;
  TuneSettings settings;
  std::vector<ToneEntry> tones;
  int errors = 0;
  bool operator==(const Reading& other) const {
    return read == other.read && tones == other.tones && errors == other.errors &&
           settings.tempo == other.settings.tempo && settings.length == other.settings.length &&
           settings.octave == other.settings.octave && settings.articulation == other.settings.articulation &&
           settings.background == other.settings.background;
  }
};

Reading readTune(std::string_view text, TuneSettings start) {
  Reading reading;
  reading.settings = start;
  errorsRaised = 0;
  reading.read = interpretTune(text, reading.settings, [&](ToneEntry tone) { reading.tones.push_back(tone); });
  reading.errors = errorsRaised;
  return reading;
}

TuneSettings startFrom(const uint8_t* bytes) {
  TuneSettings settings;
  settings.tempo = 32 + bytes[0] % 224;
  settings.length = 1 + bytes[1] % 64;
  settings.octave = bytes[2] % 7;
  settings.articulation = static_cast<Articulation>(bytes[2] / 7 % 3);
  return settings;
}

std::string foldedUp(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}
std::string foldedDown(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

void checkReading(const Reading& reading) {
  check(reading.read ? reading.errors == 0 : reading.errors == 1 && lastError == RunTimeError::IllegalFunctionCall);
  check(reading.settings.tempo >= 32 && reading.settings.tempo <= 255);
  check(reading.settings.length >= 1 && reading.settings.length <= 64);
  check(reading.settings.octave >= 0 && reading.settings.octave <= 6);
  // A whole note (96000 units at tempo 1) at tempo 32, dots adding less than as much again.
  const int longest = ticksForUnits(2 * 96000 / 32);
  const int lowest = noteFrequency(-1, 0), highest = noteFrequency(12, 6);
  for (const ToneEntry& tone : reading.tones) {
    check(tone.ticks >= 1 && tone.ticks <= longest);
    check(tone.frequency == 0 || (tone.frequency >= lowest && tone.frequency <= highest));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  setRunTimeErrorHandler(recordError);
  const TuneSettings start = startFrom(data);
  // The text is the bytes up to the first 0 byte; all of them after it are a suffix.
  const std::string rest(reinterpret_cast<const char*>(data) + 3, size - 3);
  const size_t end = rest.find('\0');
  const std::string text = rest.substr(0, end);
  const std::string suffix = end == std::string::npos ? std::string() : rest.substr(end + 1);

  const Reading reading = readTune(text, start);
  checkReading(reading);
  check(readTune(foldedUp(text), start) == reading);
  check(readTune(foldedDown(text), start) == reading);
  if (!reading.read) {
    const Reading longer = readTune(text + suffix, start);
    check(longer.tones.size() >= reading.tones.size() &&
          std::equal(reading.tones.begin(), reading.tones.end(), longer.tones.begin()));
  }
  return 0;
}
