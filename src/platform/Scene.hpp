#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Behaviour;
class Component;
class Engine;
class GameObject;
class Transform;

// The objects of the loaded scene, in creation order, and their lifecycle:
// on-create when an object first exists and is active, pending on-starts,
// and destruction at the end of the frame.
class Scene {
public:
    explicit Scene(Engine& engine) : engine_(engine) {}
    ~Scene();

    GameObject& CreateObject(std::string name, Transform* parent = nullptr);

    // While building (a template or a scene), on-creates wait until the whole tree exists.
    void BeginBuild() { ++building_; }
    void EndBuild();

    void RequestDestroy(GameObject& object);
    void RequestDestroy(Component& component);
    void DestroyAll();          // the whole scene, at once (scene change, shutdown)
    void FlushDestroyed();      // end of frame

    void RunPendingStarts();
    void RunPhysicsSteps();
    void RunFrameSteps();

    GameObject* Find(std::string_view name) const;  // active objects only
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
    std::size_t behaviourCount() const { return behaviours_.size(); }

    // Called by GameObject.
    void OnComponentAdded(Component& c);
    void OnActivated(GameObject& object);
    long NextId() { return ++lastId_; }

private:
    void TryCreate(Behaviour& b);
    void DestroyNow(GameObject& object, std::vector<Behaviour*>& gone);

    Engine& engine_;
    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;      // creation order; the frame runs them in it
    std::vector<Behaviour*> awaitingCreate_;
    std::vector<Behaviour*> pendingStart_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    int building_ = 0;
    long lastId_ = 0;
};

}  // namespace engine
