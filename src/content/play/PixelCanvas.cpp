/*
 * Draws small pictures by stamping rows of characters onto a sprite through a palette. Texto
 * builds on the same stamping: it sizes a canvas for the string, stamps each character's glyph in
 * the outline colour at shifted places, then stamps the glyphs once more in the ink colour.
 * Stamping overwrites pixels, so the later colour wins.
 */
#include "content/play/PixelCanvas.hpp"

#include <array>

#include "content/art/PixelTools.hpp"

namespace content::play::pixel {

std::shared_ptr<engine::Sprite> Lienzo(std::string nombre, int ancho, int alto, float pixelesPorUnidad,
                                       glm::vec2 pivote) {
    auto s = art::Blank(std::move(nombre), ancho, alto, pixelesPorUnidad);
    s->pivot = pivote;
    return s;
}

void Pintar(engine::Sprite& lienzo, const Filas& filas, const Paleta& paleta, int dx, int dy, int filaLimite) {
    for (int fy = 0; fy < static_cast<int>(filas.size()); ++fy) {
        const int y = fy + dy;
        // Rows off the canvas are dropped here and columns below, so a stamp may hang over any
        // edge, even with a negative dx or dy.
        if (y < 0 || y >= lienzo.height || y >= filaLimite) continue;
        const std::string_view fila = filas[static_cast<std::size_t>(fy)];
        for (int fx = 0; fx < static_cast<int>(fila.size()); ++fx) {
            const int x = fx + dx;
            if (x < 0 || x >= lienzo.width) continue;
            auto it = paleta.find(fila[static_cast<std::size_t>(fx)]);
            // A character with no palette entry leaves the pixel as it was, which is how '.' lets
            // earlier drawing show through.
            if (it == paleta.end()) continue;
            lienzo.pixels[static_cast<std::size_t>(y * lienzo.width + x)] = it->second;
        }
    }
}

namespace {

struct Glifo {
    char c;
    std::array<std::string_view, 5> filas;
};

constexpr std::array<Glifo, 12> kFuente{{
    {'0', {"###", "#.#", "#.#", "#.#", "###"}},
    {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"###", "..#", "###", "#..", "###"}},
    {'3', {"###", "..#", ".##", "..#", "###"}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}},
    {'5', {"###", "#..", "###", "..#", "###"}},
    {'6', {"###", "#..", "###", "#.#", "###"}},
    {'7', {"###", "..#", "..#", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}},
    {'9', {"###", "#.#", "###", "..#", "###"}},
    {'+', {"...", ".#.", "###", ".#.", "..."}},
    {'-', {"...", "...", "###", "...", "..."}},
}};

const Glifo* Buscar(char c) {
    for (const Glifo& g : kFuente)
        if (g.c == c) return &g;
    return nullptr;
}

}  // namespace

std::shared_ptr<engine::Sprite> Texto(std::string_view texto, engine::Color32 color, engine::Color32 borde,
                                      float pixelesPorUnidad) {
    // A one-pixel outline all round keeps the number readable over sand and sea.
    const int n = static_cast<int>(texto.size());
    // Each glyph takes 3 columns plus 1 of spacing, less the last spacing, plus the outline on
    // both sides: "+100" gives 4 * 4 - 1 + 2 = 17 by 7 pixels.
    const int ancho = n * 4 - 1 + 2, alto = 5 + 2;
    auto s = Lienzo(std::string("texto ") + std::string(texto), ancho, alto, pixelesPorUnidad);
    const Paleta tinta{{'#', color}}, contorno{{'#', borde}};
    for (int i = 0; i < n; ++i) {
        const Glifo* g = Buscar(texto[static_cast<std::size_t>(i)]);
        // A character the font lacks still uses up its four columns, as a gap.
        if (!g) continue;
        const Filas filas(g->filas.begin(), g->filas.end());
        for (int oy = -1; oy <= 1; ++oy)
            for (int ox = -1; ox <= 1; ++ox)
                if (ox != 0 || oy != 0) Pintar(*s, filas, contorno, 1 + i * 4 + ox, 1 + oy);
    }
    // The ink has to follow the outline, because the eight shifted copies also cover much of the
    // glyph's own shape.
    for (int i = 0; i < n; ++i) {
        const Glifo* g = Buscar(texto[static_cast<std::size_t>(i)]);
        if (!g) continue;
        Pintar(*s, Filas(g->filas.begin(), g->filas.end()), tinta, 1 + i * 4, 1);
    }
    return s;
}

}  // namespace content::play::pixel
