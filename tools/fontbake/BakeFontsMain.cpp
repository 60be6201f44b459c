// Bakes a font's glyph atlases, every size the UI draws text from, into one file that the game
// reads at start instead of rasterising the glyphs (see Font::SetBakedFolder). The build runs it
// for the UI's font; the same font bytes always give the same file. Exit status 0 when the file
// was written, 1 when the font could not be read or baked, 2 on a bad option.
//   quiet-contract-bake-fonts --font FILE.ttf --out FILE.ttf.atlases
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/ui/Font.h"

int main(int argc, char** argv) {
  std::string font = Platform::Font::kDefaultPath, out;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if ((option == "--font" || option == "--out") && i + 1 < argc) {
      (option == "--font" ? font : out) = argv[++i];
    } else {
      std::fprintf(stderr, "usage: quiet-contract-bake-fonts [--font FILE.ttf] --out FILE\n");
      return 2;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "quiet-contract-bake-fonts: --out FILE is needed\n");
    return 2;
  }
  std::string error;
  auto loaded = Platform::Font::Load(font, error);
  if (!loaded || !loaded->WriteBakedAtlases(out, error)) {
    std::fprintf(stderr, "quiet-contract-bake-fonts: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
