/*
 * Owns an SDL window with its OpenGL context and turns SDL's event queue into calls on a pointer
 * router. Create builds both or returns null, and the destructor releases whatever part was built.
 * Each PumpEvents call drains the queue, converts mouse and finger positions to drawable pixels
 * with a bottom-left origin, and then sends the held direction keys once. The id of the finger
 * that owns the pointer is kept between calls, so a drag can span many of them.
 */
#include "platform/app/SdlWindow.h"

#include <SDL.h>

#include "platform/app/PointerRouter.h"
#include "platform/app/SdlHaptics.h"
#include "platform/render/gl/DriverAllocationScope.h"

namespace Platform {

std::unique_ptr<SdlWindow> SdlWindow::Create(const std::string& title, int width, int height, std::string& error) {
  DriverAllocationScope driver;
  // The object exists before SDL starts, so every early return runs the destructor, which releases
  // only what the flag and pointers show was made.
  std::unique_ptr<SdlWindow> window(new SdlWindow());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  // Set only once the subsystems have started, so the destructor's quit pairs with a successful
  // init.
  window->_ownsVideo = true;
  // Touches come as finger events; the mouse events SDL would make from them are dropped below.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // SDL reads these attributes while it makes the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // Tries 4 samples per pixel first, then none. The sample count belongs to the pixel format
  // chosen with the window, so when the context fails the window is destroyed too and made anew.
  for (int samples : {4, 0}) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    window->_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window->_window) continue;
    window->_context = SDL_GL_CreateContext(window->_window);
    if (window->_context) break;
    SDL_DestroyWindow(window->_window);
    window->_window = nullptr;
  }
  if (!window->_window || !window->_context) {
    error = std::string("no window with an OpenGL ES 3.0 context: ") + SDL_GetError();
    return nullptr;
  }
  // Acts on the current context, which SDL_GL_CreateContext has just made this one.
  SDL_GL_SetSwapInterval(1);
  return window;
}

SdlWindow::~SdlWindow() {
  // The context goes before its window, and both go before the video subsystem they depend on.
  if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
  if (_window) SDL_DestroyWindow(_window);
  if (_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlWindow::MakeCurrent() { return SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context)) == 0; }

void SdlWindow::DrawableSize(int& width, int& height) { SDL_GL_GetDrawableSize(_window, &width, &height); }

void SdlWindow::Present() { SDL_GL_SwapWindow(_window); }

bool SdlWindow::visible() const {
  return (SDL_GetWindowFlags(_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

// With a null event SDL leaves what arrived in the queue, so the next PumpEvents still sees it.
// The wait ends after 100 ms at the latest.
void SdlWindow::WaitForEvents() { SDL_WaitEventTimeout(nullptr, 100); }

const char* SdlWindow::videoDriver() const { return SDL_GetCurrentVideoDriver(); }

// Scales each axis by drawable size over window size, then flips y. With an 800 x 600 window and a
// 1600 x 1200 drawable, (100, 50) becomes (200, 1100).
void SdlWindow::ToPixels(float x, float y, float& px, float& py) const {
  // Mouse positions are in window points; the screen is the drawable's pixels, origin bottom-left.
  int windowWidth = 1, windowHeight = 1, drawWidth = 1, drawHeight = 1;
  SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
  SDL_GL_GetDrawableSize(_window, &drawWidth, &drawHeight);
  float scaleX = static_cast<float>(drawWidth) / static_cast<float>(windowWidth > 0 ? windowWidth : 1);
  float scaleY = static_cast<float>(drawHeight) / static_cast<float>(windowHeight > 0 ? windowHeight : 1);
  px = x * scaleX;
  py = static_cast<float>(drawHeight) - y * scaleY;
}

void SdlWindow::PumpEvents(PointerRouter* router, SdlHaptics* haptics) {
  SDL_Event event;
  int drawWidth = 1, drawHeight = 1;
  SDL_GL_GetDrawableSize(_window, &drawWidth, &drawHeight);
  // The queue is drained even without a router, so quitting and device changes are still handled
  // while a script drives the pointer.
  while (SDL_PollEvent(&event)) {
    float x = 0, y = 0;
    switch (event.type) {
      case SDL_QUIT:
        _quit = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // SDL_TOUCH_MOUSEID marks mouse events made from touches; passing them on would report one
        // touch twice.
        if (!router || event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y), x, y);
        if (event.type == SDL_MOUSEBUTTONDOWN)
          router->Press({x, y});
        else
          router->Release({x, y});
        break;
      case SDL_MOUSEMOTION:
        if (!router || event.motion.which == SDL_TOUCH_MOUSEID) break;
        ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), x, y);
        router->Move({x, y});
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (!router) break;
        // Touch positions are fractions of the window, top-left origin.
        x = event.tfinger.x * static_cast<float>(drawWidth);
        // A touch a quarter of the way down a drawable 1200 pixels high gives (1 - 0.25) * 1200 =
        // 900.
        y = (1.0f - event.tfinger.y) * static_cast<float>(drawHeight);
        long long finger = static_cast<long long>(event.tfinger.fingerId);
        if (event.type == SDL_FINGERDOWN) {
          if (_finger != -1) break;  // a second finger does not steal the pointer
          _finger = finger;
          router->Press({x, y});
        } else if (finger == _finger) {
          if (event.type == SDL_FINGERMOTION) {
            router->Move({x, y});
          } else {
            // Frees the pointer for the next finger that touches down. A finger that was already
            // down stays ignored until it lifts and touches again.
            _finger = -1;
            router->Release({x, y});
          }
        }
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
      case SDL_JOYDEVICEADDED:
      case SDL_JOYDEVICEREMOVED:
        if (haptics) haptics->Refresh();
        break;
      default:
        break;
    }
  }
  if (router) {
    // Without input focus every direction reads as not held, so a key cannot stay stuck after the
    // player switches windows.
    bool focused = (SDL_GetWindowFlags(_window) & SDL_WINDOW_INPUT_FOCUS) != 0;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    auto held = [&](SDL_Scancode a, SDL_Scancode b) { return focused && (keys[a] || keys[b]); };
    // Sent after the loop because polling is what updates SDL's keyboard array, and sent on every
    // call, changed or not.
    router->SetKeys(held(SDL_SCANCODE_LEFT, SDL_SCANCODE_A), held(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D),
                    held(SDL_SCANCODE_UP, SDL_SCANCODE_W), held(SDL_SCANCODE_DOWN, SDL_SCANCODE_S), drawWidth,
                    drawHeight);
  }
}

}  // namespace Platform
