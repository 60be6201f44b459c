/*
 * Reads text files, parses JSON under limits on size and nesting, and words the errors that point
 * into a file. ParseJson drives the library's event reader with a Builder, which grows the tree
 * through a stack of open containers and stops the reader by returning false. The flag it leaves
 * behind decides which message is given. Line and column are worked out only after a failure, by
 * going over the text again.
 */
#include "platform/content/JsonFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace Platform {

std::optional<std::string> ReadTextFile(const std::string& path, std::string& error) {
  // Binary mode keeps line endings as they are in the file, so sizes and positions count the
  // file's own bytes.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be opened";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file sets the fail bit of `text`, not the bad bit of `in`, so it comes back as an
  // empty string and not as an error.
  if (in.bad()) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  return text.str();
}

namespace {

// Line and column of the character at `index` (0-based).
std::string LineColumn(std::string_view text, std::size_t index) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < index && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Where the nesting first goes beyond `maxDepth`: the reader stopped there, so the text before it
// is valid JSON and a count of brackets outside strings finds the place.
std::size_t DeepestOpening(std::string_view text, std::size_t maxDepth) {
  std::size_t depth = 0;
  bool inString = false, escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // The character after a backslash is skipped whatever it is, so an escaped quote does not
      // end the string and brackets behind it are not counted.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 2, "[[[" stops at index 2, the third bracket.
      if (++depth > maxDepth) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return text.size();
}

// Builds the value as the library's own reader does, but appends each object member in constant
// time (duplicates are settled once, when the object closes) and refuses nesting beyond the limit.
// Callbacks return false to stop the reader; no exceptions, which the web build has switched off.
class Builder final : public nlohmann::json_sax<Json> {
 public:
  explicit Builder(std::size_t maxDepth) : _maxDepth(maxDepth) {}

  Json root;
  bool tooDeep = false;
  bool syntaxError = false;
  std::size_t errorPosition = 0;

  // Add never returns null, so a plain value does not stop the reader; that is left to Open and
  // parse_error.
  bool null() override { return Add(nullptr) != nullptr; }
  bool boolean(bool value) override { return Add(value) != nullptr; }
  bool number_integer(number_integer_t value) override { return Add(value) != nullptr; }
  bool number_unsigned(number_unsigned_t value) override { return Add(value) != nullptr; }
  bool number_float(number_float_t value, const string_t&) override { return Add(value) != nullptr; }
  bool string(string_t& value) override { return Add(std::move(value)) != nullptr; }
  bool binary(binary_t& value) override { return Add(Json::binary(std::move(value))) != nullptr; }
  bool start_object(std::size_t) override { return Open(Json::value_t::object); }
  // Kept until the member's value arrives. A container takes the name when it is opened, before a
  // key inside it can overwrite `_key`.
  bool key(string_t& value) override {
    _key = std::move(value);
    return true;
  }
  bool end_object() override {
    // Settling moves members about, which would break pointers to them. By now the containers
    // inside this object have closed and left `_open`, so none is left to break.
    SettleDuplicates(_open.back()->get_ref<Json::object_t&>());
    _open.pop_back();
    return true;
  }
  bool start_array(std::size_t) override { return Open(Json::value_t::array); }
  bool end_array() override {
    _open.pop_back();
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
    syntaxError = true;
    errorPosition = position;
    return false;
  }

 private:
  // Puts a value into the innermost open container, or makes it the root, and returns its address
  // for Open to push. That address stays valid while it is on the stack, because the parent gets
  // no further element until the child has closed.
  template <typename Value>
  Json* Add(Value&& value) {
    if (_open.empty()) {
      root = Json(std::forward<Value>(value));
      return &root;
    }
    Json& parent = *_open.back();
    if (parent.is_array()) {
      auto& array = parent.get_ref<Json::array_t&>();
      array.emplace_back(std::forward<Value>(value));
      return &array.back();
    }
    // The ordered map is a vector underneath: append without its member-by-member search.
    auto& object = parent.get_ref<Json::object_t&>();
    object.Json::object_t::Container::emplace_back(std::move(_key), Json(std::forward<Value>(value)));
    return &object.back().second;
  }

  bool Open(Json::value_t kind) {
    // Counts the containers already open: with a limit of 256 the 257th opening is refused before
    // it is added, the same bracket that DeepestOpening finds.
    if (_open.size() >= _maxDepth) {
      tooDeep = true;
      return false;
    }
    // A Json made from its kind alone is an empty array or object, ready to be filled.
    _open.push_back(Add(kind));
    return true;
  }

  // A member named twice keeps its first place and takes its last value.
  static void SettleDuplicates(Json::object_t& object) {
    // The map hides the vector's own indexing behind its lookup by name.
    auto& members = static_cast<Json::object_t::Container&>(object);
    // Sorts indices instead of members, so the original order survives. For a:1, b:2, a:3 the
    // order is 0, 2, 1; the run of "a" covers 0 and 2, so member 0 takes the value 3, member 2 is
    // dropped, and a:3, b:2 remains.
    const std::size_t count = members.size();
    if (count < 2) return;
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&members](std::size_t a, std::size_t b) {
      int compared = members[a].first.compare(members[b].first);
      // Equal names sort by index, so a run begins with the first place and ends with the last
      // value.
      return compared != 0 ? compared < 0 : a < b;
    });
    // Stays empty until a duplicate turns up, so an object without one is not rebuilt.
    std::vector<bool> dropped;
    for (std::size_t i = 0; i + 1 < count;) {
      std::size_t last = i;
      while (last + 1 < count && members[order[last + 1]].first == members[order[i]].first) ++last;
      if (last != i) {
        if (dropped.empty()) dropped.assign(count, false);
        members[order[i]].second = std::move(members[order[last]].second);
        for (std::size_t later = i + 1; later <= last; ++later) dropped[order[later]] = true;
      }
      i = last + 1;
    }
    if (dropped.empty()) return;
    // The names in the pairs are const and cannot be shifted within the vector, so the remaining
    // members go into a new one: names copied, values moved.
    Json::object_t settled;
    for (std::size_t i = 0; i < count; ++i)
      if (!dropped[i]) settled.Json::object_t::Container::emplace_back(members[i].first, std::move(members[i].second));
    object = std::move(settled);
  }

  std::size_t _maxDepth;
  // Containers entered and not yet closed, outermost first. They point into `root`.
  std::vector<Json*> _open;
  std::string _key;
};

}  // namespace

std::optional<Json> ParseJson(const std::string& file, std::string_view text, std::string& error,
                              const JsonLimits& limits) {
  if (text.size() > limits.maxBytes) {
    error = file + ": " + std::to_string(text.size()) + " bytes, more than the " + std::to_string(limits.maxBytes) +
            " such a file may hold";
    return std::nullopt;
  }
  Builder builder(limits.maxDepth);
  // A member of a local object is not moved by a plain return; without std::move the whole tree
  // would be copied.
  if (Json::sax_parse(text.data(), text.data() + text.size(), &builder)) return std::move(builder.root);
  if (builder.tooDeep) {
    error = file + ": " + LineColumn(text, DeepestOpening(text, limits.maxDepth)) + ": nested deeper than " +
            std::to_string(limits.maxDepth) + " arrays and objects";
  } else {
    // The reader counts the offending character as read.
    std::size_t at = builder.errorPosition > 0 ? builder.errorPosition - 1 : 0;
    error = file + ": " + LineColumn(text, at) + ": not valid JSON";
  }
  return std::nullopt;
}

std::string ContentError(const std::string& file, const std::string& pointer, const std::string& what) {
  // An empty pointer means the whole document and is shown as "/".
  return file + ": " + (pointer.empty() ? std::string("/") : pointer) + ": " + what;
}

std::string JsonPath(const std::string& parent, const std::string& key) {
  // Escapes in one pass, so the "~" of an escape is not escaped again: "a/b~c" below "/objects"
  // becomes "/objects/a~1b~0c".
  std::string escaped;
  for (char c : key) {
    if (c == '~')
      escaped += "~0";
    else if (c == '/')
      escaped += "~1";
    else
      escaped += c;
  }
  return parent + "/" + escaped;
}

std::string JsonPath(const std::string& parent, std::size_t index) { return parent + "/" + std::to_string(index); }

std::string AssetPathFault(const std::string& path) {
  if (path.empty()) return "expected a file name below the assets folder, found an empty name";
  if (path.front() == '/' || path.front() == '\\') return "\"" + path + "\" is not below the assets folder";
  std::size_t start = 0;
  // Compares whole segments, so "a/../b" is refused while "a..b" passes. After a trailing slash
  // `start` equals the size, which compare accepts as an empty segment; the next step goes beyond
  // the size and ends the loop.
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0) return "\"" + path + "\" leaves the assets folder";
    start = end + 1;
  }
  if (path.back() == '/') return "\"" + path + "\" names a folder, not a file";
  return {};
}

const char* JsonKind(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "something else";
  }
}

}  // namespace Platform
