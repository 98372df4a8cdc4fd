/*
 * Always fails with a reason, leaving the PNG string untouched.
 */
#include "platform/render/PngEncoder.hpp"

namespace engine {

bool EncodePng(SDL_Surface*, std::string&, std::string& error) {
    error = "the browser build writes no PNG";
    return false;
}

}  // namespace engine
