#pragma once

class TextConsole;

// The yes/no question: waits for S, N or Esc (letters in either case, every
// other key ignored), writes "Si" or "No" at the cursor in bright white on
// black, moves to column 1 of the next row (not on row 25) and puts back the
// colour of the cell left of the cursor.  Returns 'S', 'N' or 27 (Esc).
char askYesNo(TextConsole& console);
