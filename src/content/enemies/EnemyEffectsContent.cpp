#include "content/enemies/EnemyEffectsContent.hpp"

#include "content/enemies/SeaCreatureSounds.hpp"
#include "platform/Behaviour.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/VisualEffect.hpp"

namespace content::enemies {

namespace {

constexpr int kOrden = 20;  // over every character, under the floating points

// The death burst: water spray and white sparkles thrown out all round, falling
// back a little. It outlives the creature, which goes 0.05 to 0.09 s after it.
namespace particulas {
constexpr int kCantidad = 28;
constexpr float kVelocidadMin = 1.2f, kVelocidadMax = 3.6f;  // m/s
constexpr float kVidaMin = 0.35f, kVidaMax = 0.75f;          // s
constexpr float kTamanoMin = 0.07f, kTamanoMax = 0.16f;      // m
constexpr float kGravedad = -3.f;                            // m/s²
const engine::ColorRange kColores{
    {255, 255, 255, 255}, {200, 240, 255, 255}, {120, 200, 245, 255}, {255, 236, 140, 255}};
}  // namespace particulas

// The fruit's burst: a tight splash of yolk, juice and shell that drops fast.
namespace fruta {
constexpr int kCantidad = 18;
constexpr float kVelocidadMin = 0.8f, kVelocidadMax = 2.4f;
constexpr float kVidaMin = 0.25f, kVidaMax = 0.55f;
constexpr float kTamanoMin = 0.06f, kTamanoMax = 0.13f;
constexpr float kGravedad = -7.f;
const engine::ColorRange kColores{
    {255, 206, 40, 255}, {255, 150, 20, 255}, {250, 246, 230, 255}, {230, 222, 196, 255}};
}  // namespace fruta

constexpr float kMargen = 0.1f;  // after the longest particle, before the object goes

class RetiradaEfecto : public engine::Behaviour {
public:
    float segundos = 1;
    void OnStart() override { Destroy(gameObject(), segundos); }
};

engine::VisualEffect& Rafaga(engine::GameObject& root, int cantidad, float vMin, float vMax, float vidaMin,
                             float vidaMax, float tMin, float tMax, float gravedad, const engine::ColorRange& colores) {
    auto& fx = root.AddComponent<engine::VisualEffect>();
    fx.count = cantidad;
    fx.speedMin = vMin;
    fx.speedMax = vMax;
    fx.lifeMin = vidaMin;
    fx.lifeMax = vidaMax;
    fx.sizeMin = tMin;
    fx.sizeMax = tMax;
    fx.gravity = gravedad;
    fx.colors = colores;
    fx.sortingOrder = kOrden;
    fx.playOnCreate = true;
    root.AddComponent<RetiradaEfecto>().segundos = vidaMax + kMargen;
    return fx;
}

void EfectoParticulas(engine::GameObject& root) {
    using namespace particulas;
    Rafaga(root, kCantidad, kVelocidadMin, kVelocidadMax, kVidaMin, kVidaMax, kTamanoMin, kTamanoMax, kGravedad,
           kColores);
    auto& audio = root.AddComponent<engine::AudioSource>();
    audio.clip = sonidos::Estallido();
    audio.playOnCreate = true;
}

void ExplosionFruta(engine::GameObject& root) {
    using namespace fruta;
    Rafaga(root, kCantidad, kVelocidadMin, kVelocidadMax, kVidaMin, kVidaMax, kTamanoMin, kTamanoMax, kGravedad,
           kColores);
}

}  // namespace

void RegisterEnemyEffectTemplates(engine::Engine& engine) {
    engine.templates().Add(kPlantillaEfectoParticulas, EfectoParticulas);
    engine.templates().Add(kPlantillaExplosionFruta, ExplosionFruta);
}

}  // namespace content::enemies
