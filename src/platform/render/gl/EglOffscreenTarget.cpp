/*
 * Sets up an OpenGL ES context without a window and gives it two framebuffers: a multisampled one
 * to draw into and a single-sample one to read from. Create runs the EGL steps in order, makes the
 * context current and then builds the framebuffers. Present only marks the frame as unresolved,
 * and PrepareRead turns the samples into readable pixels, with a shader where one could be linked
 * and with a blit otherwise. The destructor needs the context current again to delete the GL
 * objects before the context goes.
 */
#include "platform/render/gl/EglOffscreenTarget.h"

#include "platform/render/gl/DriverAllocationScope.h"
#include "platform/render/gl/GlProgram.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl31.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/base/Log.h"

namespace Platform {

namespace {

// The multisample resolve as a shader of our own, the same sum in the same order as the driver's
// own resolve (one sample after another, then a quarter): a software driver keeps its own resolve
// out of its shader cache and compiles it again in every process, while this one is cached.
const char* kResolveVertex = R"(#version 310 es
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// Fetches by gl_FragCoord without scaling, so the viewport must start at 0, 0 and match the
// frame's size. With uSamples at 4 the sum is multiplied by 0.25.
const char* kResolveFragment = R"(#version 310 es
precision highp float;
precision highp sampler2DMS;
uniform sampler2DMS uFrame;
uniform int uSamples;
out vec4 fragColor;
void main() {
  ivec2 texel = ivec2(gl_FragCoord.xy);
  vec4 sum = texelFetch(uFrame, texel, 0);
  for (int i = 1; i < uSamples; ++i) sum += texelFetch(uFrame, texel, i);
  fragColor = sum * (1.0 / float(uSamples));
}
)";

// eglGetError reports the latest EGL call and resets the code, so call this straight after the
// failure, before any other EGL call.
std::string EglError(const char* what) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
  return std::string(what) + " failed (EGL error " + code + ")";
}

// Matches whole names in a space-separated list: looking for "EGL_KHR_image" in
// "EGL_KHR_image_base EGL_KHR_image" rejects the first hit, because '_' follows it, and accepts
// the second. A null list counts as having no extensions.
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  std::size_t length = std::strlen(name);
  for (const char* at = list; (at = std::strstr(at, name)) != nullptr; at += length)
    if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
  return false;
}

}  // namespace

// Each handle goes into the target as soon as it exists, so an early return lets the destructor
// release just what was made so far.
std::unique_ptr<EglOffscreenTarget> EglOffscreenTarget::Create(int width, int height, std::string& error) {
  // Lives until Create returns, so it also covers the shader compilation inside
  // CreateFramebuffers.
  DriverAllocationScope driver;
  std::unique_ptr<EglOffscreenTarget> target(new EglOffscreenTarget());
  target->_width = width;
  target->_height = height;

  EGLDisplay display = EGL_NO_DISPLAY;
  bool surfaceless = false;
  // Client extensions are asked for before any display exists. EGL returns null here where it does
  // not support that query, and the default display is then used.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
      display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
      surfaceless = display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr);
      // Forgetting a display that failed to initialise sends control into the default display
      // branch below.
      if (!surfaceless) display = EGL_NO_DISPLAY;
    }
  }
  if (display == EGL_NO_DISPLAY) {
    display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
      error = EglError("no EGL display (neither surfaceless nor default): eglInitialize");
      return nullptr;
    }
  }
  target->_display = display;
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    error = EglError("eglBindAPI(OpenGL ES)");
    return nullptr;
  }
  // The pbuffer bit is needed for the 1 x 1 surface made further down. No depth or samples are
  // requested, since those belong to the framebuffers created later.
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                     EGL_RED_SIZE,        8,                   EGL_GREEN_SIZE,   8,
                                     EGL_BLUE_SIZE,       8,                   EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // The call can succeed and still match nothing, so the count is checked as well.
  if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) {
    error = EglError("no EGL configuration for OpenGL ES 3: eglChooseConfig");
    return nullptr;
  }
  // Asks for 3.0 as the minimum. A driver may return a later compatible version, which
  // CreateFramebuffers looks for.
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) {
    error = EglError("eglCreateContext(OpenGL ES 3.0)");
    return nullptr;
  }
  target->_context = context;
  const char* displayExtensions = eglQueryString(display, EGL_EXTENSIONS);
  // A context can be current without a surface only if the display has this extension. The default
  // display takes the pbuffer in either case.
  if (!surfaceless || !HasExtension(displayExtensions, "EGL_KHR_surfaceless_context")) {
    // Drawing goes to our own framebuffer; the pbuffer only makes the context current.
    const EGLint surfaceAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE) {
      error = EglError("eglCreatePbufferSurface");
      return nullptr;
    }
    target->_surface = surface;
  }
  // The GL calls in CreateFramebuffers act on the current context, so this has to come first.
  if (!target->MakeCurrent()) {
    error = EglError("eglMakeCurrent");
    return nullptr;
  }
  if (!target->CreateFramebuffers(error)) return nullptr;
  return target;
}

EglOffscreenTarget::~EglOffscreenTarget() {
  if (_display) {
    // GL names can be deleted only with their context current; if that fails, they are left to go
    // with the context.
    if (_context && MakeCurrent()) DeleteFramebuffers();
    // EGL postpones destroying a context or surface that is still current, so both are released
    // from the thread first.
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (_surface) eglDestroySurface(_display, _surface);
    if (_context) eglDestroyContext(_display, _context);
    // The display stays initialised: EGL displays are shared by the whole process, and Mesa
    // unloads its driver on eglTerminate, which would hide the driver's own allocations from the
    // leak checker's suppressions.
  }
}

bool EglOffscreenTarget::MakeCurrent() {
  EGLSurface surface = _surface ? static_cast<EGLSurface>(_surface) : EGL_NO_SURFACE;
  return eglMakeCurrent(_display, surface, surface, _context) == EGL_TRUE;
}

// Chooses the resolve path for the life of the target: a non-zero _resolveProgram means texture
// and shader, zero means renderbuffer and blit. On failure the names already generated stay in the
// fields for the destructor to delete.
bool EglOffscreenTarget::CreateFramebuffers(std::string& error) {
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Four samples at most: a limit of 8 gives 4, a limit of 2 gives 2.
  _samples = std::min(4, static_cast<int>(maxSamples));

  // OpenGL ES 3.1 reads multisample textures: the frame is drawn into one and resolved by our own
  // shader; before it, into a renderbuffer resolved by the driver's blit.
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  if (_samples > 1 && (major > 3 || (major == 3 && minor >= 1))) {
    std::string resolveError;
    _resolveProgram = LinkGlProgram(kResolveVertex, kResolveFragment, resolveError);
    // The driver's blit still resolves the frame, only slower to start.
    if (!_resolveProgram) {
      std::string message = "offscreen target: own multisample resolve unavailable, ";
      Log::Warning(message.append(resolveError));
    }
  }
  if (_resolveProgram) {
    glGenTextures(1, &_colorTexture);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, _colorTexture);
    // Fixed sample locations (GL_TRUE) are required because this texture shares a framebuffer with
    // the depth renderbuffer.
    glTexStorage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, _samples, GL_RGBA8, _width, _height, GL_TRUE);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    // Holds no attributes, as the vertex shader works out its corners from gl_VertexID alone.
    glGenVertexArrays(1, &_resolveVao);
    glUseProgram(_resolveProgram);
    // Uniform values stay with the program, so setting them once here serves every later resolve.
    glUniform1i(glGetUniformLocation(_resolveProgram, "uFrame"), 0);
    glUniform1i(glGetUniformLocation(_resolveProgram, "uSamples"), _samples);
    glUseProgram(0);
  } else {
    glGenRenderbuffers(1, &_colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, _colorBuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA8, _width, _height);
  }
  glGenRenderbuffers(1, &_depthBuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
  // Depth must have the same sample count as colour, or the framebuffer is incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH_COMPONENT24, _width, _height);
  glGenFramebuffers(1, &_drawFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, _drawFramebuffer);
  if (_resolveProgram)
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, _colorTexture, 0);
  else
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colorBuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthBuffer);
  // The check applies to the bound framebuffer, so it is taken before the resolve framebuffer
  // replaces this one.
  GLenum drawStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);

  glGenRenderbuffers(1, &_resolveColor);
  glBindRenderbuffer(GL_RENDERBUFFER, _resolveColor);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _width, _height);
  glGenFramebuffers(1, &_resolveFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, _resolveFramebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _resolveColor);
  GLenum resolveStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, _drawFramebuffer);
  if (drawStatus != GL_FRAMEBUFFER_COMPLETE || resolveStatus != GL_FRAMEBUFFER_COMPLETE) {
    error = "the offscreen framebuffer of " + std::to_string(_width) + " x " + std::to_string(_height) +
            " pixels is incomplete";
    return false;
  }
  return true;
}

// Needs the context current. GL ignores the name 0, so the objects of the path not taken need no
// test, and clearing the fields makes a second call harmless.
void EglOffscreenTarget::DeleteFramebuffers() {
  glDeleteFramebuffers(1, &_drawFramebuffer);
  glDeleteFramebuffers(1, &_resolveFramebuffer);
  glDeleteRenderbuffers(1, &_colorBuffer);
  glDeleteRenderbuffers(1, &_depthBuffer);
  glDeleteRenderbuffers(1, &_resolveColor);
  glDeleteTextures(1, &_colorTexture);
  glDeleteVertexArrays(1, &_resolveVao);
  glDeleteProgram(_resolveProgram);
  _drawFramebuffer = _resolveFramebuffer = _colorBuffer = _depthBuffer = _resolveColor = 0;
  _colorTexture = _resolveVao = _resolveProgram = 0;
}

// Resolves at most once after a Present, however many frames were presented in between, and leaves
// the draw framebuffer bound.
void EglOffscreenTarget::PrepareRead() {
  if (!_unresolved) return;
  _unresolved = false;
  if (_resolveProgram) {
    // The renderer sets every state it draws with, so these need no restoring.
    glBindFramebuffer(GL_FRAMEBUFFER, _resolveFramebuffer);
    // The full viewport lines gl_FragCoord up with the frame's texels. Blending left on would mix
    // in the previous resolve, and a leftover scissor or culling could drop part of the picture.
    glViewport(0, 0, _width, _height);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(_resolveProgram);
    // Unit 0 is the one uFrame was set to read.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, _colorTexture);
    glBindVertexArray(_resolveVao);
    // Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), so a single triangle covers the
    // whole viewport.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, _drawFramebuffer);
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _drawFramebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFramebuffer);
  // A multisample blit needs equal source and destination rectangles, and both colour buffers are
  // RGBA8 as it also requires.
  glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, _drawFramebuffer);
}

}  // namespace Platform
