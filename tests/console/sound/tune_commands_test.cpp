// The command language: each text and the queue entries it must produce.
#include "console/sound/tune_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/run_time_error.h"
#include "tests/support/error_recorder.h"

namespace {

struct Interpreted {
  std::vector<ToneEntry> entries;
  bool ok;
};

Interpreted interpret(const std::string& text, TuneSettings& settings) {
  Interpreted result;
  result.ok = interpretTune(text, settings, [&](ToneEntry entry) { result.entries.push_back(entry); });
  return result;
}

class TuneCommands : public testing::Test {
 protected:
  ErrorRecorder errors;
};

struct Case {
  const char* text;
  std::vector<ToneEntry> entries;  // ticks = units + units DIV 2
};

TEST_F(TuneCommands, EachTextQueuesItsEntries) {
  const std::vector<Case> cases = {
      // 294 Hz for 70 units, 10 units of silence.
      {"MBT150L8O2D", {{294, 105}, {0, 15}}},
      {" t 150 l8 o2 d ", {{294, 105}, {0, 15}}},
      // 659 Hz for 17 units, 2 units of silence.
      {"T150O3L32E", {{659, 25}, {0, 3}}},
      // A pause is one entry: 80 units.
      {"T150P8", {{0, 120}}},
      {"P0", {}},
      // Dotted quarter at T150: 240 units, 210 + 30.
      {"T150L4O2E.", {{330, 315}, {0, 45}}},
      // A second dot adds 40 more: 280 units, 245 + 35.
      {"T150L4O2E..", {{330, 367}, {0, 52}}},
      // A dotted pause: 80 + 40 units.
      {"T150P8.", {{0, 180}}},
      // Defaults T120 L4 O4: 200 units, 175 + 25; C of octave 4 rounds up to 1047.
      {"C", {{1047, 262}, {0, 37}}},
      {"o2a", {{440, 262}, {0, 37}}},
      {"T150L8O2C+", {{277, 105}, {0, 15}}},
      {"O2A+", {{466, 262}, {0, 37}}},
      // At the ends of the octave range the shift does nothing.
      {"O6>C", {{4186, 262}, {0, 37}}},
      {"O0<C", {{65, 262}, {0, 37}}},
      // Legato: the whole 200 units; staccato: 150 + 50.
      {"MLO2A", {{440, 300}}},
      {"MSO2A", {{440, 225}, {0, 75}}},
      {"MSMNO2A", {{440, 262}, {0, 37}}},
      // Tone and silence are computed apart: 5 units give 4 + 0, no silence entry.
      {"T255L64O2A", {{440, 6}}},
      // A length after the note letter is for that note only.
      {"T150O2A16A", {{440, 52}, {0, 7}, {440, 210}, {0, 30}}},
  };
  for (const Case& c : cases) {
    TuneSettings settings;
    Interpreted result = interpret(c.text, settings);
    EXPECT_TRUE(result.ok) << c.text;
    EXPECT_EQ(result.entries, c.entries) << c.text;
  }
  EXPECT_TRUE(errors.codes().empty());
}

TEST_F(TuneCommands, ModeAndSettingsAreKept) {
  TuneSettings settings;
  interpret("MBT150L8O2D", settings);
  EXPECT_TRUE(settings.background);
  EXPECT_EQ(settings.tempo, 150);
  EXPECT_EQ(settings.length, 8);
  EXPECT_EQ(settings.octave, 2);
  interpret("MF", settings);
  EXPECT_FALSE(settings.background);
}

TEST_F(TuneCommands, SettingsCarryOverToTheNextText) {
  TuneSettings settings;
  interpret("MBT150L8O2DP8>D", settings);
  ASSERT_EQ(settings.octave, 3);
  // Starts from octave 3: ">" makes it 4, where C+ is 1109 Hz; T150 L8 stay.
  Interpreted second = interpret(">C+", settings);
  EXPECT_EQ(second.entries, (std::vector<ToneEntry>{{1109, 105}, {0, 15}}));
  EXPECT_EQ(settings.octave, 4);
}

TEST_F(TuneCommands, BadCommandsRaiseError5AndStopThere) {
  const std::vector<const char*> bad = {"O7", "L0", "L65", "T31", "T256", "P65", "T", "L",
                                        "O",  "P",  "X",   "M",   "MZ",   "H",   "9", "O99999999999"};
  for (const char* text : bad) {
    errors.clear();
    TuneSettings settings;
    Interpreted result = interpret(text, settings);
    EXPECT_FALSE(result.ok) << text;
    EXPECT_EQ(errors.codes(), std::vector<int>{RunTimeError::IllegalFunctionCall}) << text;
    // The failing command changed nothing.
    EXPECT_EQ(settings.tempo, 120) << text;
    EXPECT_EQ(settings.length, 4) << text;
    EXPECT_EQ(settings.octave, 4) << text;
  }
}

TEST_F(TuneCommands, WhatCameBeforeTheErrorStays) {
  TuneSettings settings;
  Interpreted result = interpret("O2AO7AL8", settings);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.entries, (std::vector<ToneEntry>{{440, 262}, {0, 37}}));
  EXPECT_EQ(settings.octave, 2);
  EXPECT_EQ(settings.length, 4);  // the L8 after the error was never read
}

TEST_F(TuneCommands, PitchesShiftWithRounding) {
  // Octave 6 table shifted right, rounding up when the last bit out is 1.
  EXPECT_EQ(noteFrequency(2, 2), 294);   // 4699 / 16 = 293.7
  EXPECT_EQ(noteFrequency(9, 2), 440);   // exact
  EXPECT_EQ(noteFrequency(0, 2), 262);   // 4186 / 16 = 261.6
  EXPECT_EQ(noteFrequency(11, 2), 494);  // 7902 / 16 = 493.9
  EXPECT_EQ(noteFrequency(4, 3), 659);   // 5274 / 8 = 659.25: the bit out is 0
  EXPECT_EQ(noteFrequency(0, 4), 1047);
  EXPECT_EQ(noteFrequency(11, 6), 7902);
  EXPECT_EQ(noteFrequency(12, 2), 523);  // B+ is the next octave's C
}

}  // namespace
