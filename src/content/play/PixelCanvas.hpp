#pragma once
#include <climits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Color.hpp"
#include "platform/render/Sprite.hpp"

// Pixel art drawn from rows of characters: each character names a colour of a
// palette, '.' is clear.
namespace content::play::pixel {

using Paleta = std::map<char, engine::Color32>;
using Filas = std::vector<std::string_view>;

std::shared_ptr<engine::Sprite> Lienzo(std::string nombre, int ancho, int alto, float pixelesPorUnidad,
                                       glm::vec2 pivote = {0.5f, 0.5f});

// Paints `filas` with its top left at (dx, dy) of the canvas (row 0 at the top).
// Rows of the canvas from `filaLimite` down are left alone: what is under water.
void Pintar(engine::Sprite& lienzo, const Filas& filas, const Paleta& paleta, int dx = 0, int dy = 0,
            int filaLimite = INT_MAX);

// A small 3 x 5 font: digits, '+' and '-'. One pixel between characters.
std::shared_ptr<engine::Sprite> Texto(std::string_view texto, engine::Color32 color, engine::Color32 borde,
                                      float pixelesPorUnidad);

}  // namespace content::play::pixel
