#include "content/play/BeachContent.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "content/art/Palette.hpp"
#include "content/art/PixelTools.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/navigation/NavMeshSurface.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace content::play {

namespace {

constexpr float kPixelesPorUnidad = 16.f;
constexpr int kOrdenFondo = -50;  // behind every character's lowest order

// Looks of the backdrop.
const engine::Color32 kArena = palette::kSand;
const engine::Color32 kArenaOscura = palette::kSandDark;
const engine::Color32 kArenaClara = palette::kSandLight;
const engine::Color32 kArenaMojada = palette::kWetSand;
const engine::Color32 kPaseo{150, 104, 64, 255};
const engine::Color32 kPaseoJunta{110, 74, 44, 255};
const engine::Color32 kMarCerca = palette::kSeaShallow;
const engine::Color32 kMarLejos = palette::kSeaDeep;
const engine::Color32 kOla = palette::kSeaCrest;
const engine::Color32 kEspuma = palette::kFoam;

std::shared_ptr<engine::Sprite> Lienzo(const char* nombre, const Rectangulo& r) {
    return art::Blank(nombre, static_cast<int>(std::lround((r.xMax - r.xMin) * kPixelesPorUnidad)),
                      static_cast<int>(std::lround((r.yMax - r.yMin) * kPixelesPorUnidad)), kPixelesPorUnidad);
}

// Sand with grains, a wet band at the water and a boardwalk at the top.
engine::SpriteRef DibujarArena(const Rectangulo& r) {
    auto s = Lienzo("arena", r);
    const int alto = s->height;
    const int paseo = 10;  // rows of boardwalk at the top
    const int mojada = 6;  // rows of wet sand at the bottom
    // The few mixed colours, mixed once each.
    const engine::Color32 granos[3] = {kArena, kArenaOscura, kArenaClara};
    engine::Color32 mojados[3], tablas[5];
    for (int i = 0; i < 3; ++i) mojados[i] = art::Mix(granos[i], kArenaMojada, 0.7f);
    for (int i = 0; i < 5; ++i) tablas[i] = art::Mix(kPaseo, kPaseoJunta, i / 10.f);
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < s->width; ++x) {
            const std::uint32_t n = art::Scatter(x, y);
            const int grano = n % 11 == 0 ? 1 : n % 13 == 0 ? 2 : 0;
            engine::Color32 c = y >= alto - mojada ? mojados[grano] : granos[grano];
            if (y < paseo) c = (x % 12 == 0 || y == paseo - 1) ? kPaseoJunta : tablas[n % 5];
            s->pixels[static_cast<std::size_t>(y * s->width + x)] = c;
        }
    return s;
}

// Water that deepens away from the shore, with short wave crests.
engine::SpriteRef DibujarMar(const Rectangulo& r) {
    auto s = Lienzo("mar", r);
    const int alto = s->height;
    // Foam where the water meets the sand: how many rows of it, column by column.
    std::vector<int> espuma(static_cast<std::size_t>(s->width));
    for (int x = 0; x < s->width; ++x)
        espuma[static_cast<std::size_t>(x)] = 2 + static_cast<int>(std::lround(1.5 + 1.5 * std::sin(x * 0.35)));
    for (int y = 0; y < alto; ++y) {
        const float profundidad = static_cast<float>(y) / static_cast<float>(alto - 1);
        const engine::Color32 agua = art::Mix(kMarCerca, kMarLejos, profundidad * 1.3f);
        const engine::Color32 cresta = art::Mix(agua, kOla, 0.6f - 0.4f * profundidad);
        for (int x = 0; x < s->width; ++x) {
            engine::Color32 c = agua;
            // Crests: short dashes on every sixth row, shifted row by row.
            if (y % 6 == 3 && ((x + y * 5) / 7) % 3 == 0 && art::Scatter(x / 7, y) % 4 != 0) c = cresta;
            if (y < espuma[static_cast<std::size_t>(x)]) c = kEspuma;
            s->pixels[static_cast<std::size_t>(y * s->width + x)] = c;
        }
    }
    return s;
}

void Fondo(engine::Engine& e, const char* nombre, const Rectangulo& r, engine::SpriteRef sprite) {
    engine::GameObject& o = e.CreateObject(nombre);
    o.transform().SetPosition({(r.xMin + r.xMax) / 2, (r.yMin + r.yMax) / 2, 0});
    auto& sp = o.AddComponent<engine::SpriteRenderer>();
    sp.sprite = std::move(sprite);
    sp.sortingOrder = kOrdenFondo;
}

std::vector<glm::vec2> Puntos(const Rectangulo& r) {
    return {{r.xMin, r.yMin}, {r.xMax, r.yMin}, {r.xMax, r.yMax}, {r.xMin, r.yMax}};
}

}  // namespace

void AddBeachAndSea(engine::Engine& engine) {
    // The sand reaches past the top of the view, the sea past the bottom.
    const Rectangulo arena{kPlaya.xMin, kPlaya.yMin, kPlaya.xMax, kPlaya.yMax + 1.4f};
    Fondo(engine, "Arena", arena, DibujarArena(arena));
    Fondo(engine, "Mar", kMar, DibujarMar(kMar));

    engine::GameObject& malla = engine.CreateObject("MallaNavegacion");
    auto& superficie = malla.AddComponent<engine::NavMeshSurface>();
    superficie.Add(Puntos(kPlaya), kAreaPlaya);
    superficie.Add(Puntos(kMar), kAreaMar);
    superficie.Add(Puntos(kPasilloIzquierdo), kAreaPasillo);
    superficie.Add(Puntos(kPasilloDerecho), kAreaPasillo);
}

}  // namespace content::play
