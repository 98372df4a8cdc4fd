#include "content/enemies/ClearingZoneContent.hpp"

#include "enemies/DestruccionEnemigos.hpp"
#include "flow/RunTally.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/physics/CircleCollider.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace content::enemies {

namespace {

// A zone on its own (nothing caught) would otherwise stay for the rest of the run.
constexpr float kVidaZonaSola = 1.f;

class RetiradaZona : public engine::Behaviour {
public:
    void OnStart() override { Destroy(gameObject(), kVidaZonaSola); }
};

}  // namespace

engine::GameObject& AddClearingZone(engine::GameObject& carrier, float radius) {
    engine::GameObject& zona = carrier.engine().CreateObject("DestruccionEnemigos", &carrier.transform());
    // Kinematic, so it meets static, kinematic and dynamic colliders alike.
    auto& rb = zona.AddComponent<engine::Rigidbody>();
    rb.SetBodyType(engine::BodyType::Kinematic);
    rb.SetGravityScale(0);
    auto& col = zona.AddComponent<engine::CircleCollider>();
    col.radius = radius;
    col.SetTrigger(true);
    zona.AddComponent<DestruccionEnemigos>();
    return zona;
}

void RegisterClearingZoneTemplates(engine::Engine& engine) {
    if (auto* tally = RunTally::De(engine)) tally->Declare("pineapples_stopped");
    engine.templates().Add(kPlantillaZonaDestruccion, [](engine::GameObject& root) {
        AddClearingZone(root);
        root.AddComponent<RetiradaZona>();
    });
}

}  // namespace content::enemies
