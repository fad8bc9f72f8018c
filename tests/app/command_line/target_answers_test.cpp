// calcola's targets against the targets screen's field: each text typed into
// a real field of 3 characters (Number, no decimals) and Enter pressed.  The
// command line takes a text exactly when the field holds every character of
// it and accepts the Enter, and then gives the field's text and units.
#include <gtest/gtest.h>

#include <string>

#include "app/command_line/target_answers.h"
#include "console/numbers/field_rules.h"
#include "console/screen/text_console.h"
#include "tests/support/scripted_terminal.h"
#include "ui/field_editor.h"

namespace {

constexpr int kFieldColumn = 14;  // the targets screen's fields open after a 13-character label

struct FieldRun {
  std::string shownWhileTyping;  // what the field shows before Enter, the cursor mark left out
  bool accepted = false;         // Enter ended the edit (a refused Enter leaves it to the Esc after it)
  std::string text;              // the field's text when accepted
};

FieldRun typeIntoTargetField(const std::string& keys) {
  FieldRun run;
  {
    FakeClock clock;
    ScriptedTerminal terminal{&clock};
    TextConsole console{terminal, clock};
    FieldEditor editor;
    console.moveCursor(10, kFieldColumn);
    terminal.type(keys);
    EXPECT_THROW(editor.edit(console, targetFieldWidth, FieldKind::Number, 0), ScriptExhausted);
    for (int column = kFieldColumn + 1; column <= kFieldColumn + targetFieldWidth; ++column) {
      const char shown = static_cast<char>(console.grid()[9][column - 1].character);
      if (shown != 22 && shown != ' ') run.shownWhileTyping += shown;  // 22: the cursor mark
    }
  }
  FakeClock clock;
  ScriptedTerminal terminal{&clock};
  TextConsole console{terminal, clock};
  FieldEditor editor;
  console.moveCursor(10, kFieldColumn);
  terminal.type(keys + "\r\x1b");
  editor.edit(console, targetFieldWidth, FieldKind::Number, 0);
  run.accepted = editor.ending == FieldEnding::Accepted;
  run.text = editor.text;
  return run;
}

std::string withoutBlanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

TEST(TargetAnswer, TakesExactlyWhatTheTargetFieldTakes) {
  struct Case {
    std::string typed;
    bool taken;
    int units;  // when taken
  };
  const Case cases[] = {
      {"12", true, 12},   {"0", true, 0},      {"-99", true, -99}, {"999", true, 999},  {"1e2", true, 100},
      {"1D2", true, 100}, {"&H10", false, 0},  {"&HF", true, 15},  {"&17", true, 15},   {"&O7", true, 7},
      {"7.5", true, 8},   {"7.4", true, 7},    {".5", true, 1},    {"12a", true, 12},   {"abc", true, 0},
      {"1 2", true, 12},  {"*", true, 0},      {"1*", true, 1},    {"+5", true, 5},     {"12.5", false, 0},
      {"1000", false, 0}, {"-100", false, 0},  {"1e5", false, 0},  {"9e3", false, 0},   {"1,5", false, 0},
      {"1:2", false, 0},  {"\"1\"", false, 0}, {"1\t2", false, 0}, {"12abc", false, 0},
  };
  for (const Case& c : cases) {
    const TargetAnswer answer = targetAnswer(c.typed);
    const FieldRun field = typeIntoTargetField(c.typed);
    const bool fieldHoldsEveryKey =
        withoutBlanks(field.shownWhileTyping) == withoutBlanks(c.typed == "*" ? std::string("000") : c.typed);
    const bool fieldTakes = fieldHoldsEveryKey && field.accepted;
    EXPECT_EQ(fieldTakes, c.taken) << "the field and the table disagree on \"" << c.typed << "\"";
    EXPECT_EQ(answer.hasValue(), c.taken) << "\"" << c.typed << "\": " << (answer ? "" : answer.error());
    if (!c.taken) continue;
    EXPECT_EQ(*answer, field.text) << "\"" << c.typed << "\"";
    EXPECT_EQ(wholeUnits(*answer), c.units) << "\"" << c.typed << "\"";
  }
}

TEST(TargetAnswer, AnEmptyTextIsTheEmptyAnswer) {
  const TargetAnswer answer = targetAnswer("");
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, "0");
}

}  // namespace
