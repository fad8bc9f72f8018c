// The screens the README shows, drawn by the program's own screen
// procedures on the console model, driven by scripted keys: the way a user
// would reach each of them, stopped where the screen waits for its next key.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/screen/terminal.h"
#include "tools/pictures/example_catalogue.h"

struct Scene {
  std::string name;  // the picture's file name without ".png"
  ScreenGrid grid;
};

// The targets per hectare of the worked example, in nutrient-form order:
// the answer, and one asking for a form that no fertiliser of the example
// supplies.
extern const std::array<const char*, 7> kExampleTargets;
extern const std::array<const char*, 7> kImpossibleTargets;

// Types the catalogue in through the insert screen, one pass a fertiliser,
// into the catalogue file at `cataloguePath`.  False, with the reason in
// `whyNot`, when a screen raised a run-time error or did not end where the
// keys lead.
bool typeCatalogueIn(const std::vector<ExampleFertiliser>& catalogue, const std::string& cataloguePath,
                     std::string& whyNot);

// Types the catalogue in, in a catalogue file of a fresh temporary folder,
// then plays every scene.  Nothing, with the
// reason in `whyNot`, when a screen raised a run-time error or stopped
// somewhere else than the script expects.
std::optional<std::vector<Scene>> playScenes(const std::vector<ExampleFertiliser>& catalogue, std::string& whyNot);
