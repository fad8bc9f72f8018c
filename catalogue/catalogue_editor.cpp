// The insert, search and modify screen.  Each pass asks for a catalogue
// number, shows what is stored under it, asks the nine fields, confirms and
// writes the record back; an empty number (or Esc) goes back to the main menu.
#include "catalogue/catalogue_editor.h"

#include <optional>
#include <string>

#include "catalogue/catalogue_file.h"
#include "console/numbers/number_text.h"
#include "console/numbers/single_precision.h"
#include "console/run_time_error.h"
#include "console/screen/text_console.h"
#include "ui/field_editor.h"
#include "ui/yes_no.h"

namespace {

constexpr char kEsc = 27;
constexpr int kQuestionColumn = 29;
// The pause after "Modificato", long enough to be read.
constexpr float kSavedPauseSeconds = 0.3f;

// One field of the form, in the order asked.
struct FormField {
  const char* label;
  int offset;  // in the record
  int width;
  FieldKind kind;
  int decimals;
  bool emptyLineAfter;
};

constexpr FormField kFormFields[] = {
    {" NOME      : ", RecordField::nameOffset, 20, FieldKind::Text, 0, true},
    {"       N  Pronto : ", contentOffsetOf(NutrientForm::nQuick), 2, FieldKind::Number, 0, false},
    {"       N  Medio  : ", contentOffsetOf(NutrientForm::nMedium), 2, FieldKind::Number, 0, false},
    {"       N  Lento  : ", contentOffsetOf(NutrientForm::nSlow), 2, FieldKind::Number, 0, true},
    {"       P  Medio  : ", contentOffsetOf(NutrientForm::pMedium), 2, FieldKind::Number, 0, false},
    {"       P  Lento  : ", contentOffsetOf(NutrientForm::pSlow), 2, FieldKind::Number, 0, true},
    {"       K  Clor.  : ", contentOffsetOf(NutrientForm::kChloride), 2, FieldKind::Number, 0, false},
    {"       K  Solf.  : ", contentOffsetOf(NutrientForm::kSulphate), 2, FieldKind::Number, 0, true},
    {" Costo x Ql: ", RecordField::costOffset, 10, FieldKind::Number, 2, false},
};
constexpr int kFieldCount = sizeof kFormFields / sizeof kFormFields[0];

enum class PassEnd { NextPass, LeaveScreen };

void newLine(TextConsole& console) { console.writeText("", PrintEnding::NewLine); }

// Nothing typed, or Esc: not an answer.
bool isAnswer(const std::string& text) { return !text.empty() && text != std::string(1, kEsc); }

void drawTitle(TextConsole& console) {
  console.setColour(7, 0);
  console.clearScreen();
  console.moveCursor(2, 20);
  console.writeText("I N S E R. - R I C E R C A - M O D I F.", PrintEnding::Stay);
}

// The stored fertiliser in a green band at rows 3 to 5, columns 30 to 75.
void drawStoredBand(TextConsole& console, const FertiliserRecord& record) {
  console.setColour(0, 2);
  console.moveCursor(3, 30);
  console.writeText("                        N    P   K            ", PrintEnding::Stay);
  console.moveCursor(4, 30);
  console.writeText("     Concime          P M L M L C S   \xEE.x Ql. ", PrintEnding::Stay);
  console.setColour(4, 2);
  console.moveCursor(5, 30);
  console.writeGlyphs(" " + record.rowText() + " ", PrintEnding::NewLine);
  console.setColour(7, 0);
  newLine(console);
}

void drawNewEntryNote(TextConsole& console) {
  console.setColour(12, 0);
  console.moveCursor(5, 35);
  console.writeText("Nuovo Inserimento", PrintEnding::NewLine);
  console.setColour(7, 0);
}

// Writes the question at column 29 of the current row; true for yes.
bool confirmed(TextConsole& console, const char* question) {
  console.moveCursor(std::nullopt, kQuestionColumn);
  console.writeText(question, PrintEnding::Stay);
  return askYesNo(console) == 'S';
}

// "Modificato", or what went wrong with the write in its place.
void reportSave(TextConsole& console, int writeError) {
  newLine(console);
  console.moveCursor(std::nullopt, kQuestionColumn);
  if (writeError == 0) {
    console.writeText("Modificato", PrintEnding::NewLine);
  } else {
    console.setColour(12, 0);
    console.writeText(runTimeErrorMessage(writeError), PrintEnding::Stay);
    console.setColour(7, 0);
    newLine(console);
  }
  console.delay(kSavedPauseSeconds);
}

PassEnd runPass(TextConsole& console, CatalogueFile& catalogue) {
  FieldEditor& editor = sharedFieldEditor();
  drawTitle(console);
  bool anyFieldAnswered = false;

  console.moveCursor(5, 8);
  console.writeText("n. Concime : ", PrintEnding::Stay);
  editor.edit(console, 3, FieldKind::Number, 0);
  if (!isAnswer(editor.text)) return PassEnd::LeaveScreen;
  if (editor.value < 1 || editor.value > catalogueCapacity) return PassEnd::NextPass;
  std::optional<double> typed = textToNumber(editor.text);
  std::optional<int16_t> number = typed ? roundToInt16(*typed) : std::nullopt;
  if (!number) return PassEnd::NextPass;

  FertiliserRecord record = catalogue.readRecord(*number);
  const bool wasPresent = record.isPresent();
  if (wasPresent) {
    drawStoredBand(console, record);
  } else {
    drawNewEntryNote(console);
    record.clearAsVacant();  // what a vacant record still holds is not reused
  }

  newLine(console);
  std::string answers[kFieldCount];
  for (int i = 0; i < kFieldCount; ++i) {
    const FormField& field = kFormFields[i];
    answers[i] = record.field(field.offset, field.width);
    console.writeText(field.label, PrintEnding::Stay);
    console.writeGlyphs(answers[i], PrintEnding::Stay);
    editor.edit(console, field.width, field.kind, field.decimals);
    if (isAnswer(editor.text)) {
      answers[i] = editor.text;
      anyFieldAnswered = true;
    }
    if (field.emptyLineAfter) newLine(console);
  }
  newLine(console);

  if (wasPresent && !anyFieldAnswered) {
    if (!confirmed(console, "Annullo l' articolo ? ")) return PassEnd::NextPass;
    newLine(console);
  }
  if (!confirmed(console, "   Confermi ? ")) return PassEnd::NextPass;

  record.setStatus(anyFieldAnswered ? 'P' : 'V');
  for (int i = 0; i < kFieldCount; ++i) record.setField(kFormFields[i].offset, kFormFields[i].width, answers[i]);
  record.setLineEnd();
  reportSave(console, catalogue.writeRecord(*number, record));
  return PassEnd::NextPass;
}

}  // namespace

void runCatalogueEditor(TextConsole& console, CatalogueFile& catalogue) {
  while (runPass(console, catalogue) == PassEnd::NextPass) {
  }
}
