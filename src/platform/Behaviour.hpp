#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Component.hpp"
#include "platform/Routine.hpp"

namespace engine {

class Collider;
class Log;
class Random;
class SettingsStore;
struct Time;

// A piece of game logic on a scene object. The engine calls, in this order of a
// life: OnCreate when the object first exists and is active, OnStart once before
// its first step, then PhysicsStep (fixed rate) and FrameStep (every frame),
// OnTriggerEnter when a collider first overlaps a trigger, OnDestroy at the end.
// A behaviour whose object is switched off (or that is disabled) gets none of these.
class Behaviour : public Component {
public:
    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void FrameStep() {}
    virtual void PhysicsStep() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnDestroy() {}

    // Methods callable by name (delayed calls, animation events, buttons).
    bool CallMethod(std::string_view name);
    bool HasMethod(std::string_view name) const;

    // Delayed and repeating calls, in scaled game time.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float period);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

    // Timed sequences, started and stopped by name; several may run at once.
    void StartCoroutine(std::string_view name);                 // an exposed sequence
    void StartCoroutine(std::string_view name, Routine routine);
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();
    bool IsRunning(std::string_view name) const;

    bool created() const { return created_; }
    bool started() const { return started_; }

protected:
    void Expose(std::string name, std::function<void()> method);
    void ExposeRoutine(std::string name, std::function<Routine()> factory);

    // Shorthands for what behaviours use all the time.
    Time& time() const;
    Random& random() const;
    Log& log() const;
    SettingsStore& settings() const;
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    GameObject* Instantiate(std::string_view templateName, glm::vec3 position,
                            glm::quat rotation = glm::quat(1, 0, 0, 0), Transform* parent = nullptr) const;
    void Destroy(GameObject& object, float delay = 0) const;

private:
    friend class Scene;
    friend class Engine;
    std::vector<std::pair<std::string, std::function<void()>>> methods_;
    std::vector<std::pair<std::string, std::function<Routine()>>> routines_;
    bool created_ = false;
    bool started_ = false;
};

}  // namespace engine
