#include "app/title_screen.h"

namespace {

struct CreditLine {
  int row;
  int column;
  std::string_view text;  // code page 437
};

// Light magenta: the maker, its name spelt out, and the same in Italian.
constexpr std::array<CreditLine, 3> kMakerLines{{
    {5, 32, "Progetto ZOLMIRA"},
    {7, 28, "Zolmira Open Least-cost Mixing In Rural Agronomy"},
    {9, 26, "(Miscele aperte a costo minimo in agronomia rurale)"},
}};

// Bright white: the author and how to reach the project.
constexpr std::array<CreditLine, 3> kContactLines{{
    {17, 32, "Autore: il gruppo di sviluppo Zolmira"},
    {19, 22, "Via dell'Esempio 1, 00000 Nessuna Citt\x85"},
    {21, 30, "Tel. 000 000000 - Fax 000 000001"},
}};

constexpr std::string_view kFrameA = "------0'";
// The leading blank wipes the cell the figure leaves as it moves on.
constexpr std::string_view kFrameB = " --^--0'";
constexpr float kFrameDelay = 0.2f;
constexpr int kSteps = 30;
constexpr int kFigureRow = 13;

void writeLines(TextConsole& console, const std::array<CreditLine, 3>& lines) {
  for (const CreditLine& line : lines) {
    console.moveCursor(line.row, line.column);
    console.writeText(line.text, PrintEnding::NewLine);
  }
}

}  // namespace

const std::array<TitleTunePiece, 4> kTitleTune{{
    {1, "MBT150L8O2DP8>DL32EL8DC+<B>C+P8DEP8<ADP8>DL32EL8DC+<B"},
    {10, ">C+P8DEP8<ADP8>FL4AL8GFP8AL4>CL8<A+AP8>CL4EL8DC+<A+AG"},
    {20, "FE<DP8>DL32EL8DC+<B>C+P8DEP8<ADP8>DL32EL8DC+<B>C+P8DE"},
    {30, "P4FP8AL4>CL8<A+AGFD+GA+DC+DEP8FL4E.L8D"},
}};

void showTitle(TextConsole& console, TunePlayer& player) {
  console.setColour(Colour::White, Colour::Black);
  console.clearScreen();
  console.setColour(Colour::LightMagenta, Colour::Black);
  writeLines(console, kMakerLines);
  console.setColour(Colour::BrightWhite, Colour::Black);
  writeLines(console, kContactLines);

  console.setColour(Colour::Yellow, Colour::Black);
  for (int step = 1; step <= kSteps; ++step) {
    for (const TitleTunePiece& piece : kTitleTune)
      if (piece.step == step) player.play(piece.commands);
    console.moveCursor(kFigureRow, step + 20);
    console.writeText(kFrameA, PrintEnding::Stay);
    console.delay(kFrameDelay);
    console.moveCursor(kFigureRow, step + 20);
    console.writeText(kFrameB, PrintEnding::Stay);
    console.delay(kFrameDelay);
    // The key only ends the animation; taking it whole keeps it from the main menu.
    if (!console.readKeyNoWait().empty()) break;
  }

  console.setColour(Colour::White, Colour::Black);
  console.clearScreen();
}
