/*
 * Draws random cruises for the boat and turns its monkeys' deaths into one delayed explosion.
 * OnCreate caches the agent that OnStart and each cruise call then steer, while FrameStep corrects
 * the height whatever the agent does. Separately, reports raise a counter that schedules the
 * explosion by name.
 */
#include "enemies/Lancha.hpp"
#include "presentation/Sacudida.hpp"

#include "flow/GameManager.hpp"
#include "flow/RunTally.hpp"
#include "platform/Engine.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace {

// Speeds (m/s) and the cruising period (s) are integer draws, upper bound excluded.
constexpr int kVelocidadMin = 2, kVelocidadMaxExcl = 6;
constexpr int kPeriodoMin = 1, kPeriodoMaxExcl = 5;
// Where a cruise may head: x an integer draw, y a real one (above the line pins it there).
constexpr int kXMin = -5, kXMaxExcl = 5;
// About seven draws in ten fall above -3.2, so many cruises end up along that line.
constexpr float kYMin = -4.5f, kYMax = 0.f;

}  // namespace

Lancha::Lancha() {
    // These names must match the strings given to Invoke and InvokeRepeating below.
    Expose("DesbloquearExplosion", [this] { DesbloquearExplosion(); });
    Expose("CambiandoDePosicion", [this] { CambiandoDePosicion(); });
    Expose("DesbloquearAhoraLaExplosion", [this] { DesbloquearAhoraLaExplosion(); });
}

void Lancha::OnCreate() {
    if (auto* a = gameObject().GetComponent<engine::NavMeshAgent>())
        lancha = engine::Ref<engine::NavMeshAgent>(std::static_pointer_cast<engine::NavMeshAgent>(a->shared_from_this()));
}

void Lancha::OnStart() {
    if (auto* a = lancha.get()) {
        a->updateRotation = false;
        a->updateUpAxis = false;
    }
    if (engine::GameObject* m = spriteMascara.get())
        if (auto* sp = m->GetComponent<engine::SpriteRenderer>()) sp->color = random().Pick(colorLanchaRango);
    const int velocidad = random().Range(kVelocidadMin, kVelocidadMaxExcl);
    if (auto* a = lancha.get()) a->SetSpeed(static_cast<float>(velocidad));
    // The period, 1 to 4 whole seconds, is drawn once and kept for life; speed and destination are
    // redrawn at each call.
    InvokeRepeating("CambiandoDePosicion", 0, static_cast<float>(random().Range(kPeriodoMin, kPeriodoMaxExcl)));
}

void Lancha::CambiandoDePosicion() {
    const int velocidad = random().Range(kVelocidadMin, kVelocidadMaxExcl);
    const int x = random().Range(kXMin, kXMaxExcl);
    const float y = random().Range(kYMin, kYMax);
    if (auto* a = lancha.get()) {
        a->SetSpeed(static_cast<float>(velocidad));
        a->SetDestination(glm::vec3(static_cast<float>(x), y, 0.f));
    }
}

void Lancha::FrameStep() {
    engine::Transform& t = transform();
    const glm::vec3 p = t.position();
    // Only the position is clamped; the agent keeps its destination above the line.
    if (p.y > kLineaMaxima) t.SetPosition({p.x, kLineaMaxima, p.z});
}

void Lancha::DesbloquearExplosion() {
    ++contadorParaExplosion;
    // Equality, not at least: the fourth report schedules the explosion, and a fifth, making the
    // count 5, schedules no second one.
    if (contadorParaExplosion == kMonosParaExplotar) Invoke("DesbloquearAhoraLaExplosion", kEsperaExplosion);
}

void Lancha::DesbloquearAhoraLaExplosion() {
    if (GameManager* gm = GameManager::Instance()) gm->RedibujarScore(kPuntos);
    const glm::vec3 punto =
        instanciadorExplosion ? instanciadorExplosion->transform().position() : transform().position();
    if (!EfectoParticulas.empty()) Instantiate(EfectoParticulas, punto);
    if (!puntosLancha.empty()) Instantiate(puntosLancha, transform().position());
    RunTally::Contar(engine(), "kills", "boat");
    Sacudir(engine(), Sacudida::Lancha);
    // Removal comes about 0.98 s after the fourth report: 0.48 waiting, then 0.5 here.
    Destroy(gameObject(), kEsperaRetirada);
}
