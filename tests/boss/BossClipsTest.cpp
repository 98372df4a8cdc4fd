/*
 * Checks that the boss and offspring animation clips call their events in the right order and at
 * the right moments. Each row of a table supplies a way to find the object that receives the
 * events, a way to start the clip, and the calls expected after that. Comprobar runs one row in a
 * fresh scene, with a spy component recording names and times, and compares the record with the
 * row. Expected times come from the constants the clips' content publishes, so the table follows a
 * change there, while a changed order of events has to be edited here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "boss/EscenaCatulu.hpp"
#include "content/boss/BossClips.hpp"

using namespace engine;
using testing_support::EscenaCatulu;
using testing_support::EspiaEventos;
using testing_support::kDt;

namespace {

namespace clips = content::boss_clips;

// The real templates' clips, played in a scene: what each clip calls and when,
// measured from the frame the trigger was set. Events land on the first frame
// at or after their moment, or the one after (a clip's time adds up in floats).
struct Esperado {
    // Must match the event name exactly: the spy exposes this string as the method the clip calls.
    std::string metodo;
    // Seconds after the moment the clip is started, not after the scene begins.
    float t;
};

// One row of the table. Rows hold functions, not objects, because the scene they act on is built
// only when the row runs.
struct CasoClip {
    const char* nombre;
    std::function<GameObject*(EscenaCatulu&)> objeto;  // where the clip's events arrive
    // Starts the clip. It runs after the start time has been read, so any time it spends counts
    // toward the expected moments.
    std::function<void(EscenaCatulu&, GameObject&)> disparar;
    // In call order. Events that share a moment are also compared in this order, as with the two
    // at kDamage in ArmHit.
    std::vector<Esperado> esperado;
};

// Uses ASSERT, which leaves only this function on failure, so a caller with more steps after it
// would carry on regardless.
void Comprobar(const CasoClip& k) {
    EscenaCatulu s;
    GameObject* o = k.objeto(s);
    ASSERT_NE(o, nullptr);
    std::vector<std::string> metodos;
    for (const Esperado& x : k.esperado) metodos.push_back(x.metodo);
    // The spy exposes only the listed names, so an event missing from the row goes unnoticed.
    auto& espia = o->AddComponent<EspiaEventos>(metodos);
    // One frame with the spy in place lets the new objects settle; clearing the record then drops
    // whatever was called before the clip under test began.
    s.e->Frame(kDt);
    espia.llamadas.clear();
    const double t0 = s.e->time().time;
    k.disparar(s, *o);
    // The run lasts until the latest expected moment plus 0.05 s, which leaves room for an event
    // that lands a little late.
    float fin = 0;
    for (const Esperado& x : k.esperado) fin = std::max(fin, x.t);
    s.CorrerHasta(t0, fin + 0.05);
    // Guards the indexing below. Extra calls are tolerated, but only after the expected ones,
    // since the comparison starts at the first call.
    ASSERT_GE(espia.llamadas.size(), k.esperado.size());
    for (std::size_t i = 0; i < k.esperado.size(); ++i) {
        SCOPED_TRACE(k.esperado[i].metodo);
        EXPECT_EQ(espia.llamadas[i].metodo, k.esperado[i].metodo);
        // The small margin absorbs float rounding. An event expected at 0 passes from 0.0001 s
        // before the start up to two frames and 0.0001 s after it.
        EXPECT_GE(espia.llamadas[i].t - t0, k.esperado[i].t - 1e-4);
        EXPECT_LE(espia.llamadas[i].t - t0, k.esperado[i].t + 2 * kDt + 1e-4);
    }
}

// A null root or an unknown child name both give null, which Comprobar reports as a failed
// assertion instead of a crash.
GameObject* Hijo(GameObject* raiz, const char* nombre) {
    Transform* t = raiz ? raiz->transform().Find(nombre) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

// Held still below the attack height, so the monster starts no clip of its own that would add
// calls to the record.
GameObject* Monstruo(EscenaCatulu& s) {
    catulu& c = s.Monstruo({0, -3.5f, 0}, true);
    return &c.gameObject();
}

// An offspring that has landed and stands (its agent off, so nothing but the test moves it).
GameObject* Cria(EscenaCatulu& s) {
    // Of the 3.2 s run, 2.29 s is flight from this starting point; the remaining 0.9 s lets the
    // landing play before the test starts another clip.
    miniCatulu& m = s.Cria({4, -1.5f, 0});
    s.Correr(3.2);
    m.miCatulu->SetEnabled(false);
    return &m.gameObject();
}

void Disparo(GameObject& o, const char* trigger) { o.GetComponent<Animator>()->SetTrigger(trigger); }

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CasoClip. Without it a failing row would be printed as raw bytes.
void PrintTo(const CasoClip& k, std::ostream* os) { *os << k.nombre; }

class LineasDeTiempo : public ::testing::TestWithParam<CasoClip> {};

TEST_P(LineasDeTiempo, TheClipCallsItsEventsInOrderAtTheirMoments) { Comprobar(GetParam()); }

using B = clips::MomentosBrazo;
using C = clips::MomentosCuerpo;
using K = clips::MomentosCria;

// The row's name becomes part of the test's name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Clips, LineasDeTiempo,
    ::testing::Values(
        CasoClip{"ArmThrow", [](EscenaCatulu& s) { return Hijo(Monstruo(s), "BrazoIzquierdo"); },
                 [](EscenaCatulu&, GameObject& o) {
                     // Throws through the monster, the arm's parent, rather than setting the
                     // trigger by hand, so the launch method is exercised too.
                     o.transform().parent()->gameObject().GetComponent<catulu>()->LanzaBrazoIzquierdo();
                 },
                 {{"ActivarColisionador", B::kActivarColisionador},
                  {"DesactivarColisionador", B::kDesactivarColisionador},
                  {"ReactivarLanzadoresBrazos", B::kReactivarLanzadores}}},
        CasoClip{"ArmHit", [](EscenaCatulu& s) { return Hijo(Monstruo(s), "BrazoDerecho"); },
                 [](EscenaCatulu&, GameObject& o) { Disparo(o, "damage"); },
                 {{"DesactivarColisionador", B::kDamage}, {"ReactivarLanzadoresBrazos", B::kDamage}}},
        CasoClip{"BodyLaunch", [](EscenaCatulu& s) { return Hijo(Monstruo(s), "Cuerpo"); },
                 [](EscenaCatulu&, GameObject& o) {
                     o.transform().parent()->gameObject().GetComponent<catulu>()->LanzaHijos();
                 },
                 {{"InstanciarHijo", C::kInstanciarHijo}, {"ActivarLanzadorHijos", C::kActivarLanzadorHijos}}},
        CasoClip{"OffspringLanding",
                 [](EscenaCatulu& s) {
                     // No trigger is set in this row: landing starts the clip. The start step only
                     // lets the flight pass, and the expected moment is the 2.29 s of flight plus
                     // the clip's own time.
                     miniCatulu& m = s.Cria({4, -1.5f, 0});
                     return m.animBase->gameObject().transform().root() ? &m.animBase->gameObject() : nullptr;
                 },
                 [](EscenaCatulu& s, GameObject&) { s.Correr(2.29 - kDt); },
                 {{"EnMarcha", 2.29f + K::kTocaSueloEnMarcha}}},
        CasoClip{"OffspringPunch", [](EscenaCatulu& s) { return Hijo(Cria(s), "Cuerpo"); },
                 [](EscenaCatulu&, GameObject& o) { Disparo(o, "punch"); },
                 {{"PararMiniCatulu", 0.f},
                  {"ActivarLanzaPunch", K::kPunchActivar},
                  {"DesactivarLanzaPunch", K::kPunchDesactivar},
                  {"EnMarcha", K::kPunchEnMarcha}}},
        CasoClip{"OffspringTail", [](EscenaCatulu& s) { return Hijo(Cria(s), "Cuerpo"); },
                 [](EscenaCatulu&, GameObject& o) { Disparo(o, "lanza"); },
                 {{"LanzarCola", K::kLanzaCola},
                  {"DesactivarColas", K::kLanzaDesactivar},
                  {"DesactivarLanzaPunch", K::kLanzaDesactivar},
                  {"EnMarcha", K::kLanzaEnMarcha}}},
        CasoClip{"OffspringHit", [](EscenaCatulu& s) { return Hijo(Cria(s), "Cuerpo"); },
                 [](EscenaCatulu&, GameObject& o) { Disparo(o, "damage"); },
                 {{"PuedeRecibirDamage", K::kDamageFin}, {"DesactivarLanzaPunch", K::kDamageFin},
                  {"EnMarcha", K::kDamageFin}}},
        CasoClip{"OffspringPunchLeavesTheWay", [](EscenaCatulu& s) { return Cria(s); },
                 [](EscenaCatulu&, GameObject& o) { o.GetComponent<miniCatulu>()->anim->SetTrigger("punch"); },
                 {{"DeshabilitarCollider", 0.f}, {"HabilitarCollider", clips::MomentosPunchRaiz::kHabilitar}}}),
    [](const auto& i) { return std::string(i.param.nombre); });

}  // namespace
