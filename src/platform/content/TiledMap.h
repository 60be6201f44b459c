#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/JsonFile.h"

namespace Platform {

class Engine;

// A level drawn in Tiled (its JSON map format, .tmj) read into the document a level scene file
// holds, so the scene loader builds the same objects from either. The conventions are those of
// docs/levels.md: a tile layer "floor" (one tile a metre), an object layer "walls" of rectangles,
// an object layer "things" whose objects' class names a prefab, polylines for patrol routes, and
// map properties for the level's settings.
struct TiledScene {
  Json document;
  // Where the built objects came from: a pointer into `document` and the map object it was read
  // from, so that a fault the scene loader finds later is told in the map's terms.
  std::vector<std::pair<std::string, std::string>> origins;

  // The scene loader's "file: /pointer: what" retold as "file: object 12 "Guard": what".
  std::string Retell(const std::string& file, const std::string& error) const;
};

// The map at `file` (below the assets folder, its text given) as a scene document, or nothing
// with `error` naming the file, the object (by id and name) and what is wrong.
std::optional<TiledScene> ReadTiledMap(Engine& engine, const std::string& file, const std::string& text,
                                       std::string& error);

bool IsTiledMap(const std::string& file);

}  // namespace Platform
