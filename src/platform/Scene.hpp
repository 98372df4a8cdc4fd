#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SceneIndex.hpp"

namespace engine {

class Behaviour;
class Component;
class Engine;
class GameObject;
class Transform;

// The objects of the loaded scene, in creation order, and their lifecycle:
// on-create when an object first exists and is active, pending on-starts,
// and destruction at the end of the frame.
// - Callbacks may add components and objects at any point: the lists a
//   callback can change are walked by index or over a snapshot.
// - A destruction takes effect children first, then the object's on-destroys.
//   A child made under a dying object by one of those on-destroys goes with
//   it; made into a tree whose destruction has taken effect, it gets no
//   on-create (nothing of it ever runs), so it needs no on-destroy.
// - DestroyAll (a scene change, shutdown) destroys until nothing is left:
//   objects made by on-destroys meanwhile go in the next round, with their
//   on-destroys; from round kLifecycleRounds on, newcomers get no on-create.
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

    // Lookups, through the index by name and tag: the first active object made, or all of them.
    GameObject* Find(std::string_view name) const;  // active objects only
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    template <class F>
    void ForEachWithTag(std::string_view tag, F&& f) const {
        ForEachFindable(index_.With(ObjectLabel::Tag, tag), f);
    }
    // A tag's list held from one frame to the next, valid for the scene's life (see
    // SceneIndex::KeptTag), and the walk that ForEachWithTag makes of it.
    const std::vector<GameObject*>& KeptTag(std::string_view tag) { return index_.KeptTag(tag); }
    template <class F>
    static void ForEachFindable(const std::vector<GameObject*>& list, F&& f) {
        for (GameObject* o : list)
            if (Findable(*o)) f(*o);
    }
    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
    std::size_t behaviourCount() const { return behaviours_.size(); }

    // Called by GameObject.
    void OnComponentAdded(Component& c, bool stepsEachFrame, bool stepsEachPhysicsStep);
    void OnActivated(GameObject& object);
    long NextId() { return ++lastId_; }
    void Relabel(GameObject& o, ObjectLabel::Kind kind, const std::string& from, const std::string& to) {
        index_.Relabel(o, kind, from, to);
    }

private:
    static bool Findable(const GameObject& o);
    static Behaviour* AsBehaviour(Component* c);  // null for the engine's own components
    GameObject* FirstFindable(ObjectLabel::Kind kind, std::string_view label) const;
    static constexpr int kLifecycleRounds = 8;

    void TryCreate(Behaviour& b);
    void DestroyNow(GameObject& object, std::vector<Behaviour*>& gone);
    void DestroyChildren(GameObject& object, std::vector<Behaviour*>& gone);
    static void Gone(Behaviour& b, std::vector<Behaviour*>& gone);

    Engine& engine_;
    std::vector<std::shared_ptr<GameObject>> objects_;
    SceneIndex index_;
    std::vector<Behaviour*> behaviours_;      // creation order; the frame runs them in it
    std::vector<Behaviour*> frameSteppers_;   // those of them with a frame step of their own
    std::vector<Behaviour*> physicsSteppers_; // those of them with a physics step of their own
    std::vector<Behaviour*> awaitingCreate_;
    std::vector<Behaviour*> pendingStart_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<GameObject*> goneObjects_;  // destroyed in this flush, for the index
    int building_ = 0;
    long lastId_ = 0;
    bool noNewLifecycles_ = false;  // the last rounds of DestroyAll
};

}  // namespace engine
