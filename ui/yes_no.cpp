/*
 * Filters keys down to an answer, then echoes it; Esc shows as "No" but is returned as itself.
 */
#include "ui/yes_no.h"

#include "console/screen/key_code.h"
#include "console/screen/text_console.h"

char askYesNo(TextConsole& console) {
  uint8_t answer;
  for (;;) {
    answer = upperCaseLetter(console.waitKey());
    // Left unread, the scan code of Delete, 83, would come next and pass for 'S'.
    if (answer == 0) {
      console.waitKey();  // the scan code of an extended key: never an answer
      continue;
    }
    if (answer == 'S' || answer == 'N' || answer == KeyChar::Esc) break;
  }
  // Taken before the echo moves the cursor.
  const int keptAttribute = console.cellAttribute(console.cursorRow(), console.cursorColumn() - 1);
  console.setColour(Colour::BrightWhite, Colour::Black);
  console.writeText(answer == 'S' ? "Si" : "No", PrintEnding::Stay);
  if (console.cursorRow() < 25) console.writeText("", PrintEnding::NewLine);
  console.setAttribute(keptAttribute);
  return static_cast<char>(answer);
}
