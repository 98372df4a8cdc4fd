/*
 * Paces and places everything that is spawned. On start it copies one tier's waits into its
 * fields, then runs three endless coroutines that wait a random time and spawn through a per-kind
 * cooldown, while two repeating calls place whole waves point by point. Coroutines and delayed
 * calls go by name, so the strings used later must match those exposed in the constructor. Every
 * spawn ends in ArrojarEnPunto, and shortly after each wave a clean-up turns tagged objects
 * upright.
 */
#include "spawning/ArrojarObjetos.hpp"

#include <array>

#include "flow/GameManager.hpp"
#include "platform/Engine.hpp"

namespace {

// The main stream's upper bound is always the shark stream's lower bound.
constexpr std::array<ArrojarObjetos::Nivel, 7> kNiveles{{
    {0, 4, 7, 7, 15, 50, 60},
    {15, 3, 6, 6, 14, 45, 55},
    {30, 2, 5, 5, 13, 40, 50},
    {45, 1, 4, 4, 12, 35, 45},
    {60, 0, 3, 3, 11, 30, 40},
    {75, 0, 2, 2, 10, 25, 35},
    {90, 0, 1, 1, 9, 20, 30},
}};

// The waves' templates by point: enemy slots for `Alegria`, and children (0) and
// Willys (1) for `Salvalos`.
constexpr std::array<int, 4> kRumba{0, 1, 0, 1};
constexpr std::array<int, 4> kSalvalos{0, 1, 0, 1};

// Counted from start, enemy waves come at 30, 90 and 150 s and swimmer waves at 0, 60 and 120 s,
// so the two alternate every 30 s.
constexpr float kPrimeraRumba = 30, kPrimerSalvalos = 0, kPeriodoOleadas = 60, kDepuracion = 0.5f;

}  // namespace

ArrojarObjetos::ArrojarObjetos() {
    ExposeRoutine("Arrojador", [this] { return Arrojador(); });
    ExposeRoutine("ArrojadorTiburon", [this] { return ArrojadorTiburon(); });
    ExposeRoutine("ArrojadorCatulu", [this] { return ArrojadorCatulu(); });
    Expose("RumbaTotal", [this] { RumbaTotal(); });
    Expose("DepurarEnemigos", [this] { DepurarEnemigos(); });
    Expose("SalvalosBrunzo", [this] { SalvalosBrunzo(); });
    Expose("DepurarAmigos", [this] { DepurarAmigos(); });
    // One restorer per kind, run by Invoke when its cooldown ends. The name passed to
    // ArrojarConEnfriamiento must be the one that sets the same flag, or that kind would stop
    // after a single spawn.
    Expose("AhoraPuedeArrojar0", [this] { puedeArrojar0 = true; });
    Expose("AhoraPuedeArrojar1", [this] { puedeArrojar1 = true; });
    Expose("AhoraPuedeArrojar2", [this] { puedeArrojar2 = true; });
    Expose("AhoraPuedeArrojarNino", [this] { puedeArrojarNino = true; });
    Expose("AhoraPuedeArrojarWilly", [this] { puedeArrojarWilly = true; });
    Expose("AhoraPuedeArrojarLancha", [this] { puedeArrojarLancha = true; });
    Expose("AhoraPuedeArrojarTiburon", [this] { puedeArrojarTiburon = true; });
    Expose("AhoraPuedeArrojarCatulu", [this] { puedeArrojarCatulu = true; });
    Expose("LanzarHelicoptero", [this] { LanzarHelicoptero(); });
}

void ArrojarObjetos::OnCreate() { ClaimInstance(*this); }

// Rows rise by desdeSalvados and the last one reached wins: 47 passes 0, 15, 30 and 45, so the
// main waits are 1 to 4 s. Rows out of order would break this. A count below 0 keeps the first
// row.
const ArrojarObjetos::Nivel& ArrojarObjetos::NivelPara(int salvados) {
    const Nivel* elegido = &kNiveles.front();
    for (const Nivel& n : kNiveles)
        if (salvados >= n.desdeSalvados) elegido = &n;
    return *elegido;
}

void ArrojarObjetos::OnStart() {
    // Returning here also skips the two repeating waves; LanzarHelicoptero does not look at this
    // flag and still works.
    if (!puedeInstanciar) {
        StopAllCoroutines();
        return;
    }
    // Without a run manager (a scene under test) the run is taken as just begun.
    GameManager* gm = GameManager::Instance();
    // Later rescues do not change the pace, as the tier is not looked up again. The waits are
    // copied before the coroutines start because each loop draws from these fields.
    const Nivel& n = NivelPara(gm ? gm->saved : 0);
    esperaMinima = n.esperaMinima;
    esperaMaxima = n.esperaMaxima;
    esperaMinimaTib = n.esperaMinimaTib;
    esperaMaximaTib = n.esperaMaximaTib;
    esperaMinimaCat = n.esperaMinimaCat;
    esperaMaximaCat = n.esperaMaximaCat;

    StartCoroutine("Arrojador");
    StartCoroutine("ArrojadorTiburon");
    StartCoroutine("ArrojadorCatulu");
    InvokeRepeating("RumbaTotal", kPrimeraRumba, kPeriodoOleadas);
    InvokeRepeating("SalvalosBrunzo", kPrimerSalvalos, kPeriodoOleadas);
}

void ArrojarObjetos::SeleccionarPorcentaje() { porcentajeInstanciamiento = random().Range(0, 100); }

engine::Routine ArrojarObjetos::Arrojador() {
    for (;;) {
        co_await engine::Wait{random().Range(esperaMinima, esperaMaxima)};
        SeleccionarPorcentaje();
        ArrojarSegun(porcentajeInstanciamiento);
    }
}

void ArrojarObjetos::ArrojarSegun(int p) {
    // Enemy: one kind per band of the draw; a kind on cooldown gives way to nothing.
    if (p < 30)
        ArrojarConEnfriamiento(puedeArrojar2, "AhoraPuedeArrojar2", Slot(2), lugaresLanzamiento);
    else if (p < 70)
        ArrojarConEnfriamiento(puedeArrojar0, "AhoraPuedeArrojar0", Slot(0), lugaresLanzamiento);
    else
        ArrojarConEnfriamiento(puedeArrojar1, "AhoraPuedeArrojar1", Slot(1), lugaresLanzamiento);

    // Swimmer or boat, from the same draw. Only 75 falls through to the boat when
    // the Willy is on cooldown.
    if (p < 45) {
        ArrojarConEnfriamiento(puedeArrojarNino, "AhoraPuedeArrojarNino", nino, lugaresLanzamientoNino);
    } else if (p < 76 && (p < 75 || puedeArrojarWilly)) {
        // 45 to 74 come here even while the Willy is on cooldown, and then nothing is spawned. A
        // draw of 50 throws slot 0 and a Willy, each at a point of its own list.
        ArrojarConEnfriamiento(puedeArrojarWilly, "AhoraPuedeArrojarWilly", willy, lugaresLanzamientoNino);
    } else {
        ArrojarConEnfriamiento(puedeArrojarLancha, "AhoraPuedeArrojarLancha", lancha, lugaresLanzamientoNino);
    }
}

engine::Routine ArrojarObjetos::ArrojadorTiburon() {
    for (;;) {
        co_await engine::Wait{random().Range(esperaMinimaTib, esperaMaximaTib)};
        ArrojarConEnfriamiento(puedeArrojarTiburon, "AhoraPuedeArrojarTiburon", tiburon, lugaresLanzamientoTiburon);
    }
}

engine::Routine ArrojarObjetos::ArrojadorCatulu() {
    for (;;) {
        co_await engine::Wait{random().Range(esperaMinimaCat, esperaMaximaCat)};
        ArrojarConEnfriamiento(puedeArrojarCatulu, "AhoraPuedeArrojarCatulu", catulu, lugaresLanzamientoCatulu);
    }
}

void ArrojarObjetos::ArrojarConEnfriamiento(bool& puede, const char* restablecer, const std::string& plantilla,
                                            const Lugares& lugares) {
    // A refused spawn is dropped, not queued. From 60 saved up the main stream's wait can be
    // shorter than the 0.05 s cooldown, and then a second spawn of the same kind is skipped.
    if (!puede) return;
    puede = false;
    ArrojarEn(plantilla, lugares);
    Invoke(restablecer, kEnfriamiento);
}

void ArrojarObjetos::ArrojarEn(const std::string& plantilla, const Lugares& lugares) {
    const int i = random().Range(0, static_cast<int>(lugares.size()));
    // A scene without points for this kind spawns nothing rather than crash.
    if (lugares.empty()) return;
    ArrojarEnPunto(plantilla, lugares[static_cast<std::size_t>(i)], true);
}

// An unset or vanished point spawns nothing. Without conGiro the object gets the identity rotation
// (glm takes w first), whatever the point's slant.
void ArrojarObjetos::ArrojarEnPunto(const std::string& plantilla, const engine::Ref<engine::GameObject>& lugar,
                                    bool conGiro) {
    engine::GameObject* punto = lugar.get();
    if (!punto) return;
    const engine::Transform& t = punto->transform();
    Instantiate(plantilla, t.position(), conGiro ? t.rotation() : glm::quat(1, 0, 0, 0));
}

// Returns a reference, so the fallback for an index past the list is static and outlives the call.
const std::string& ArrojarObjetos::Slot(std::size_t i) const {
    static const std::string ninguno;
    return i < objetosParaArrojar.size() ? objetosParaArrojar[i] : ninguno;
}

// Waves go straight to ArrojarEnPunto, so they neither heed nor set the cooldown flags. Fewer than
// four points make a shorter wave.
void ArrojarObjetos::RumbaTotal() {
    for (std::size_t i = 0; i < kRumba.size() && i < Alegria.size(); ++i)
        ArrojarEnPunto(Slot(static_cast<std::size_t>(kRumba[i])), Alegria[i], true);
    Invoke("DepurarEnemigos", kDepuracion);
}

namespace {
// The list is replaced, not extended, so references from the previous clean-up are dropped.
void Enderezar(std::vector<engine::GameObject*> encontrados, std::vector<engine::Ref<engine::GameObject>>& lista) {
    lista.clear();
    for (engine::GameObject* o : encontrados) {
        lista.push_back(o->ref());
        o->transform().SetRotation(glm::quat(1, 0, 0, 0));
    }
}
}  // namespace

// Wave members come in at their points' slant; every turtle and conch is
// straightened, not only those of the wave.
void ArrojarObjetos::DepurarEnemigos() {
    Enderezar(FindAllWithTag("Galapago"), galapago);
    Enderezar(FindAllWithTag("Caracola"), caracola);
}

void ArrojarObjetos::SalvalosBrunzo() {
    for (std::size_t i = 0; i < kSalvalos.size() && i < Salvalos.size(); ++i)
        ArrojarEnPunto(kSalvalos[i] == 0 ? nino : willy, Salvalos[i], false);
    Invoke("DepurarAmigos", kDepuracion);
}

void ArrojarObjetos::DepurarAmigos() { Enderezar(FindAllWithTag("Nino"), ninoo); }

void ArrojarObjetos::LanzarHelicoptero() {
    if (!puedeLanzarHelicoptero) return;
    puedeLanzarHelicoptero = false;
    ArrojarEnPunto(helicoptero, lugarLanzamientoHelicoptero, true);
}
