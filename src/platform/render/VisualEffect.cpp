#include "platform/render/VisualEffect.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/render/Renderer.hpp"

namespace engine {

// Every draw goes through the engine's generator, so a burst is part of the
// reproducible run like any other random choice.
// The drawing subsystem moves an effect only while it has something to show.
static void AskToBeMoved(VisualEffect& fx) {
    if (auto* renderer = fx.engine().GetSubsystem<Renderer>()) renderer->Track(fx);
}

// Whether it plays on create is set after it is attached; the first update tells.
void VisualEffect::OnAttached() { AskToBeMoved(*this); }

void VisualEffect::Play() {
    ++plays;
    AskToBeMoved(*this);
    Random& rng = engine().random();
    const glm::vec2 origin(transform().position());
    for (int i = 0; i < count; ++i) {
        Particle p;
        float angle = rng.Range(0.f, 2.f * std::numbers::pi_v<float>);
        float speed = rng.Range(speedMin, speedMax);
        p.position = origin;
        p.velocity = glm::vec2(std::cos(angle), std::sin(angle)) * speed;
        p.life = std::max(rng.Range(lifeMin, lifeMax), 1e-3f);
        p.size = rng.Range(sizeMin, sizeMax);
        p.color = rng.Pick(colors);
        particles.push_back(p);
    }
}

void VisualEffect::Stop() { particles.clear(); }

void VisualEffect::Advance(float dt) {
    if (playOnCreate && !autoPlayed_) {
        autoPlayed_ = true;
        Play();
    }
    if (dt <= 0.f) return;
    for (Particle& p : particles) {
        p.velocity.y += gravity * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.life; });
}

}  // namespace engine
