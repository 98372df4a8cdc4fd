#include "content/services/CreditContent.hpp"

#include "content/MenuWidgets.hpp"
#include "content/RefTo.hpp"
#include "content/art/Palette.hpp"
#include "content/art/PixelMap.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/UI.hpp"
#include "services/BotonAnuncioCredito.hpp"
#include "services/CreditManager.hpp"

namespace content::services {

namespace {

namespace pal = content::palette;
using engine::Color;
using engine::Color32;

// Places on the title, around PLAY (bottom centre, 300 px up, 300 x 84): the
// message between the lights and PLAY, the light on PLAY's left, the button on
// its right and the hand beyond the button.
namespace creditos {
const Place kMensaje{{0.5f, 0.f}, {0.f, 382.f}, {820.f, 62.f}};
const TextLook kLetraMensaje{24, pal::kWhite};
const Place kLuz{{0.5f, 0.f}, {-212.f, 300.f}, {64.f, 64.f}};  // clear of the how-to-play card on the left
const Place kBoton{{0.5f, 0.f}, {330.f, 300.f}, {290.f, 84.f}};
const Color kColorBoton = pal::kBanana;
const TextLook kLetraBoton{22, pal::kInk};
constexpr const char* kRotuloBoton = "+1 CREDIT\nWATCH AN AD";
const Place kMano{{0.5f, 0.f}, {528.f, 300.f}, {80.f, 50.f}};
}  // namespace creditos

engine::SpriteRef Moneda(const char* nombre, Color32 cara, Color32 brillo, Color32 borde) {
    return PixelMap::Make(nombre,
                          {"....kkkk....", "..kkbbbbkk..", ".kbbwwccbbk.", ".kbwcccccbk.", "kbwccbbcccbk",
                           "kbccbccbccbk", "kbccbccbccbk", "kbcccbbcccbk", ".kbccccccbk.", ".kbbccccbbk.",
                           "..kkbbbbkk..", "....kkkk...."},
                          {{'k', pal::kInk}, {'b', borde}, {'c', cara}, {'w', brillo}});
}

engine::SpriteRef SinMoneda() {
    return PixelMap::Make("credito_no",
                          {"rr..kkkk....", "rrrkbbbbkk..", ".rrrccccbk..", ".krrrcccccbk", "kbcrrrccccbk",
                           "kbccrrrcccbk", "kbcccrrrccbk", "kbccccrrrcbk", ".kbccccrrrk.", "..kbcccbrrr.", "..kkbbbbkrrr",
                           "....kkkk..rr"},
                          {{'k', pal::kInk}, {'b', Color32{96, 90, 104, 255}}, {'c', Color32{130, 124, 140, 255}},
                           {'r', Color32{226, 44, 44, 255}}});
}

// A hand pointing left, at the button.
engine::SpriteRef Mano() {
    return PixelMap::Make("credito_mano",
                          {"......kkkkk.....", "..kkkksssssk....", ".kssssssssssk...", "kssssssssssssk..",
                           ".kkkkkkssssssskk", "......ksssssssk.", "......kksssssssk", ".......ksssssssk",
                           ".......kksssssk.", "........kkkkkk.."},
                          {{'k', pal::kInk}, {'s', Color32{255, 214, 170, 255}}});
}

}  // namespace

CreditManager& AddCredits(engine::Engine& e, engine::GameObject& canvas, engine::Button& jugar) {
    using namespace creditos;
    auto& creditos = e.CreateObject("CreditManager").AddComponent<CreditManager>();
    creditos.buttonPlay = RefTo(jugar);
    creditos.infoMonedas = RefTo(MakeText(e, canvas, "InfoMonedas", kMensaje, "", kLetraMensaje));

    engine::Image& si = MakeImage(e, canvas, "SiCredit", kLuz, Color(1, 1, 1, 1),
                                  Moneda("credito_si", pal::kBanana, pal::kBananaLight, pal::kBananaShade));
    engine::Image& no = MakeImage(e, canvas, "NoCredit", kLuz, Color(1, 1, 1, 1), SinMoneda());
    engine::Image& mano = MakeImage(e, canvas, "Mano", kMano, Color(1, 1, 1, 1), Mano());
    engine::Button& insertar = MakeButton(e, canvas, "BotonCredito", kBoton, kColorBoton, kRotuloBoton, kLetraBoton);
    // The title stays as it was during the free starts: all of it starts hidden.
    for (engine::GameObject* o : {&si.gameObject(), &no.gameObject(), &mano.gameObject(), &insertar.gameObject()})
        o->SetActive(false);
    creditos.siCredit = si.gameObject().ref();
    creditos.noCredit = no.gameObject().ref();
    creditos.mano = mano.gameObject().ref();
    creditos.buttonCredit = RefTo(insertar);

    // The advert behind the button lives on an object that is always on, so it
    // loads even while the button is hidden.
    auto& anuncio = e.CreateObject("AnuncioCredito").AddComponent<BotonAnuncioCredito>();
    anuncio._showAdButton = RefTo(insertar);
    creditos.anuncioCredito = RefTo(anuncio);

    jugar.onClick.AddPersistent(creditos, "RestarCredito");
    return creditos;
}

}  // namespace content::services
