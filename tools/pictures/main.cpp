// The README's pictures of the program's screens.
//
//   zolmira_pictures CATALOGUE.csv FOLDER           writes FOLDER/NAME.png
//   zolmira_pictures --check CATALOGUE.csv FOLDER   exit 1 when a picture in
//                                                    FOLDER differs from what
//                                                    the screens draw now
//   zolmira_pictures --text CATALOGUE.csv NAME      the screen of one picture
//                                                    as UTF-8 text, rows 1-25
//   zolmira_pictures --type-in CATALOGUE.csv FILE   the catalogue typed in
//                                                    through the insert screen,
//                                                    into the catalogue FILE
//
// The catalogue is typed in through the insert screen, then each screen is
// reached with keys as a user would and drawn as the VGA text mode shows
// it.  The check compares decoded pixels, so a different libpng or zlib that
// compresses differently never makes it fail.  Exit 2: a bad argument, a
// missing font or catalogue, a screen that did not go where its keys lead.
#include <cstdio>
#include <cstring>
#include <string>

#include "console/screen/cp437.h"
#include "tools/pictures/example_catalogue.h"
#include "tools/pictures/png_file.h"
#include "tools/pictures/scenes.h"
#include "tools/pictures/screen_picture.h"
#include "tools/pictures/vga_font.h"

namespace {

int fail(const std::string& why) {
  std::fprintf(stderr, "zolmira_pictures: %s\n", why.c_str());
  return 2;
}

// 0 when the file holds exactly `picture`, 1 (saying so) when it does not.
int checkPicture(const std::string& path, const Picture& picture) {
  std::string whyNot;
  const std::optional<Picture> stored = readPng(path, whyNot);
  if (!stored) {
    std::printf("FAIL: %s\n", whyNot.c_str());
    return 1;
  }
  if (*stored != picture) {
    std::printf("FAIL: %s differs from what the screen draws now: run make pictures\n", path.c_str());
    return 1;
  }
  std::printf("ok: %s\n", path.c_str());
  return 0;
}

// Rows 1-25, trailing blanks dropped; code page 437 has no character beyond
// the Basic Multilingual Plane.
void printScreenText(const ScreenGrid& grid) {
  for (const auto& row : grid) {
    std::string line;
    for (const ScreenCell& cell : row) appendUtf8(line, cp437ToUnicode(cell.character));
    line.erase(line.find_last_not_of(' ') + 1);
    std::printf("%s\n", line.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 4 && std::strcmp(argv[1], "--check") == 0;
  const bool text = argc == 4 && std::strcmp(argv[1], "--text") == 0;
  const bool typeIn = argc == 4 && std::strcmp(argv[1], "--type-in") == 0;
  if (argc != 3 && !check && !text && !typeIn)
    return fail("usage: zolmira_pictures [--check | --text | --type-in] CATALOGUE.csv FOLDER|NAME|FILE");
  const std::string cataloguePath = argv[argc - 2];
  const std::string folder = argv[argc - 1];

  std::string whyNot;
  const std::optional<VgaFont> font = loadVgaFont(kDefaultFontPath, whyNot);
  if (!font) return fail(whyNot);
  const std::optional<std::vector<ExampleFertiliser>> catalogue = readExampleCatalogue(cataloguePath, whyNot);
  if (!catalogue) return fail(whyNot);
  if (typeIn) return typeCatalogueIn(*catalogue, folder, whyNot) ? 0 : fail(whyNot);
  const std::optional<std::vector<Scene>> scenes = playScenes(*catalogue, whyNot);
  if (!scenes) return fail(whyNot);

  if (text) {
    for (const Scene& scene : *scenes)
      if (scene.name == folder) printScreenText(scene.grid);
    return 0;
  }
  int differing = 0;
  for (const Scene& scene : *scenes) {
    const std::string path = folder + "/" + scene.name + ".png";
    const Picture picture = drawScreen(scene.grid, *font);
    if (check)
      differing += checkPicture(path, picture);
    else if (!writePng(path, picture, whyNot))
      return fail(whyNot);
  }
  return differing == 0 ? 0 : 1;
}
