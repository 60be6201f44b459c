/*
 * Turns the text of a Tiled map into a scene document, together with a list of origins that ties
 * JSON pointers in that document to the map objects they came from. ReadTiledMap parses the text
 * and gives it to a MapReader made for that one call, whose ReadMap works through the header,
 * properties, tilesets, layers, routes, things, floor and walls. The order carries meaning: the
 * origin must be known before a position is computed, the tile looks before the floor, and the
 * routes before the things that refer to them. The first fault found is kept and ends the read
 * without a scene. When a later error names a place in the built document, Retell uses the origins
 * to word it in terms of the map.
 */
#include "platform/content/TiledMap.h"

#include <cmath>
#include <fstream>
#include <map>
#include <set>

#include "platform/content/AssetStore.h"
#include "platform/content/BuildList.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

namespace {

// The game's side of the conventions: which classes are the level's units, and the parts the
// scene of a level is made of.
constexpr const char* kPlayerClass = "player";
constexpr const char* kLiftClass = "lift";
constexpr const char* kGuardClass = "guard";
constexpr float kWallHeight = 2.0f;
// This number and the next are fallbacks: Layer() takes the build list's own number for the name
// when it has one.
constexpr int kWallLayer = 10;
constexpr int kFloorLayer = 13;
// The floor's plane primitive is ten units across.
constexpr float kPlaneSize = 10.0f;
// Tiled gives rotations in degrees, while std::cos and std::sin take radians.
constexpr double kDegrees = 3.14159265358979323846 / 180.0;

// These names are copied unchanged into settings.navigation. The error text in ReadMapProperties
// spells the same list out, so the two must change together.
const char* const kNavigationSettings[] = {"agentRadius", "agentHeight", "agentClimb", "cellSize", "cellHeight",
                                           "maxSlope"};
// The root objects ReadMap writes itself. The lift is referred to by name, so it may not share one
// of these.
const char* const kRootNames[] = {"Level", "Guards", "Routes", "Floor", "Walls", "Props"};

// Rounds to six decimals, so that the residue of a turn (the cosine of 90 degrees comes out near
// 6e-17) is written as 0. The comparison also matches -0.0, which is then written as plain 0.0.
double Clean(double value) {
  double rounded = std::round(value * 1e6) / 1e6;
  return rounded == 0 ? 0.0 : rounded;
}

Json Vec3(double x, double y, double z) { return Json::array({Clean(x), Clean(y), Clean(z)}); }

// Tiled's "#AARRGGBB" or "#RRGGBB" as [r, g, b, a] in 0..1.
std::optional<Json> ColorOf(const std::string& text) {
  // Without a leading # the string stays empty, and the length check below refuses it.
  std::string hex = text.size() > 1 && text[0] == '#' ? text.substr(1) : "";
  if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
  // std::stoi would accept a sign or a leading space and throws when it finds no digit, so each
  // character is checked before any conversion.
  for (char c : hex)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
  // Two hex digits scaled to 0..1: "80" is 128, and 128 / 255 is written as 0.501961.
  auto byte = [&](std::size_t at) { return Clean(std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0); };
  // With eight digits the alpha comes first, so red starts at 2: "#80FF0000" gives [1, 0, 0,
  // 0.501961]. With six digits alpha is 1.
  std::size_t rgb = hex.size() == 8 ? 2 : 0;
  return Json::array({byte(rgb), byte(rgb + 2), byte(rgb + 4), hex.size() == 8 ? byte(0) : 1.0});
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Tests by opening the file for reading, so a file that is there but cannot be opened counts as
// missing.
bool Exists(const std::string& path) { return static_cast<bool>(std::ifstream(path)); }

// "a/b/../c/./d" as "a/c/d": a file property is relative to the map's folder.
std::string Normal(const std::string& path) {
  // Empty parts and "." are dropped, so a leading, doubled or trailing slash leaves no trace in
  // the result.
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // A ".." removes the part before it only if that is a real name. With nothing left to remove
    // it is kept, so "../a" stays "../a" and "a/../../b" becomes "../b".
    if (part == ".." && !parts.empty() && parts.back() != "..")
      parts.pop_back();
    else if (!part.empty() && part != ".")
      parts.push_back(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  std::string joined;
  for (const std::string& part : parts) joined += (joined.empty() ? "" : "/") + part;
  return joined;
}

// Holds the state of one read. The looks, routes and origins only accumulate and the result is
// moved out at the end, so a reader serves one call of Read.
class MapReader {
 public:
  MapReader(Engine& engine, const std::string& file) : _engine(engine), _file(file) {
    std::size_t slash = file.rfind('/');
    // The slash stays on the folder, so a relative path can be appended directly: "levels/one.tmj"
    // gives "levels/", and a file without a folder gives "".
    _folder = slash == std::string::npos ? "" : file.substr(0, slash + 1);
  }

  // The map's file name is put in front of the error here, once, so the messages passed to Fail
  // leave it out.
  std::optional<TiledScene> Read(const Json& map, std::string& error) {
    if (!ReadMap(map)) {
      error = _file + ": " + _error;
      return std::nullopt;
    }
    return std::move(_out);
  }

 private:
  // How a floor tile is drawn. Only tiles with a colour get one, and that is what makes a tile
  // usable in the floor layer.
  struct Look {
    Json color;
    std::string texture;
  };
  struct Thing {
    const Json* json;
    std::string label;
  };

  // Keeps the first message and returns false, so a reader method can report and leave in one
  // statement, and a later call cannot replace the cause.
  bool Fail(const std::string& what) {
    if (_error.empty()) _error = what;
    return false;
  }

  // The id is part of every label because names may be empty or repeated: object 12 "Crate", or
  // just object 12.
  static std::string Label(const Json& object) {
    std::string label = "object " + std::to_string(object.value("id", 0));
    std::string name = object.value("name", "");
    // Appended in two steps: GCC 12 optimising warns falsely about " " + a string.
    if (!name.empty()) {
      label += ' ';
      label += Quoted(name);
    }
    return label;
  }

  // A non-empty "class" wins and "type" is the fallback. The result is empty when neither gives a
  // string, which ReadThing reports as a missing class.
  static std::string ClassOf(const Json& object) {
    if (auto at = object.find("class"); at != object.end() && at->is_string() && !at->get<std::string>().empty())
      return at->get<std::string>();
    if (auto at = object.find("type"); at != object.end() && at->is_string()) return at->get<std::string>();
    return "";
  }

  // A missing key and a value that is not a number both read as 0, so callers that need a real
  // size test for a value above 0.
  double Number(const Json& object, const char* key) const {
    auto at = object.find(key);
    return at != object.end() && at->is_number() ? at->get<double>() : 0.0;
  }

  // Map pixels to the floor: x runs east, the map's y runs south (world -Z).
  double WorldX(double px) const { return _originX + px / _tile; }
  // The row is subtracted because the map's y grows southwards: with _originZ 10 and 32-pixel
  // tiles, y 64 lies at Z 10 - 2 = 8.
  double WorldZ(double py) const { return _originZ - py / _tile; }

  bool ReadMap(const Json& map) {
    if (!map.is_object()) return Fail("expected a Tiled map (a JSON object)");
    if (map.value("type", "") != "map") return Fail("not a Tiled map (\"type\" is not \"map\")");
    if (map.value("infinite", false)) return Fail("infinite maps are not read; turn Infinite off in the map's properties");
    if (map.value("orientation", "") != "orthogonal")
      return Fail("the map is " + map.value("orientation", std::string("of no orientation")) +
                  "; levels are orthogonal maps");
    // Pixels per tile, and so per metre. Everything that converts a position divides by it, so it
    // is checked before anything else is read.
    _tile = Number(map, "tilewidth");
    if (_tile <= 0 || Number(map, "tileheight") != _tile) return Fail("tiles must be square (one tile a metre)");
    _width = static_cast<int>(Number(map, "width"));
    _height = static_cast<int>(Number(map, "height"));
    // The upper bound also keeps _width * _height at a million or less, so the index arithmetic in
    // ReadFloor fits an int.
    if (_width <= 0 || _height <= 0 || _width > 1000 || _height > 1000)
      return Fail("the map's width and height must be 1 to 1000 tiles");

    // Properties come first because they set the origin that every world position is computed
    // from. Tilesets fill _looks, which ReadFloor needs.
    Json settings = Json::object();
    if (!ReadMapProperties(map, settings)) return false;
    if (!ReadTilesets(map)) return false;

    auto layers = map.find("layers");
    if (layers == map.end() || !layers->is_array()) return Fail("the map has no layers");
    const Json* floor = nullptr;
    const Json* walls = nullptr;
    // The layers are only sorted out in this loop and read afterwards, so their order in the map
    // does not matter. Several layers named "things" or "routes" are accepted, but only one floor
    // and one walls layer.
    std::vector<const Json*> objectLayers;
    for (const Json& layer : *layers) {
      std::string type = layer.value("type", "");
      std::string name = layer.value("name", "");
      std::string label = "layer " + Quoted(name);
      if (type == "imagelayer") return Fail(label + ": image layers are not read; draw the floor as tiles");
      if (type == "group") return Fail(label + ": group layers are not read; keep the layers at the top level");
      // An offset would shift what Tiled shows while the stored coordinates stay the same, so the
      // level would not match the picture.
      if (Number(layer, "offsetx") != 0 || Number(layer, "offsety") != 0)
        return Fail(label + ": layer offsets are not read; move the layer's contents instead");
      if (type == "tilelayer" && name == "floor") {
        if (floor) return Fail("a second tile layer named \"floor\"");
        floor = &layer;
      } else if (type == "objectgroup" && name == "walls") {
        if (walls) return Fail("a second object layer named \"walls\"");
        walls = &layer;
      } else if (type == "objectgroup" && (name == "things" || name == "routes")) {
        objectLayers.push_back(&layer);
      } else {
        return Fail(label + " (" + type +
                    "): not a level layer (expected the tile layer \"floor\" and the object layers \"walls\", "
                    "\"things\" and, if wanted, \"routes\")");
      }
    }
    if (!floor) return Fail("no tile layer named \"floor\"");
    if (!walls) return Fail("no object layer named \"walls\"");

    // The empty object holds index 0, so the objects placed later are numbered from 1 and their
    // origin pointers are right from the start.
    Json objects = Json::array();
    objects.push_back(Json::object());  // the level's root, written once the lift is known
    // Routes are read from all the object layers before any thing, because a "waypoints" property
    // is checked against them and may refer to a polyline that comes later in the map.
    if (!ReadRoutes(objectLayers)) return false;
    Json player, lift;
    Json guards = {{"name", "Guards"}, {"children", Json::array()}};
    Json props = {{"name", "Props"}, {"children", Json::array()}};
    // Origins are collected relative to their own object, since its place in the document is not
    // known yet. Prefixes are added first for the group and then by place().
    std::vector<std::pair<std::string, std::string>> guardOrigins, propOrigins, playerOrigins, liftOrigins;
    std::string playerLabel, liftLabel;
    for (const Json* layer : objectLayers) {
      for (const Json& object : layer->value("objects", Json::array())) {
        // ReadRoutes has already taken the polylines, from the things layers as well.
        if (object.contains("polyline")) continue;
        std::string label = Label(object);
        std::string kind = ClassOf(object);
        if (layer->value("name", "") == "routes") return Fail(label + ": the routes layer holds only polylines");
        Json built;
        std::vector<std::pair<std::string, std::string>> origins;
        if (!ReadThing(object, label, built, origins)) return false;
        // Fills a slot that may be used once. The label in `seen` doubles as the mark that it is
        // taken, which works because Label never returns an empty string.
        auto take = [&](Json& into, std::string& seen, std::vector<std::pair<std::string, std::string>>& noted,
                        const char* what) {
          if (!seen.empty()) return Fail(label + ": a second " + what + " (the first is " + seen + ")");
          seen = label;
          into = std::move(built);
          noted = std::move(origins);
          return true;
        };
        if (kind == kPlayerClass) {
          if (!take(player, playerLabel, playerOrigins, "player")) return false;
        } else if (kind == kLiftClass) {
          if (!take(lift, liftLabel, liftOrigins, "lift")) return false;
        } else {
          Json& group = kind == kGuardClass ? guards : props;
          auto& groupOrigins = kind == kGuardClass ? guardOrigins : propOrigins;
          // The group's size before the push is the index the new child will get. The third
          // guard's "/set/X" becomes "/children/2/set/X" here and "/objects/2/children/2/set/X" in
          // place().
          std::string at = "/children/" + std::to_string(group["children"].size());
          for (auto& [pointer, where] : origins) groupOrigins.push_back({at + pointer, where});
          group["children"].push_back(std::move(built));
        }
      }
    }
    if (playerLabel.empty()) return Fail("no player (an object of class \"player\" in the things layer)");
    if (liftLabel.empty()) return Fail("no lift (an object of class \"lift\" in the things layer)");
    // An unnamed lift is referred to as "Lift" below, so that default has to go through the same
    // name checks.
    std::string liftName = lift.value("name", "Lift");
    for (const char* root : kRootNames)
      if (liftName == root) return Fail(liftLabel + ": the lift may not be named " + Quoted(liftName));
    // The level's references find the lift by name, which a player of the same name would make
    // ambiguous.
    if (player.value("name", "Player") == liftName)
      return Fail(liftLabel + ": the lift and the player need different names");

    // Fills the slot kept at index 0. References are written as "@", the object's name, ":" and
    // the component type, such as "@Lift:LiftView".
    objects[0] = {{"name", "Level"},
                  {"components", Json::array({{{"type", "LevelView"},
                                               {"Lift", "@" + liftName + ":LiftView"},
                                               {"Enemies", Json::array()},
                                               {"_liftAnimator", "@" + liftName + ":Animator"}}})}};
    auto place = [&](Json object, const std::vector<std::pair<std::string, std::string>>& origins) {
      // The index must be taken before the push, while the size still equals the position the
      // object will get.
      std::string at = "/objects/" + std::to_string(objects.size());
      for (const auto& [pointer, where] : origins) _out.origins.push_back({at + pointer, where});
      objects.push_back(std::move(object));
    };
    // These calls fix the order of the roots: player 1, guards 2, routes 3, floor 4, walls 5,
    // props 6 and lift 7. The pointers follow by themselves if the order changes, as place() reads
    // the index each time.
    place(std::move(player), playerOrigins);
    place(std::move(guards), guardOrigins);
    place(std::move(_routes), {});
    Json floorObject;
    if (!ReadFloor(*floor, floorObject)) return false;
    place(std::move(floorObject), {});
    Json wallsObject;
    std::vector<std::pair<std::string, std::string>> wallOrigins;
    if (!ReadWalls(*walls, wallsObject, wallOrigins)) return false;
    place(std::move(wallsObject), wallOrigins);
    place(std::move(props), propOrigins);
    place(std::move(lift), liftOrigins);

    _out.document = {{"settings", settings}, {"objects", std::move(objects)}};
    return true;
  }

  // An unknown property fails the map, so a misspelt setting is reported instead of being ignored.
  // The origin goes into the reader's fields and the rest into settings.navigation.
  bool ReadMapProperties(const Json& map, Json& settings) {
    Json navigation = Json::object();
    for (const Json& property : map.value("properties", Json::array())) {
      std::string name = property.value("name", "");
      std::string label = "map property " + Quoted(name);
      const Json& value = property.contains("value") ? property["value"] : Json();
      if (name == "originX" || name == "originZ") {
        if (!value.is_number()) return Fail(label + ": expected a number (the world X or Z of the map's top-left corner)");
        (name == "originX" ? _originX : _originZ) = value.get<double>();
        continue;
      }
      bool known = false;
      for (const char* setting : kNavigationSettings) known = known || name == setting;
      if (!known)
        return Fail(label + ": not a level setting (expected originX, originZ, agentRadius, agentHeight, agentClimb, "
                            "cellSize, cellHeight or maxSlope)");
      if (!value.is_number()) return Fail(label + ": expected a number");
      navigation[name] = value;
    }
    // The key is left out when the map sets no navigation value, so the document holds no empty
    // object.
    if (!navigation.empty()) settings["navigation"] = navigation;
    return true;
  }

  bool ReadTilesets(const Json& map) {
    for (const Json& reference : map.value("tilesets", Json::array())) {
      // The first id belongs to the map's reference to the tileset, so it is taken from there even
      // when the tiles are in a file of their own.
      int first = static_cast<int>(Number(reference, "firstgid"));
      const Json* tileset = &reference;
      // Owns the parsed external file. It is declared outside the branch because `tileset` points
      // into it for the rest of this pass.
      Json external;
      std::string label = "tileset " + Quoted(reference.value("name", ""));
      if (auto source = reference.find("source"); source != reference.end() && source->is_string()) {
        std::string path = _folder + source->get<std::string>();
        label = "tileset " + Quoted(source->get<std::string>());
        if (path.size() < 4 || path.substr(path.size() - 4) != ".tsj")
          return Fail(label + ": tilesets are read in Tiled's JSON format (.tsj), not XML");
        std::string error;
        auto text = ReadTextFile(_engine.assetsRoot() + "/" + path, error);
        if (!text) return Fail(label + ": cannot be opened");
        auto parsed = ParseJson(path, *text, error);
        if (!parsed) return Fail(label + ": " + error);
        external = std::move(*parsed);
        tileset = &external;
      }
      if (!tileset->is_object()) return Fail(label + ": expected a tileset object");
      if (first <= 0) return Fail(label + ": no firstgid");
      for (const Json& tile : tileset->value("tiles", Json::array())) {
        int id = static_cast<int>(Number(tile, "id"));
        // A tile that sets only a colour is drawn with this texture.
        Look look{Json(), "generated:grid"};
        for (const Json& property : tile.value("properties", Json::array())) {
          std::string name = property.value("name", "");
          std::string tileLabel = label + " tile " + std::to_string(id) + " property " + Quoted(name);
          if (name == "color") {
            auto color = ColorOf(property.value("value", ""));
            if (!color) return Fail(tileLabel + ": expected a colour");
            look.color = *color;
          } else if (name == "texture") {
            look.texture = property.value("value", "");
          } else {
            return Fail(tileLabel + ": a floor tile has only \"color\" and \"texture\"");
          }
        }
        // The floor layer stores global ids, the tileset's first id plus the tile's own: first id
        // 1 and tile 3 are found under 4. A tile without a colour is not stored, so using it in
        // the floor is an error.
        if (!look.color.is_null()) _looks[first + id] = look;
      }
    }
    return true;
  }

  // Reads the cells into two flat grids, then passes over them twice: once for the visible pieces,
  // which depend on the tile's look, and once for the ground colliders, which do not.
  bool ReadFloor(const Json& layer, Json& out) {
    if (layer.contains("chunks")) return Fail("layer \"floor\": chunked tile data (an infinite map) is not read");
    std::string encoding = layer.value("encoding", "csv");
    std::string compression = layer.value("compression", "");
    // In a JSON map the CSV format is a plain array of numbers, and a layer that names no encoding
    // is taken as that.
    if (encoding != "csv" || !compression.empty())
      return Fail("layer \"floor\": " + encoding + (compression.empty() ? "" : " " + compression) +
                  " tile data is not read; set the layer's tile layer format to CSV");
    auto data = layer.find("data");
    if (data == layer.end() || !data->is_array() || data->size() != static_cast<std::size_t>(_width * _height))
      return Fail("layer \"floor\": expected " + std::to_string(_width * _height) + " tiles");
    Json tiles = Json::array();
    // All the grids here are stored row by row, with a cell at row * _width + column, the same
    // order as the layer's data.
    std::vector<bool> solid(static_cast<std::size_t>(_width * _height), false);
    std::vector<unsigned> gids(solid.size(), 0);
    for (int row = 0; row < _height; ++row) {
      for (int column = 0; column < _width; ++column) {
        const std::size_t at = static_cast<std::size_t>(row * _width + column);
        const Json& cell = (*data)[at];
        if (!cell.is_number_unsigned()) return Fail("layer \"floor\": expected tile numbers");
        // The top bits flip a tile; a floor look reads the same either way.
        unsigned gid = cell.get<unsigned>() & 0x0fffffffu;
        // Id 0 is an empty cell: a hole with neither a visible piece nor ground.
        if (gid == 0) continue;
        // Checked here so that the _looks[...] lookup further down finds an entry; operator[]
        // would add a blank look for an unknown id.
        if (!_looks.count(static_cast<int>(gid)))
          return Fail("layer \"floor\": the tile at column " + std::to_string(column) + ", row " + std::to_string(row) +
                      " is not a floor look (a tile with a \"color\" property)");
        solid[at] = true;
        gids[at] = gid;
      }
    }
    // Four tiles of one look in a square are drawn as one piece of floor (the grid texture then
    // marks two metres, as the floor always has): a quarter of the objects to draw each frame.
    std::vector<bool> drawn(solid.size(), false);
    // The bounds come first: a column past the right edge would otherwise be read as the start of
    // the next row. Cells already drawn do not count, so squares cannot overlap.
    auto same = [&](int row, int column, unsigned gid) {
      if (row >= _height || column >= _width) return false;
      const std::size_t at = static_cast<std::size_t>(row * _width + column);
      return gids[at] == gid && !drawn[at];
    };
    for (int row = 0; row < _height; ++row) {
      for (int column = 0; column < _width; ++column) {
        const std::size_t at = static_cast<std::size_t>(row * _width + column);
        if (!solid[at] || drawn[at]) continue;
        const unsigned gid = gids[at];
        // Squares are taken greedily from the top left. A floor three wide and two deep in one
        // look gives one square of two metres and two single tiles.
        const int size = same(row, column + 1, gid) && same(row + 1, column, gid) && same(row + 1, column + 1, gid) ? 2 : 1;
        for (int r = row; r < row + size; ++r)
          for (int c = column; c < column + size; ++c) drawn[static_cast<std::size_t>(r * _width + c)] = true;
        const Look& look = _looks[static_cast<int>(gid)];
        // The centre of the piece. At row 0, column 0 with the origin at 0, a piece of size 2 is
        // centred on x 1, z -1.
        double x = _originX + column + size * 0.5, z = _originZ - row - size * 0.5;
        // The scale divides by the plane's own size, so a piece of size 2 gets 2 / 10 = 0.2.
        tiles.push_back({{"name", "Tile"},
                         {"position", Vec3(x, 0, z)},
                         {"scale", Vec3(size / kPlaneSize, 1, size / kPlaneSize)},
                         {"components", Json::array({{{"type", "MeshFilter"}, {"mesh", "plane"}},
                                                     {{"type", "MeshRenderer"},
                                                      {"materials", Json::array({{{"name", "floor"},
                                                                                  {"color", look.color},
                                                                                  {"lit", true},
                                                                                  {"texture", look.texture}}})}}})}});
      }
    }
    if (tiles.empty()) return Fail("layer \"floor\": the level has no floor");
    // The walkable ground: runs of tiles along each row, merged with the same run on the rows
    // below, so a plain room is one box.
    Json areas = Json::array();
    // Kept apart from `drawn`, because the ground merges across different looks and into boxes of
    // any size.
    std::vector<bool> taken(solid.size(), false);
    for (int row = 0; row < _height; ++row) {
      for (int column = 0; column < _width; ++column) {
        auto at = [&](int r, int c) { return static_cast<std::size_t>(r * _width + c); };
        if (!solid[at(row, column)] || taken[at(row, column)]) continue;
        int end = column;
        while (end < _width && solid[at(row, end)] && !taken[at(row, end)]) ++end;
        int bottom = row + 1;
        // Row r joins the box only if its free run starts and ends at the same columns. If row 0
        // fills columns 2 to 4 and row 1 fills 0 to 4, row 1 is refused and later gets a box of
        // its own, five wide, instead of being cut up.
        auto fullRun = [&](int r) {
          for (int c = column; c < end; ++c)
            if (!solid[at(r, c)] || taken[at(r, c)]) return false;
          return (column == 0 || !solid[at(r, column - 1)] || taken[at(r, column - 1)]) &&
                 (end == _width || !solid[at(r, end)] || taken[at(r, end)]);
        };
        while (bottom < _height && fullRun(bottom)) ++bottom;
        for (int r = row; r < bottom; ++r)
          for (int c = column; c < end; ++c) taken[at(r, c)] = true;
        // The box is 0.2 thick and centred at -0.1, so its top lies at height 0, level with the
        // drawn tiles. A run from column 2 to 5 over three rows, with the origin at 0, is 4 by 3
        // and centred on x 4, z -1.5.
        double width = end - column, depth = bottom - row;
        areas.push_back({{"name", "Ground"},
                         {"layer", Layer("Floor", kFloorLayer)},
                         {"components", Json::array({{{"type", "BoxCollider"},
                                                     {"center", Vec3(_originX + column + width / 2, -0.1,
                                                                     _originZ - row - depth / 2)},
                                                     {"size", Vec3(width, 0.2, depth)}}})}});
      }
    }
    for (Json& area : areas) tiles.push_back(std::move(area));
    out = {{"name", "Floor"}, {"layer", Layer("Floor", kFloorLayer)}, {"children", std::move(tiles)}};
    return true;
  }

  // A negative number from the build list means it has no layer of that name.
  int Layer(const std::string& name, int fallback) const {
    int found = _engine.buildList().LayerOf(name);
    return found >= 0 ? found : fallback;
  }

  // A rectangle's centre on the floor: Tiled turns it about its top-left corner, clockwise.
  void Centre(const Json& object, double width, double height, double& x, double& z) const {
    // Width and height are in pixels here. The half diagonal is turned and added to the corner: a
    // 64 by 32 rectangle at (64, 64) turned by 90 degrees has its centre at (64 - 16, 64 + 32) =
    // (48, 96), which is 1.5 tiles east and 3 south of the origin.
    double angle = Number(object, "rotation") * kDegrees;
    double dx = width / 2, dy = height / 2;
    double px = Number(object, "x") + dx * std::cos(angle) - dy * std::sin(angle);
    double py = Number(object, "y") + dx * std::sin(angle) + dy * std::cos(angle);
    x = WorldX(px);
    z = WorldZ(py);
  }

  static bool IsShape(const Json& object, const char* kind) { return object.value(kind, false) || (object.contains(kind) && !object[kind].is_boolean()); }

  // Each rectangle becomes two children: the wall, which has the collider, and a thin top piece
  // that is only drawn.
  bool ReadWalls(const Json& layer, Json& out, std::vector<std::pair<std::string, std::string>>& origins) {
    Json children = Json::array();
    for (const Json& object : layer.value("objects", Json::array())) {
      std::string label = Label(object);
      if (object.contains("template")) return Fail(label + ": object templates are not read; detach the template");
      if (object.contains("gid") || IsShape(object, "point") || IsShape(object, "ellipse") ||
          object.contains("polygon") || object.contains("polyline") || object.contains("text"))
        return Fail(label + ": a wall is a rectangle");
      // Converted to metres for the scale; Centre wants pixels, so the call below multiplies by
      // the tile size again.
      double width = Number(object, "width") / _tile, depth = Number(object, "height") / _tile;
      if (width <= 0 || depth <= 0) return Fail(label + ": a wall needs a width and a height");
      double height = kWallHeight;
      for (const Json& property : object.value("properties", Json::array())) {
        std::string name = property.value("name", "");
        // Any other property is refused, as a wall is not built from a prefab and has no component
        // fields to set.
        if (name != "height" || !property.contains("value") || !property["value"].is_number() ||
            property["value"].get<double>() <= 0)
          return Fail(label + ": property " + Quoted(name) + ": a wall takes only a \"height\" above 0");
        height = property["value"].get<double>();
      }
      double x = 0, z = 0;
      Centre(object, width * _tile, depth * _tile, x, z);
      double rotation = Number(object, "rotation");
      std::string name = object.value("name", "");
      // Taken before the pushes, so it points at the wall and not at its top. As every wall adds
      // two children, the second one is at "/children/2".
      origins.push_back({"/children/" + std::to_string(children.size()), label});
      // The wall is raised by half its height so that it stands on the floor: the default 2 gives
      // y 1.
      Json wall = {{"name", name.empty() ? "Wall" : name},
                   {"layer", Layer("Wall", kWallLayer)},
                   {"position", Vec3(x, height / 2, z)}};
      if (rotation != 0) wall["rotation"] = Vec3(0, rotation, 0);
      wall["scale"] = Vec3(width, height, depth);
      wall["components"] = Json::array(
          {{{"type", "MeshFilter"}, {"mesh", "box"}},
           {{"type", "MeshRenderer"},
            {"materials", Json::array({{{"name", "wall"}, {"color", {0.95, 0.95, 0.93, 1}}, {"lit", true}}})}},
           {{"type", "BoxCollider"}}});
      // The darker top edge that makes the layout read from above.
      Json top = {{"name", "Wall top"}, {"layer", Layer("Wall", kWallLayer)}, {"position", Vec3(x, height + 0.04, z)}};
      if (rotation != 0) top["rotation"] = Vec3(0, rotation, 0);
      // The strip is 0.08 thick and centred 0.04 above the wall, so on a wall 2 high it spans 2.00
      // to 2.08. The extra 0.02 lets it overhang by 0.01 on each side.
      top["scale"] = Vec3(width + 0.02, 0.08, depth + 0.02);
      top["components"] = Json::array(
          {{{"type", "MeshFilter"}, {"mesh", "box"}},
           {{"type", "MeshRenderer"},
            {"materials", Json::array({{{"name", "wall top"}, {"color", {0.55, 0.58, 0.64, 1}}, {"lit", true}}})}}});
      children.push_back(std::move(wall));
      children.push_back(std::move(top));
    }
    out = {{"name", "Walls"}, {"children", std::move(children)}};
    return true;
  }

  // Builds the Routes root, where each polyline is an object with one child per point, and fills
  // the two lookups ReadThing uses for "waypoints".
  bool ReadRoutes(const std::vector<const Json*>& layers) {
    _routes = {{"name", "Routes"}, {"children", Json::array()}};
    for (const Json* layer : layers) {
      for (const Json& object : layer->value("objects", Json::array())) {
        if (!object.contains("polyline")) continue;
        std::string label = Label(object);
        std::string name = object.value("name", "");
        if (name.empty()) return Fail(label + ": a patrol route needs a name for the guards to walk it by");
        // The slash separates the steps of a reference such as "@Routes/North/1", so it cannot be
        // part of a name.
        if (name.find('/') != std::string::npos) return Fail(label + ": a route's name may not hold \"/\"");
        if (_routeNames.count(name)) return Fail(label + ": a second route named " + Quoted(name));
        const Json& points = object["polyline"];
        if (!points.is_array() || points.empty()) return Fail(label + ": the route has no points");
        double angle = Number(object, "rotation") * kDegrees;
        Json children = Json::array();
        for (std::size_t i = 0; i < points.size(); ++i) {
          // Points are stored relative to the object's position and turn about it, so they are
          // rotated first and then moved.
          double dx = Number(points[i], "x"), dy = Number(points[i], "y");
          double px = Number(object, "x") + dx * std::cos(angle) - dy * std::sin(angle);
          double py = Number(object, "y") + dx * std::sin(angle) + dy * std::cos(angle);
          // Points are named from "1" up. ReadThing writes its references by counting the same
          // way, so the two must agree.
          children.push_back({{"name", std::to_string(i + 1)}, {"position", Vec3(WorldX(px), 0, WorldZ(py))}});
        }
        _routeNames[name] = points.size();
        _routeIds[object.value("id", 0)] = name;
        _routes["children"].push_back({{"name", name}, {"children", std::move(children)}});
      }
    }
    return true;
  }

  // A component of the prefab's root that has `field`; names several when more than one has it.
  const Component* FieldOwner(const SceneObject& root, const std::string& type, const std::string& field,
                              std::string& fault) const {
    // The search goes on after the first match, because a second component with the same field is
    // an error. With an empty `type` every registered component is considered. The result points
    // into the prefab, which keeps ownership.
    const Component* found = nullptr;
    for (const auto& component : root.components()) {
      const ComponentType* registered = component->type();
      if (!registered || (!type.empty() && registered->name() != type)) continue;
      if (!registered->FindField(field)) continue;
      if (found) {
        fault = "both " + found->type()->name() + " and " + registered->name() + " have \"" + field +
                "\"; name it as " + registered->name() + "." + field;
        return nullptr;
      }
      found = component.get();
    }
    if (!found)
      fault = type.empty() ? "the prefab has no field \"" + field + "\""
                           : "the prefab has no " + type + " with a field \"" + field + "\"";
    return found;
  }

  // Writes a prefab instance: the file, a position and, where the map asks for them, a name,
  // rotation, scale and "set" of field overrides. The prefab itself is only consulted, to find
  // which component has a field and how tall it is.
  bool ReadThing(const Json& object, const std::string& label, Json& out,
                 std::vector<std::pair<std::string, std::string>>& origins) {
    if (object.contains("template")) return Fail(label + ": object templates are not read; detach the template");
    if (IsShape(object, "ellipse") || object.contains("polygon") || object.contains("text"))
      return Fail(label + ": a thing is a point, a rectangle or a tile object");
    std::string kind = ClassOf(object);
    if (kind.empty()) return Fail(label + ": no class (the class names the prefab: player, guard, lift, crate...)");
    std::string prefabFile = "prefabs/" + kind + ".json";
    std::string prefabError;
    // The class becomes a file name, "crate" giving prefabs/crate.json. Slashes and dots are
    // refused before the file is looked for, so it stays a plain name inside that folder.
    if (kind.find('/') != std::string::npos || kind.find('.') != std::string::npos ||
        !Exists(_engine.assetsRoot() + "/" + prefabFile))
      return Fail(label + ": unknown class " + Quoted(kind) + " (there is no " + prefabFile + ")");
    SceneObject* prefab = _engine.assets().Prefab(prefabFile, prefabError);
    if (!prefab) return Fail(label + ": class " + Quoted(kind) + ": " + prefabError);
    std::string name = object.value("name", "");
    if (name.find('/') != std::string::npos) return Fail(label + ": a name may not hold \"/\"");

    // Tiled marks points and tile objects explicitly, so an object that is neither is a rectangle,
    // even with no size; that case is refused at the end.
    bool rectangle = !object.contains("gid") && !IsShape(object, "point");
    double width = Number(object, "width"), height = Number(object, "height");
    double x = 0, z = 0;
    if (object.contains("gid")) {
      // A tile object stands on its bottom-left corner; its picture is only a marker.
      double angle = Number(object, "rotation") * kDegrees;
      // The half height is negative because the map's y runs down and the picture lies above its
      // anchor. A 32 by 32 tile object at (64, 96) has its centre at (80, 80).
      double dx = width / 2, dy = -height / 2;
      x = WorldX(Number(object, "x") + dx * std::cos(angle) - dy * std::sin(angle));
      z = WorldZ(Number(object, "y") + dx * std::sin(angle) + dy * std::cos(angle));
    } else if (rectangle) {
      Centre(object, width, height, x, z);
    } else {
      x = WorldX(Number(object, "x"));
      z = WorldZ(Number(object, "y"));
    }
    out = {{"prefab", prefabFile}};
    if (!name.empty()) out["name"] = name;
    out["position"] = Vec3(x, 0, z);
    double rotation = Number(object, "rotation");
    if (rotation != 0) out["rotation"] = Vec3(0, rotation, 0);

    Json set = Json::object();
    // A rectangle sets the scale on all three axes, so without a "height" property the prefab's
    // own vertical scale is carried over.
    double scaleY = prefab->transform().localScale().y;
    bool hasHeight = false;
    // The empty pointer covers the whole object. The longer ones added below take precedence in
    // Retell, so a bad property is named and other faults fall back to the object.
    origins.push_back({"", label + " (" + kind + ")"});
    for (const Json& property : object.value("properties", Json::array())) {
      std::string propertyName = property.value("name", "");
      std::string propertyLabel = label + " (" + kind + "): property " + Quoted(propertyName);
      // A property without a type is taken as a string.
      std::string type = property.value("type", "string");
      const Json value = property.contains("value") ? property["value"] : Json();
      // Only a rectangle uses "height" as its scale. On a point or tile object the name goes on to
      // the field lookup like any other.
      if (propertyName == "height" && rectangle) {
        if (!value.is_number() || value.get<double>() <= 0) return Fail(propertyLabel + ": expected a height above 0");
        scaleY = value.get<double>();
        hasHeight = true;
        continue;
      }
      if (propertyName == "waypoints") {
        std::string route;
        // The route may be given as a reference to the polyline object, by id, or as text, by
        // name. An unknown id leaves `route` empty, which matches nothing because ReadRoutes
        // refuses unnamed routes.
        if (type == "object" && value.is_number() && _routeIds.count(value.get<int>()))
          route = _routeIds[value.get<int>()];
        else if (type == "string" && value.is_string())
          route = value.get<std::string>();
        if (!_routeNames.count(route))
          return Fail(propertyLabel + ": there is no route " +
                      (route.empty() ? std::string("of that id") : Quoted(route)) +
                      " (a named polyline in the things or routes layer)");
        std::string fault;
        // The component that walks the route is recognised by having a "nav" field. Having none,
        // or two of them, both end in the error below.
        const Component* owner = FieldOwner(*prefab, "", "nav", fault);
        if (!owner) return Fail(propertyLabel + ": " + kind + " does not walk routes");
        Json points = Json::array();
        // A route "North" with three points gives "@Routes/North/1" to "@Routes/North/3". The
        // count exists, since the name was checked above.
        for (std::size_t i = 1; i <= _routeNames[route]; ++i)
          points.push_back("@Routes/" + route + "/" + std::to_string(i));
        set[owner->type()->name()]["nav"]["navPoints"] = points;
        // Points at "nav" instead of the list inside it, so an error in any single point is still
        // traced to this property.
        origins.push_back({"/set/" + owner->type()->name() + "/nav", propertyLabel});
        continue;
      }
      if (propertyName == "routine") {
        // The property holds a bare name: "idle" stands for animation/idle.json.
        std::string file = "animation/" + (value.is_string() ? value.get<std::string>() : std::string()) + ".json";
        if (!value.is_string() || !Exists(_engine.assetsRoot() + "/" + file))
          return Fail(propertyLabel + ": there is no routine " + file);
        bool animated = false;
        for (const auto& component : prefab->components())
          animated = animated || (component->type() && component->type()->name() == "Animator");
        if (!animated) return Fail(propertyLabel + ": " + kind + " runs no routines (no Animator)");
        set["Animator"]["controller"] = file;
        origins.push_back({"/set/Animator/controller", propertyLabel});
        continue;
      }
      std::string typeName, field = propertyName;
      // "Type.field" chooses the component, split at the first dot. Without a dot the field must
      // belong to exactly one component of the prefab.
      if (auto dot = propertyName.find('.'); dot != std::string::npos) {
        typeName = propertyName.substr(0, dot);
        field = propertyName.substr(dot + 1);
      }
      std::string fault;
      const Component* owner = FieldOwner(*prefab, typeName, field, fault);
      if (!owner) return Fail(propertyLabel + ": " + fault);
      Json converted;
      // These values are passed on as they are; whether one suits the field is not checked here.
      if (type == "int" || type == "float" || type == "bool" || type == "string") {
        converted = value;
      } else if (type == "color") {
        auto color = ColorOf(value.is_string() ? value.get<std::string>() : "");
        if (!color) return Fail(propertyLabel + ": expected a colour");
        converted = *color;
      } else if (type == "file") {
        std::string relative = value.is_string() ? value.get<std::string>() : "";
        // Relative to the map's folder, made into a path below the assets folder: for
        // levels/one.tmj, "../sounds/hum.wav" becomes "sounds/hum.wav".
        converted = Normal(_folder + relative);
      } else {
        return Fail(propertyLabel + ": " + type + " properties are not read (use a number, text, colour or file)");
      }
      set[owner->type()->name()][field] = converted;
      origins.push_back({"/set/" + owner->type()->name() + "/" + field, propertyLabel});
    }
    if (rectangle) {
      if (width <= 0 || height <= 0) return Fail(label + ": a rectangle needs a width and a height");
      // These three take their size from the prefab, so they may not be stretched by a rectangle.
      if (kind == kPlayerClass || kind == kLiftClass || kind == kGuardClass)
        return Fail(label + ": a " + kind + " is placed as a point or a tile object");
      // The scale is the size in tiles: 64 by 32 pixels with 32-pixel tiles gives 2 along x and 1
      // along z.
      out["scale"] = Vec3(width / _tile, scaleY, height / _tile);
    } else if (hasHeight) {
      return Fail(label + ": only a rectangle takes a height");
    }
    if (!set.empty()) out["set"] = set;
    return true;
  }

  Engine& _engine;
  std::string _file;
  std::string _folder;
  // The first fault only, without the file name; empty while the read is going well.
  std::string _error;
  TiledScene _out;
  double _tile = 1;
  int _width = 0, _height = 0;
  // The world position of the map's top-left corner, 0 unless the map's properties set it.
  double _originX = 0, _originZ = 0;
  // Keyed by global tile id, with the flip bits already removed.
  std::map<int, Look> _looks;
  Json _routes;
  // The number of points under each route's name; the map below leads from a polyline's object id
  // to that name.
  std::map<std::string, std::size_t> _routeNames;
  std::map<int, std::string> _routeIds;
};

}  // namespace

// The ending must match in lower case, and a name that is only ".tmj" does not count.
bool IsTiledMap(const std::string& file) { return file.size() > 4 && file.substr(file.size() - 4) == ".tmj"; }

// Rewords an error of the form "file: /pointer: message". With an origin at "/objects/1", "a.tmj:
// /objects/1/position: expected numbers" becomes "a.tmj: object 3 (player): expected numbers". An
// error in any other form, or one that no origin covers, comes back unchanged.
std::string TiledScene::Retell(const std::string& file, const std::string& error) const {
  std::string prefix = file + ": ";
  if (error.rfind(prefix, 0) != 0) return error;
  std::string rest = error.substr(prefix.size());
  std::size_t colon = rest.find(": ");
  if (colon == std::string::npos || rest.empty() || rest[0] != '/') return error;
  std::string pointer = rest.substr(0, colon);
  const std::string* best = nullptr;
  std::size_t bestLength = 0;
  for (const auto& [at, where] : origins) {
    // The added slash makes the match stop at a whole step, so "/objects/1" does not claim
    // "/objects/12".
    bool within = pointer == at || (pointer.rfind(at + "/", 0) == 0);
    // The longest pointer wins because it is the most specific; between equal ones the later entry
    // is used.
    if (within && at.size() >= bestLength) {
      best = &where;
      bestLength = at.size();
    }
  }
  if (!best) return error;
  return prefix + *best + ": " + rest.substr(colon + 2);
}

// A parse failure leaves through the error ParseJson has filled in, and anything after that
// through the reader's. A fresh reader for each call means no looks or routes carry over from
// another map.
std::optional<TiledScene> ReadTiledMap(Engine& engine, const std::string& file, const std::string& text,
                                       std::string& error) {
  auto map = ParseJson(file, text, error);
  if (!map) return std::nullopt;
  return MapReader(engine, file).Read(*map, error);
}

}  // namespace Platform
