/*
 * Builds the shared pieces of the service windows and wires what opens and closes them. Ventana
 * makes the hidden panel, BotonVentana and Campo fill it, and AlPulsar and AlVolver attach the
 * same kind of switch to a click or to the back key. AlVolver relies on the Menu that Ventana adds
 * and does nothing without one.
 */
#include "content/services/ServiceWindows.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"
#include "platform/ui/UI.hpp"

namespace content::services {

engine::GameObject& Ventana(engine::Engine& e, engine::GameObject& canvas, std::string nombre, Place sitio,
                            std::string titulo, int capa) {
    engine::Image& fondo = MakeImage(e, canvas, std::move(nombre), sitio, ventanas::kFondo);
    fondo.raycastTarget = true;
    // The layer raises drawing and keys together: layer 1 gets sorting order 111 and menu order
    // 51, against 110 and 50 for layer 0.
    fondo.gameObject().GetComponent<engine::RectTransform>()->sortingOrder = ventanas::kOrden + capa;
    KeepOnScreen(fondo.gameObject());
    fondo.gameObject().AddComponent<engine::Menu>().order = ventanas::kMenu + capa;
    // The title is 40 px narrower than the window: 640 px in one of 680.
    MakeText(e, fondo.gameObject(), "Titulo", {{0.5f, 1.f}, {0.f, -44.f}, {sitio.size.x - 40.f, 60.f}},
             std::move(titulo), {ventanas::kFuenteTitulo, ventanas::kTitulo});
    fondo.gameObject().SetActive(false);
    return fondo.gameObject();
}

engine::Button& BotonVentana(engine::Engine& e, engine::GameObject& padre, std::string nombre, Place sitio,
                             engine::Color color, std::string rotulo) {
    return MakeButton(e, padre, std::move(nombre), sitio, color, std::move(rotulo),
                      {ventanas::kFuenteBoton, ventanas::kTextoBoton});
}

engine::InputField& Campo(engine::Engine& e, engine::GameObject& padre, std::string nombre, Place sitio,
                          std::string indicacion) {
    engine::Image& fondo = MakeImage(e, padre, std::move(nombre), sitio, ventanas::kCampo);
    fondo.raycastTarget = true;
    auto& campo = fondo.gameObject().AddComponent<engine::InputField>();
    campo.placeholder = std::move(indicacion);
    campo.fontSize = ventanas::kFuenteCampo;
    return campo;
}

namespace {
// The references are looked up at each call, so an object that is gone or was not given is
// skipped. Switching off comes first: the same object given twice ends up on.
std::function<void()> Cambiar(engine::GameObject* apagar, engine::GameObject* encender) {
    engine::Ref<engine::GameObject> fuera = apagar ? apagar->ref() : nullptr;
    engine::Ref<engine::GameObject> dentro = encender ? encender->ref() : nullptr;
    return [fuera, dentro] {
        if (auto* o = fuera.get()) o->SetActive(false);
        if (auto* o = dentro.get()) o->SetActive(true);
    };
}
}  // namespace

void AlPulsar(engine::Button& boton, engine::GameObject* apagar, engine::GameObject* encender) {
    boton.onClick.AddListener(Cambiar(apagar, encender));
}

void EnfocarAlPulsar(engine::Button& boton, engine::InputField& campo) {
    // The field must already be held by a shared pointer, or shared_from_this throws.
    engine::Ref<engine::InputField> ref(std::static_pointer_cast<engine::InputField>(campo.shared_from_this()));
    boton.onClick.AddListener([ref] {
        if (auto* c = ref.get()) c->focused = true;
    });
}

void AlVolver(engine::GameObject& ventana, engine::GameObject* apagar, engine::GameObject* encender) {
    if (auto* menu = ventana.GetComponent<engine::Menu>()) {
        // The earlier action is kept and run first, so calls add up: the leaderboard table closes
        // itself and then the name window through two calls.
        auto antes = std::move(menu->onBack);
        auto ahora = Cambiar(apagar, encender);
        menu->onBack = [antes, ahora] {
            if (antes) antes();
            ahora();
        };
    }
}

}  // namespace content::services
