/*
 * Prints a failure and blocks for a key; the ending is written separately, once the saved
 * attribute is back in force.
 */
#include "ui/failure_notice.h"

#include "console/screen/text_console.h"

void showFailureUntilKey(TextConsole& console, std::string_view message, PrintEnding ending) {
  const int keptAttribute = console.currentAttribute();
  console.setColour(Colour::LightRed, Colour::Black);
  console.writeText(message, PrintEnding::Stay);
  console.setAttribute(keptAttribute);
  console.writeText("", ending);
  console.beep();
  console.discardTypedKeys();
  console.waitAnyKey();
}
