#include "console/sound/tune_commands.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "console/run_time_error.h"

namespace {

// Octave 6, C upwards, in hertz.
constexpr std::array<int, 12> kOctaveSixPitches{4186, 4435, 4699, 4978, 5274, 5588, 5920, 6272, 6645, 7040, 7459, 7902};

// Semitone of each note letter A-G within its octave.
constexpr std::array<int, 7> kLetterSemitone{9, 11, 0, 2, 4, 5, 7};

constexpr int kUnitsPerWholeAtTempoOne = 96000;

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool atEnd() {
    skipBlanks();
    return pos_ >= text_.size();
  }
  // The next character folded to upper case; only after !atEnd().
  char take() { return fold(text_[pos_++]); }
  bool takeIf(char wanted) {
    if (pos_ < text_.size() && fold(text_[pos_]) == wanted) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool digitFollows() {
    skipBlanks();
    return pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9';
  }
  // A number of one or more digits; -1 when none follows.  Values past the
  // largest accepted number stick at a bound that is out of every range.
  int number() {
    if (!digitFollows()) return -1;
    int value = 0;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      value = value * 10 + (text_[pos_] - '0');
      if (value > 100000) value = 100000;
      ++pos_;
    }
    return value;
  }

 private:
  static char fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
  void skipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }
  std::string_view text_;
  size_t pos_ = 0;
};

// The whole units of a note or pause of `length`, with its dots: each dot
// adds half of what the previous one added.
int unitsOf(int tempo, int length, Reader& reader) {
  int units = kUnitsPerWholeAtTempoOne / (tempo * length);
  int addition = units;
  while (reader.takeIf('.')) {
    addition /= 2;
    units += addition;
  }
  return units;
}

void emitUnits(int frequency, int units, const std::function<void(ToneEntry)>& emit) {
  if (units > 0) emit(ToneEntry{frequency, ticksForUnits(units)});
}

// A note is a tone and the silence after it; the two parts are computed
// apart, so with short notes they may fall a unit short of the whole.
void emitNote(int frequency, int units, Articulation articulation, const std::function<void(ToneEntry)>& emit) {
  int sounding = units;
  int silence = 0;
  switch (articulation) {
    case Articulation::Normal:
      sounding = units * 7 / 8;
      silence = units / 8;
      break;
    case Articulation::Staccato:
      sounding = units * 3 / 4;
      silence = units / 4;
      break;
    case Articulation::Legato: break;
  }
  emitUnits(frequency, std::max(sounding, 1), emit);
  emitUnits(0, silence, emit);
}

bool inRange(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

int noteFrequency(int semitone, int octave) {
  while (semitone < 0) {
    semitone += 12;
    --octave;
  }
  while (semitone > 11) {
    semitone -= 12;
    ++octave;
  }
  int pitch = kOctaveSixPitches[semitone];
  int shift = 6 - octave;
  if (shift <= 0) return pitch << -shift;
  int frequency = pitch >> shift;
  if ((pitch >> (shift - 1)) & 1) ++frequency;
  return frequency;
}

bool interpretTune(std::string_view text, TuneSettings& settings, const std::function<void(ToneEntry)>& emit) {
  Reader reader(text);
  auto fail = [] {
    raiseRunTimeError(RunTimeError::IllegalFunctionCall);
    return false;
  };
  while (!reader.atEnd()) {
    char command = reader.take();
    if (command >= 'A' && command <= 'G') {
      int semitone = kLetterSemitone[command - 'A'];
      if (reader.takeIf('+') || reader.takeIf('#')) {
        ++semitone;
      } else if (reader.takeIf('-')) {
        --semitone;
      }
      int length = settings.length;
      if (reader.digitFollows()) {
        length = reader.number();
        if (!inRange(length, 1, 64)) return fail();
      }
      int units = unitsOf(settings.tempo, length, reader);
      emitNote(noteFrequency(semitone, settings.octave), units, settings.articulation, emit);
      continue;
    }
    switch (command) {
      case 'M':
        if (reader.takeIf('B')) {
          settings.background = true;
        } else if (reader.takeIf('F')) {
          settings.background = false;
        } else if (reader.takeIf('N')) {
          settings.articulation = Articulation::Normal;
        } else if (reader.takeIf('L')) {
          settings.articulation = Articulation::Legato;
        } else if (reader.takeIf('S')) {
          settings.articulation = Articulation::Staccato;
        } else {
          return fail();
        }
        break;
      case 'T': {
        int tempo = reader.number();
        if (!inRange(tempo, 32, 255)) return fail();
        settings.tempo = tempo;
        break;
      }
      case 'L': {
        int length = reader.number();
        if (!inRange(length, 1, 64)) return fail();
        settings.length = length;
        break;
      }
      case 'O': {
        int octave = reader.number();
        if (!inRange(octave, 0, 6)) return fail();
        settings.octave = octave;
        break;
      }
      case '>':
        if (settings.octave < 6) ++settings.octave;
        break;
      case '<':
        if (settings.octave > 0) --settings.octave;
        break;
      case 'P': {
        int length = reader.number();
        if (!inRange(length, 0, 64)) return fail();
        if (length == 0) break;  // "P0" is no pause at all
        emitUnits(0, unitsOf(settings.tempo, length, reader), emit);
        break;
      }
      default: return fail();
    }
  }
  return true;
}
