#pragma once

#include <string>

namespace Platform {

// A shader program from vertex and fragment source, for the current GL context. Returns its id, or
// 0 with `error` saying which stage failed and the driver's log.
unsigned LinkGlProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace Platform
