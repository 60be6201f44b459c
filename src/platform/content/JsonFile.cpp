#include "platform/content/JsonFile.h"

#include <fstream>
#include <sstream>

namespace Platform {

std::optional<std::string> ReadTextFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be opened";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  return text.str();
}

std::optional<Json> ParseJson(const std::string& file, const std::string& text, std::string& error) {
  Json parsed = Json::parse(text, nullptr, false);
  if (!parsed.is_discarded()) return parsed;
  // A second, SAX-only pass finds where the text stops being JSON, without exceptions (the web
  // build has them switched off).
  struct Locator : nlohmann::json_sax<Json> {
    std::size_t offset = 0;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
      offset = position;
      return false;
    }
  } locator;
  Json::sax_parse(text, &locator);
  std::size_t offset = locator.offset;
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i + 1 < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  error = file + ": line " + std::to_string(line) + ", column " + std::to_string(column) + ": not valid JSON";
  return std::nullopt;
}

std::string ContentError(const std::string& file, const std::string& pointer, const std::string& what) {
  return file + ": " + (pointer.empty() ? std::string("/") : pointer) + ": " + what;
}

std::string JsonPath(const std::string& parent, const std::string& key) {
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
