#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/Content.hpp"
#include "flow/Ajustes.hpp"
#include "flow/GameManager.hpp"
#include "platform/GameObject.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Screen.hpp"
#include "platform/render/SurfaceBackend.hpp"
#include "platform/ui/UI.hpp"
#include "platform/ui/UILayout.hpp"
#include "presentation/MenuOpciones.hpp"
#include "presentation/MenuPausa.hpp"
#include "support/TestEngine.hpp"

namespace {

constexpr float kHolgura = 1.f;  // a pixel of rounding between the rasterised text and its rectangle

// A screen of the game as a player reaches it: its scene and what is opened on it.
struct Pantalla {
    const char* nombre;
    int escena;
    std::function<void(engine::Engine&)> abrir;
};

void Encender(engine::Engine& e, const char* nombre) {
    engine::GameObject* o = nullptr;
    for (auto& obj : e.scene().objects())
        if (obj->name == nombre) o = obj.get();
    ASSERT_TRUE(o) << nombre;
    o->SetActive(true);
}

template <class T>
T& Unico(engine::Engine& e) {
    for (auto& o : e.scene().objects())
        if (auto* c = o->GetComponent<T>()) return *c;
    throw std::runtime_error("not in the scene");
}

void FinDePartida(engine::Engine& e) {
    GameManager& gm = *GameManager::Instance();
    gm.RedibujarScore(98765);
    gm.RedibujarVidasSalvadas(42);
    for (int i = 0; i < 3; ++i) gm.RestarVida();
}

const std::vector<Pantalla> kPantallas{
    {"title", 0, [](engine::Engine&) {}},
    {"title options", 0, [](engine::Engine& e) { Unico<MenuOpciones>(e).Abrir(); }},
    {"title how-to-play card", 0, [](engine::Engine& e) { Unico<MenuOpciones>(e).AbrirComoJugar(); }},
    {"title online name window", 0, [](engine::Engine& e) { Encender(e, "VentanaNombre"); }},
    {"title online top ten", 0, [](engine::Engine& e) { Encender(e, "VentanaLeaderboard"); }},
    {"run with every banner", 1,
     [](engine::Engine& e) {
         for (int i = 0; i < 9; ++i) Encender(e, fmt::format("Aviso{}", i).c_str());
         Encender(e, "CausaVidaPerdida");
     }},
    {"pause", 1, [](engine::Engine& e) { Unico<MenuPausa>(e).Abrir(); }},
    {"pause options", 1,
     [](engine::Engine& e) {
         Unico<MenuPausa>(e).Abrir();
         Unico<MenuOpciones>(e).Abrir();
     }},
    {"game over", 1, FinDePartida},
    {"game over, name for the top ten", 1,
     [](engine::Engine& e) {
         FinDePartida(e);
         Encender(e, "PanelPonerNombre");
     }},
    {"game over, top ten", 1,
     [](engine::Engine& e) {
         FinDePartida(e);
         Encender(e, "PanelRankingLocal");
     }},
    {"game over, online top ten", 1,
     [](engine::Engine& e) {
         FinDePartida(e);
         Encender(e, "VentanaLeaderboard");
     }},
    {"effect viewer", 2, [](engine::Engine&) {}},
    {"wall-bounce prototype", 3, [](engine::Engine&) {}},
    {"character showcase", 4, [](engine::Engine&) {}},
};

// The element a text is written on: its own picture, or the nearest one above it.
const engine::UIElement* Fondo(const engine::UILayout& layout, const engine::GameObject& o) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (const auto* img = t->gameObject().GetComponent<engine::Image>(); img && img->enabled() && img->color.a > 0.f)
            for (const engine::UIElement& el : layout.elements())
                if (el.object == &t->gameObject()) return &el;
    return nullptr;
}

struct Salida {
    int ancho, alto;
};
void PrintTo(const Salida& s, std::ostream* os) { *os << s.ancho << "x" << s.alto; }

class TamanoUIVentana : public ::testing::TestWithParam<Salida> {};

// Every shown text drawn whole inside its rectangle and on the screen, every
// button on the screen; at the design's size nothing is fitted (it lays out as
// made), at a bigger one the HUD and menus are drawn bigger.
void Revisar(engine::Engine& e, engine::Renderer& r, int tamano, const std::string& donde) {
    engine::UILayout layout;
    layout.Build(e.scene());
    const engine::Rect pantalla{{0.f, 0.f}, {float(engine::kLogicalWidth), float(engine::kLogicalHeight)}};
    auto dentro = [](const engine::Rect& x, const engine::Rect& en) {
        return x.min.x >= en.min.x - kHolgura && x.min.y >= en.min.y - kHolgura && x.max.x <= en.max.x + kHolgura &&
               x.max.y <= en.max.y + kHolgura;
    };
    int textos = 0;
    for (const engine::UIElement& el : layout.elements()) {
        const engine::GameObject& o = *el.object;
        const std::string que = donde + ": " + o.name.str();
        if (o.GetComponent<engine::Button>()) EXPECT_TRUE(dentro(engine::UILayout::ScreenRect(el), pantalla)) << que;
        if (tamano == 100) EXPECT_EQ(el.scale, 1.f) << que << " was fitted at the design's size";
        const auto* t = o.GetComponent<engine::Text>();
        if (!t || !t->enabled() || t->text.empty() || t->color.a <= 0.f) continue;
        ++textos;
        const glm::vec2 dibujado = r.TextSize(*t);
        const glm::vec2 sitio = el.rect.size();
        EXPECT_LE(dibujado.x, sitio.x + kHolgura) << que << " \"" << t->text << "\" is wider than its place";
        // Where the text itself went on the screen (it may be narrower than its rectangle, and
        // a block of lines may stand over its rectangle's height, centred on it).
        const float x = t->align == engine::TextAlign::Left    ? el.rect.min.x
                        : t->align == engine::TextAlign::Right ? el.rect.max.x - dibujado.x
                                                               : el.rect.center().x - dibujado.x / 2;
        const float y = el.rect.center().y - dibujado.y / 2;
        engine::UIElement texto = el;
        texto.rect = {{x, y}, {x + dibujado.x, y + dibujado.y}};
        const engine::Rect visto = engine::UILayout::ScreenRect(texto);
        EXPECT_TRUE(dentro(visto, pantalla)) << que << " \"" << t->text << "\" leaves the screen";
        // It stays on the panel it is written on (the nearest element with a picture under it).
        if (const engine::UIElement* fondo = Fondo(layout, o))
            EXPECT_TRUE(dentro(visto, engine::UILayout::ScreenRect(*fondo)))
                << que << " \"" << t->text << "\" passes the edge of " << fondo->object->name.str();
    }
    EXPECT_GT(textos, 0) << donde;

    // The HUD's top row stays apart (the score, the clock, the lives, the pause
    // button), and still grows with the size.
    std::vector<const engine::UIElement*> fila;
    for (const char* nombre : {"PanelScore", "PanelContador", "PanelVida", "BotonPausa"})
        for (const engine::UIElement& el : layout.elements())
            if (el.object->name == nombre) fila.push_back(&el);
    if (fila.empty() || fila[0]->object->name != "PanelScore") return;  // the pause button goes at game over
    for (std::size_t i = 0; i < fila.size(); ++i) {
        const engine::Rect a = engine::UILayout::ScreenRect(*fila[i]);
        for (std::size_t j = i + 1; j < fila.size(); ++j) {
            const engine::Rect b = engine::UILayout::ScreenRect(*fila[j]);
            const bool separados = a.max.x <= b.min.x + kHolgura || b.max.x <= a.min.x + kHolgura ||
                                   a.max.y <= b.min.y + kHolgura || b.max.y <= a.min.y + kHolgura;
            EXPECT_TRUE(separados) << donde << ": " << fila[i]->object->name.str() << " overlaps "
                                   << fila[j]->object->name.str();
        }
    }
    if (tamano > 100) EXPECT_GT(fila[0]->scale, 1.f + (tamano - 110) / 100.f) << donde << ": the HUD did not grow";
}

}  // namespace

// The window's size changes how texts are rasterised (and so how they wrap and round).
TEST_P(TamanoUIVentana, EveryScreenFitsWithNoTextClippedAtEverySize) {
    const Salida salida = GetParam();
    for (int tamano : Ajustes::kTamanosUI)
        for (bool tactil : {false, true})
            for (const Pantalla& p : kPantallas) {
                const std::string donde = fmt::format("{} at {}% in a {}x{} window, {} layout", p.nombre, tamano,
                                                      salida.ancho, salida.alto, tactil ? "phone" : "keyboard");
                auto e = testing_support::MakeEngine();
                Ajustes& a = Ajustes::Registrar(*e);
                a.tamanoUI = tamano;
                auto& r = e->AddSubsystem<engine::Renderer>(
                    *e, std::make_unique<engine::SurfaceBackend>(salida.ancho, salida.alto));
                content::RegisterContent(*e, tactil);
                e->LoadSceneNow(p.escena);
                e->Frame(1.f / 60);
                p.abrir(*e);
                e->Frame(1.f / 60);
                r.DrawFrame();
                Revisar(*e, r, tamano, donde);
            }
}

INSTANTIATE_TEST_SUITE_P(Ventanas, TamanoUIVentana,
                         ::testing::Values(Salida{800, 600}, Salida{1280, 720}, Salida{1920, 1080}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.ancho, info.param.alto); });

// The option goes 100 -> 125 -> 150 -> 100, is kept, and lays the screen out again at once.
TEST(TamanoUI, TheOptionCyclesIsStoredAndAppliesAtOnce) {
    auto e = testing_support::MakeEngine();
    Ajustes& a = Ajustes::Registrar(*e);
    content::RegisterContent(*e, false);
    e->LoadSceneNow(0);
    e->Frame(1.f / 60);
    MenuOpciones& m = Unico<MenuOpciones>(*e);
    m.Abrir();
    engine::GameObject* canvas = e->Find("Canvas");
    ASSERT_TRUE(canvas);
    auto* scaler = canvas->GetComponent<engine::CanvasScaler>();
    ASSERT_TRUE(scaler);
    EXPECT_EQ(scaler->scaleFactor, 1.f);
    EXPECT_EQ(m.textoTamanoUI->text, "100%");
    for (int esperado : {125, 150, 100, 125}) {
        m.SiguienteTamanoUI();
        EXPECT_EQ(a.tamanoUI, esperado);
        EXPECT_EQ(m.textoTamanoUI->text, fmt::format("{}%", esperado));
        EXPECT_EQ(e->settings().GetInt("opciones.tamanoUI", 0), esperado);
        EXPECT_FLOAT_EQ(scaler->scaleFactor, esperado / 100.f);
    }
    // The backdrop stays the screen's size whatever the UI size.
    int fondos = 0;
    for (auto& o : e->scene().objects())
        if (o->name == "Canvas" && !o->GetComponent<engine::CanvasScaler>()) ++fondos;
    EXPECT_EQ(fondos, 1);
}
