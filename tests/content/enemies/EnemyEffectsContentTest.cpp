/*
 * Follows two burst templates from creation to removal, each in a fresh engine whose audio system
 * records what is played. Subsystems and templates are registered before the object is made, and
 * one frame runs before playback is checked.
 */
#include <gtest/gtest.h>

#include "content/enemies/EnemyEffectsContent.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/audio/RecordingAudioSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SurfaceBackend.hpp"
#include "platform/render/VisualEffect.hpp"
#include "support/TestEngine.hpp"

namespace {

using namespace content::enemies;

struct Caso {
    const char* plantilla;
    bool suena;
};

// Each burst plays where it is made, fades, and takes its object with it once the
// last particle is gone; only the death burst has a sound.
TEST(EnemyEffectsContentTest, BurstsPlayWhereMadeAndGoOnceFaded) {
    for (const Caso c : {Caso{kPlantillaEfectoParticulas, true}, Caso{kPlantillaExplosionFruta, false}}) {
        SCOPED_TRACE(c.plantilla);
        auto e = testing_support::MakeEngine();
        e->AddSubsystem<engine::Renderer>(*e, std::make_unique<engine::SurfaceBackend>());
        auto& sonido = e->AddSubsystem<engine::RecordingAudioSystem>(*e);
        RegisterEnemyEffectTemplates(*e);

        engine::GameObject* o = e->Instantiate(c.plantilla, {2.f, -1.f, 0.f});
        ASSERT_NE(o, nullptr);
        // The raw pointers dangle once the object is destroyed; this reference reads as null
        // instead, so the last check uses it.
        auto ref = o->ref();
        auto* fx = o->GetComponent<engine::VisualEffect>();
        ASSERT_NE(fx, nullptr);
        e->Frame(1.f / 60.f);
        ASSERT_TRUE(fx->isPlaying());
        // The burst is made about 2.24 units from the origin, so particles wrongly placed around
        // the origin would fail this.
        for (const auto& p : fx->particles) EXPECT_LT(glm::distance(p.position, glm::vec2(2.f, -1.f)), 0.2f);
        EXPECT_EQ(!sonido.events().empty(), c.suena);

        testing_support::RunFor(*e, fx->lifeMax);
        // The object must outlive its playback briefly, which also keeps fx valid for the next
        // line.
        ASSERT_TRUE(ref.get());
        EXPECT_FALSE(fx->isPlaying());
        testing_support::RunFor(*e, 0.2);
        EXPECT_EQ(ref.get(), nullptr);
    }
}

}  // namespace
