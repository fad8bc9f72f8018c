/*
 * Draws a framed, shadowed menu at the cursor and lets the user move a highlight through it until
 * Enter or Esc. The labels are fitted to the box width once, and the frame and shadow are drawn
 * once. After that each pass of the loop repaints all entries and the description, reads one key
 * and works out the new highlight. The number of the entry is returned for Enter, 0 for Esc.
 */
#include "ui/menu_box.h"

#include <cmath>

#include "console/screen/key_code.h"
#include "console/screen/text_console.h"

namespace {

constexpr uint8_t kSeparatorMark = 196;  // ─
constexpr char kTopLeft = '\xC9', kTopRight = '\xBB', kBottomLeft = '\xC8', kBottomRight = '\xBC';
constexpr char kHorizontal = '\xCD', kVertical = '\xBA', kLowerHalfBlock = '\xDC';

// The label centred in `width` columns, the odd blank on the right, cut to width.
std::string shownLabel(const std::string& label, int width) {
  // For 11 characters in 20 columns the lead is 9 / 2 = 4, and the resize below adds the other 5
  // blanks. A label longer than the box gives no lead and is cut by that same resize.
  int lead = (width - static_cast<int>(label.size())) / 2;
  std::string shown(static_cast<size_t>(std::max(lead, 0)), ' ');
  shown += label;
  shown.resize(static_cast<size_t>(width), ' ');
  return shown;
}

// The first byte alone decides. The cast is needed because a signed char would hold 196 as a
// negative number.
bool isSeparator(const MenuEntry& entry) {
  return !entry.label.empty() && static_cast<uint8_t>(entry.label[0]) == kSeparatorMark;
}

void writeAt(TextConsole& console, int row, int column, const std::string& text) {
  console.moveCursor(row, column);
  console.writeText(text, PrintEnding::Stay);
}

}  // namespace

// The cursor marks the first cell inside the frame, so a row above and a column to the left must
// be free. The menu needs at least one entry, as entry 1 is read before any key.
int16_t MenuBox::choose(TextConsole& console, std::span<const MenuEntry> menu) const {
  const int row0 = console.cursorRow();
  const int col0 = console.cursorColumn();
  const auto n = static_cast<int>(menu.size());
  const int width = boxWidth;
  // Entries are numbered from 1, as the choice is.
  auto entry = [&](int i) -> const MenuEntry& { return menu[static_cast<size_t>(i - 1)]; };

  // Slot 0 stays unused so that the texts share the entries' numbers, which leaves room for 99.
  std::array<std::string, 100> shown;
  for (int i = 1; i <= n; ++i) shown[i] = shownLabel(entry(i).label, width);

  const std::string rule(static_cast<size_t>(width), kHorizontal);
  console.setColour(Colour::BrightWhite, boxColour);
  writeAt(console, row0 - 1, col0 - 1, kTopLeft + rule + kTopRight);
  for (int row = row0; row < row0 + n; ++row)
    writeAt(console, row, col0 - 1, kVertical + std::string(static_cast<size_t>(width), ' ') + kVertical);
  writeAt(console, row0 + n, col0 - 1, kBottomLeft + rule + kBottomRight);

  console.setColour(Colour::White, Colour::Black);
  // Starts one row below the top of the frame, so that the shadow looks offset.
  for (int row = row0; row <= row0 + n; ++row) writeAt(console, row, col0 + width + 1, " ");
  writeAt(console, row0 + n + 1, col0 + 1, std::string(static_cast<size_t>(width + 1), kLowerHalfBlock));

  int highlighted = 1;
  KeyCode key;
  const int descriptionRow = row0 + n + 4;
  do {
    // Repainting every entry removes the old highlight without having to remember where it was.
    for (int i = 1; i <= n; ++i) {
      if (i == highlighted)
        console.setColour(Colour::Black, Colour::White);
      else
        console.setColour(Colour::White, boxColour);
      writeAt(console, row0 + i - 1, col0, shown[i]);
    }
    console.setColour(Colour::Black, Colour::White);
    // Blanks the whole line first, or a longer description would show on both sides of a shorter
    // one.
    writeAt(console, descriptionRow, 1, std::string(static_cast<size_t>(lineWidth), ' '));
    const std::string& description = entry(highlighted).description;
    // Halves go to the even column, as the start of a 39-character line at 20 shows.
    int start = static_cast<int>(std::nearbyint(lineWidth / 2.0 - static_cast<double>(description.size()) / 2.0));
    // A description of 80 characters on an 80-column line gives a start of 0, which is raised to
    // column 1.
    writeAt(console, descriptionRow, std::max(start, 1), description);

    key = console.readKey();
    const uint8_t first = key.first();
    const bool up = first == '8' || first == '-' || (key.isExtended() && key.scanCode() == ScanCode::Up);
    const bool down = first == '2' || first == '+' || (key.isExtended() && key.scanCode() == ScanCode::Down);
    if (up) {
      --highlighted;
      // The range test comes first because 0 is no entry; the wrap to the last one follows below.
      // Just one separator is passed over, and an entry reached by wrapping is not tested for
      // being one.
      if (highlighted >= 1 && isSeparator(entry(highlighted))) --highlighted;
    } else if (down) {
      ++highlighted;
      if (highlighted <= n && isSeparator(entry(highlighted))) ++highlighted;
    }
    if (!key.isExtended()) {
      if (highlighted > n || first == '7') highlighted = 1;
      if (highlighted < 1 || first == '1') highlighted = n;
      // Runs after the steps and without stopping, so a matching initial overrides them and the
      // last match wins. Only the typed key is put in upper case, not the label.
      for (int i = 1; i <= n; ++i)
        if (!entry(i).label.empty() && upperCaseLetter(first) == static_cast<uint8_t>(entry(i).label[0]))
          highlighted = i;
    } else {
      if (highlighted > n) highlighted = 1;
      if (highlighted < 1) highlighted = n;
    }
  } while (key.isExtended() || (key.first() != KeyChar::Enter && key.first() != KeyChar::Esc));

  // At most 99 entries: the number chosen always fits.
  return static_cast<int16_t>(key.first() == KeyChar::Enter ? highlighted : 0);
}
