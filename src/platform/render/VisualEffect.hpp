#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/Color.hpp"
#include "platform/Component.hpp"

namespace engine {

// A particle burst: Play starts it at the object's position, Stop ends it.
// Particles move in scaled game time and are drawn in the sprite layer.
// Play adds a burst to any still in flight; Stop clears them all.
class VisualEffect : public Component {
public:
    struct Particle {
        glm::vec2 position, velocity;
        float age = 0, life = 1;
        Color color;
        float size = 0.1f;
    };

    // Tunable looks of the burst.
    int count = 16;
    float speedMin = 1.f, speedMax = 3.f;
    float lifeMin = 0.4f, lifeMax = 0.8f;
    float sizeMin = 0.06f, sizeMax = 0.14f;
    float gravity = -4.f;
    ColorRange colors{{255, 255, 255, 255}};
    int sortingOrder = 100;
    bool playOnCreate = false;

    void Play();
    void Stop();
    bool isPlaying() const { return !particles.empty(); }
    void Advance(float dt);        // called by the drawing subsystem's update

    std::vector<Particle> particles;   // world positions; they fade out over their life
    int plays = 0;                 // how often Play was called (tests read it)
    bool autoPlayed() const { return autoPlayed_; }

protected:
    void OnAttached() override;

private:
    bool autoPlayed_ = false;      // playOnCreate runs once, at the first update
};

}  // namespace engine
