/*
 * Draws a number on creation and turns it into a pickup on start, by way of a table whose
 * conditions read the clock, the shield, the helicopter and the lives at that moment. Each frame
 * it then moves the bag towards the beach area and makes its body static once inside.
 */
#include "allies/item.hpp"

#include "flow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "player/Jugador.hpp"
#include "spawning/ArrojarObjetos.hpp"

namespace {

enum Ranura { kSalud = 0, kTiempo = 1, kEscudo = 2, kRancius = 3, kVida = 4, kNinguna = -1 };

constexpr float kTiempoBastante = 160.f;  // with this much on the clock, time is no help
constexpr int kVidasParaVida = 2;         // at most this many lives, a life helps

// Like the other three conditions, it answers no when the object it asks is absent, so the row's
// `no` choice is used.
bool TiempoAyuda() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->tiempoQueQueda < kTiempoBastante;
}
bool EscudoAyuda() {
    Jugador* j = Jugador::Instance();
    return j && j->puedeActivarEscudo;
}
bool HelicopteroAyuda() {
    ArrojarObjetos* a = ArrojarObjetos::Instance();
    return a && a->puedeLanzarHelicoptero;
}
bool VidaAyuda() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->vida <= kVidasParaVida;
}

// The bag's table: the draws up to `hasta`; when `ayuda` holds (or there is no
// condition), show/hide `si`, otherwise `no`. Only the slots named switch.
struct Fila {
    int hasta;
    bool (*ayuda)();
    item::Eleccion si, no;
};
// Rows must stay in ascending `hasta`, as the first match wins: a draw of 35 falls in the second
// row, showing time with 100 s left but health with 170 s.
constexpr Fila kTabla[] = {
    {29, nullptr, {kSalud, kNinguna}, {kSalud, kNinguna}},
    {49, TiempoAyuda, {kTiempo, kSalud}, {kSalud, kTiempo}},
    {69, EscudoAyuda, {kEscudo, kSalud}, {kSalud, kEscudo}},
    {89, HelicopteroAyuda, {kRancius, kSalud}, {kSalud, kRancius}},
    {99, VidaAyuda, {kVida, kTiempo}, {kTiempo, kVida}},
};

// Lands exactly on the target when it is within one step, so the bag never overshoots and the
// inclusive area test can succeed.
glm::vec3 MoverHacia(glm::vec3 desde, glm::vec3 hacia, float paso) {
    const glm::vec3 d = hacia - desde;
    const float largo = glm::length(d);
    if (largo <= paso || largo == 0.f) return hacia;
    return desde + d / largo * paso;
}

}  // namespace

item::Eleccion item::Elegir(int p) {
    for (const Fila& f : kTabla)
        if (p <= f.hasta) return !f.ayuda || f.ayuda() ? f.si : f.no;
    // Reached by a draw above 99, which gets health.
    return kTabla[0].si;
}

void item::OnCreate() { probabilidad = random().Range(0, 100); }

void item::OnStart() {
    // With the flag already cleared, the pickups keep the state they came with.
    if (!puedeInstanciarItem) return;
    const Eleccion e = Elegir(probabilidad);
    auto poner = [this](int ranura, bool visible) {
        if (ranura < 0 || ranura >= static_cast<int>(itemSeleccionado.size())) return;
        if (engine::GameObject* o = itemSeleccionado[static_cast<std::size_t>(ranura)].get()) o->SetActive(visible);
    };
    poner(e.muestra, true);
    poner(e.oculta, false);
    puedeInstanciarItem = false;
}

void item::FrameStep() {
    engine::Transform& t = transform();
    const float paso = velocidad * time().deltaTime;
    glm::vec3 p = t.position();
    // Each axis takes its own full step from the already updated `p`: with a step of 0.02, x 6.5
    // and y 3.5 become 6.48 and 3.48 in the same frame.
    if (p.x < kMinX) t.SetPosition(p = MoverHacia(p, {kMinX, p.y, p.z}, paso));
    if (p.x > kMaxX) t.SetPosition(p = MoverHacia(p, {kMaxX, p.y, p.z}, paso));
    if (p.y > kMaxY) t.SetPosition(p = MoverHacia(p, {p.x, kMaxY, p.z}, paso));
    if (p.y < kMinY) t.SetPosition(p = MoverHacia(p, {p.x, kMinY, p.z}, paso));
    if (p.x >= kMinX && p.x <= kMaxX && p.y >= kMinY && p.y <= kMaxY)
        if (engine::Rigidbody* b = rb.get(); b && b->bodyType() != engine::BodyType::Static)
            b->SetBodyType(engine::BodyType::Static);
}
