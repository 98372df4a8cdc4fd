/*
 * Folds the generator, the physics bodies and the game's counters into one running hash, so the
 * order of the Add calls is part of the result.
 */
#include "content/RunDigest.hpp"

#include <cstring>

#include "flow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace content {

namespace {

// FNV-1a over the values' bytes: floats by their bits, so -0 and 0 differ as they do in play.
struct Digest {
    std::uint64_t h = 14695981039346656037ull;
    // T must be a plain type without padding, whose stray bytes would enter the hash; changing a
    // counter's width changes the digest too.
    template <class T>
    void Add(const T& v) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    }
};

}  // namespace

std::uint64_t RunDigest(engine::Engine& engine) {
    Digest d;
    d.Add(engine.random().Digest());
    if (auto* physics = engine.GetSubsystem<engine::PhysicsWorld>()) {
        physics->ForEachBody([&](const engine::PhysicsWorld::BodyMotion& b) {
            d.Add(b.position.x);
            d.Add(b.position.y);
            d.Add(b.angle);
            d.Add(b.velocity.x);
            d.Add(b.velocity.y);
            d.Add(b.angularVelocity);
        });
    }
    // With no manager the counters add nothing, which differs from adding five zeros.
    if (const GameManager* gm = GameManager::Instance()) {
        d.Add(gm->score);
        d.Add(gm->saved);
        d.Add(gm->vida);
        d.Add(gm->salud);
        d.Add(gm->tiempoQueQueda);
    }
    return d.h;
}

}  // namespace content
