#pragma once
#include <string>

struct SDL_Surface;

namespace engine {

// A surface as PNG bytes. The desktop build encodes with SDL_image
// (PngEncoderNative.cpp); the browser build writes no PNG (PngEncoderWeb.cpp).
bool EncodePng(SDL_Surface* surface, std::string& png, std::string& error);

}  // namespace engine
