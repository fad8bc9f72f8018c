// The insert, search and modify screen.  Each pass asks for a catalogue
// number, shows what is stored under it, asks the nine fields, confirms and
// writes the record back; an empty number (or Esc) goes back to the main menu.
#include "catalogue/screens/catalogue_editor.h"

#include <optional>
#include <string>

#include "catalogue/catalogue_file.h"
#include "catalogue/nutrient_form_names.h"
#include "console/false_restrict_warning.h"
#include "console/numbers/number_reading.h"
#include "console/numbers/single_precision.h"
#include "console/run_time_error.h"
#include "console/screen/text_console.h"
#include "ui/failure_notice.h"
#include "ui/field_editor.h"
#include "ui/yes_no.h"

namespace {

constexpr int kQuestionColumn = 29;
// The pause after "Modificato", long enough to be read; a key ends it.
constexpr float kSavedPauseSeconds = 1.0f;
// Where "Nuovo Inserimento" stands on the number's row.
constexpr int kNoteRow = 5, kNoteColumn = 35;
// A save whose undo failed too: the old record may not be there any more.
constexpr const char* kRecordUncertainText = "Errore di I/O: record forse modificato";

// One field of the form, in the order asked.
struct FormField {
  std::string label;
  int offset;  // in the record
  int width;
  FieldKind kind;
  int decimals;
  bool emptyLineAfter;
};

// A content's field: the form's label indented under the name's.
FormField contentField(NutrientForm form, bool emptyLineAfter) {
  return {"       " + std::string(nutrientFormNames[form].screenLabel) + " : ",
          contentOffsetOf(form),
          RecordField::contentWidth,
          FieldKind::Number,
          0,
          emptyLineAfter};
}

const FormField kFormFields[] = {
    {" NOME      : ", RecordField::nameOffset, 20, FieldKind::Text, 0, true},
    contentField(NutrientForm::nQuick, false),
    contentField(NutrientForm::nMedium, false),
    contentField(NutrientForm::nSlow, true),
    contentField(NutrientForm::pMedium, false),
    contentField(NutrientForm::pSlow, true),
    contentField(NutrientForm::kChloride, false),
    contentField(NutrientForm::kSulphate, true),
    {" Costo x Ql: ", RecordField::costOffset, 10, FieldKind::Number, 2, false},
};
constexpr int kFieldCount = sizeof kFormFields / sizeof kFormFields[0];

enum class PassEnd { NextPass, LeaveScreen };

void newLine(TextConsole& console) { console.writeText("", PrintEnding::NewLine); }

// Nothing typed, or Esc: not an answer.
bool isAnswer(const FieldEditor& editor) { return !editor.text.empty() && !editor.leftWithEsc(); }

void drawTitle(TextConsole& console) {
  console.setColour(Colour::White, Colour::Black);
  console.clearScreen();
  console.moveCursor(2, 20);
  console.writeText("I N S E R. - R I C E R C A - M O D I F.", PrintEnding::Stay);
}

// The stored fertiliser in a green band at rows 3 to 5, columns 30 to 75.
void drawStoredBand(TextConsole& console, const FertiliserRecord& record) {
  console.setColour(Colour::Black, Colour::Green);
  console.moveCursor(3, 30);
  console.writeText("                        N    P   K            ", PrintEnding::Stay);
  console.moveCursor(4, 30);
  console.writeText("     Concime          P M L M L C S   \xEE.x Ql. ", PrintEnding::Stay);
  console.setColour(Colour::Red, Colour::Green);
  console.moveCursor(5, 30);
  ZOLMIRA_FALSE_RESTRICT_BEGIN  // GCC 12 at -O3: a false overlap in literal + string (bug 105329)
  console.writeGlyphs(" " + record.rowText() + " ", PrintEnding::NewLine);
  ZOLMIRA_FALSE_RESTRICT_END
  console.setColour(Colour::White, Colour::Black);
  newLine(console);
}

void drawNewEntryNote(TextConsole& console) {
  console.setColour(Colour::LightRed, Colour::Black);
  console.moveCursor(kNoteRow, kNoteColumn);
  console.writeText("Nuovo Inserimento", PrintEnding::NewLine);
  console.setColour(Colour::White, Colour::Black);
}

// Writes the question at column 29 of the current row; true for yes.
bool confirmed(TextConsole& console, const char* question) {
  console.moveCursor(std::nullopt, kQuestionColumn);
  console.writeText(question, PrintEnding::Stay);
  return askYesNo(console) == 'S';
}

// A record that could not be read is not offered as a new entry: the
// error's message stands where "Nuovo Inserimento" would, until a key.
void reportFailedRead(TextConsole& console, int readError) {
  const std::string message = runTimeErrorMessage(readError);
  console.moveCursor(kNoteRow, std::min(kNoteColumn, kScreenColumns + 1 - static_cast<int>(message.size())));
  showFailureUntilKey(console, message, PrintEnding::Stay);
}

// "Modificato" for a while, or what went wrong with the write in its place
// until a key.
void reportSave(TextConsole& console, const CatalogueFile& catalogue, int writeError) {
  newLine(console);
  console.moveCursor(std::nullopt, kQuestionColumn);
  if (writeError == 0) {
    console.writeText("Modificato", PrintEnding::NewLine);
    console.pauseForReading(kSavedPauseSeconds);
    return;
  }
  std::string message =
      catalogue.lastWriteLeftRecordUncertain() ? kRecordUncertainText : runTimeErrorMessage(writeError);
  // The run-time error speaks of a search path; the user needs to hear that the name is a folder's.
  if (catalogue.isFolder()) message = "Il catalogo \x8A una cartella: nulla salvato";
  showFailureUntilKey(console, message, PrintEnding::NewLine);
}

PassEnd runPass(TextConsole& console, CatalogueFile& catalogue) {
  FieldEditor editor;
  drawTitle(console);
  bool anyFieldAnswered = false;

  console.moveCursor(5, 8);
  console.writeText("n. Concime : ", PrintEnding::Stay);
  editor.edit(console, 3, FieldKind::Number, 0);
  if (!isAnswer(editor)) return PassEnd::LeaveScreen;
  if (editor.value < 1 || editor.value > catalogueCapacity) return PassEnd::NextPass;
  std::optional<double> typed = textToNumber(editor.text);
  std::optional<int16_t> number = typed ? roundToInt16(*typed) : std::nullopt;
  if (!number) return PassEnd::NextPass;

  FertiliserRecord record;
  if (const int readError = catalogue.readRecord(*number, record); readError != 0) {
    reportFailedRead(console, readError);
    return PassEnd::NextPass;  // nothing of this number is edited or written
  }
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
    if (isAnswer(editor)) {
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
  reportSave(console, catalogue, catalogue.writeRecord(*number, record));
  return PassEnd::NextPass;
}

}  // namespace

void runCatalogueEditor(TextConsole& console, CatalogueFile& catalogue) {
  while (runPass(console, catalogue) == PassEnd::NextPass) {}
}
