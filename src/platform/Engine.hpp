#pragma once
#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Log.hpp"
#include "platform/Random.hpp"
#include "platform/Scene.hpp"
#include "platform/SceneRegistry.hpp"
#include "platform/Scheduler.hpp"
#include "platform/SettingsStore.hpp"
#include "platform/Subsystem.hpp"
#include "platform/Templates.hpp"
#include "platform/Time.hpp"

namespace engine {

class Collider;

// The device the game runs on, as the game may ask (placements differ on an iPhone).
enum class RuntimePlatform { Desktop, Android, IPhone };
// "desktop", "android", "iphone": as recordings and the command line name them.
std::string_view RuntimePlatformName(RuntimePlatform p);
std::optional<RuntimePlatform> RuntimePlatformNamed(std::string_view name);

struct EngineOptions {
    std::uint64_t seed = 1;
    RuntimePlatform platform = RuntimePlatform::Desktop;
    std::unique_ptr<SettingsStore> settings;  // in memory when not given
    bool echoLog = true;
};

// Owns the loaded scene, the clocks, the scheduler, the subsystems, and runs
// one frame at a time in a fixed order (see Frame).
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    SettingsStore& settings() { return *settings_; }
    Templates& templates() { return templates_; }
    SceneRegistry& scenes() { return registry_; }
    Scene& scene() { return *scene_; }
    Scheduler& scheduler() { return scheduler_; }
    // User interface drawn over the scene's and kept across scene changes, for what
    // the engine itself puts over the game (an advert). The game never finds it;
    // it holds no behaviours.
    Scene& overlay() { return *overlay_; }

    RuntimePlatform platform() const { return platform_; }
    bool isIPhone() const { return platform_ == RuntimePlatform::IPhone; }
    void SetPlatform(RuntimePlatform p) { platform_ = p; }  // tests play other devices

    // Objects.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    GameObject* Instantiate(std::string_view templateName, glm::vec3 position,
                            glm::quat rotation = glm::quat(1, 0, 0, 0), Transform* parent = nullptr);
    void Destroy(GameObject& object, float delay = 0);
    void Destroy(Component& component);
    GameObject* Find(std::string_view name) const { return scene_->Find(name); }
    GameObject* FindWithTag(std::string_view tag) const { return scene_->FindWithTag(tag); }
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const { return scene_->FindAllWithTag(tag); }

    // Sends a trigger entry to the behaviours of an object that is switched on.
    void DispatchTriggerEnter(GameObject& target, Collider& other);

    // Scenes: a load takes effect at the end of the frame.
    void LoadScene(int buildIndex);
    void LoadScene(std::string_view name);
    void ReloadActiveScene() { LoadScene(activeSceneName_); }
    // At once, before the first frame; asked for during a frame (or a scene's
    // build) it waits for the end of the frame like LoadScene.
    void LoadSceneNow(int buildIndex);
    // A scene change asked for during a frame may be held: while `gate` answers
    // false for the scene asked for, the change waits, and the gate is asked
    // again at the end of every frame. LoadSceneNow before the first frame is never held.
    void SetSceneGate(std::function<bool(int buildIndex)> gate) { sceneGate_ = std::move(gate); }
    int activeSceneIndex() const { return activeSceneIndex_; }
    const std::string& activeSceneName() const { return activeSceneName_; }
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Subsystems, called in the order they were added.
    template <class T, class... Args>
    T& AddSubsystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        if constexpr (PhasesOf<T>::beginFrame) beginFrame_.push_back(&ref);
        if constexpr (PhasesOf<T>::physicsStep) physicsStep_.push_back(&ref);
        if constexpr (PhasesOf<T>::navigation) navigation_.push_back(&ref);
        if constexpr (PhasesOf<T>::animation) animation_.push_back(&ref);
        if constexpr (PhasesOf<T>::draw) draw_.push_back(&ref);
        subsystems_.push_back(std::move(s));
        found_.clear();
        return ref;
    }
    // Behaviours ask every frame: the answer for each type is looked up once.
    template <class T>
    T* GetSubsystem() const {
        const std::size_t slot = TypeSlot<T>();
        if (slot < found_.size() && found_[slot].known) return static_cast<T*>(found_[slot].subsystem);
        T* t = nullptr;
        for (auto& s : subsystems_)
            if ((t = dynamic_cast<T*>(s.get()))) break;
        if (slot >= found_.size()) found_.resize(slot + 1);
        found_[slot] = {true, t};
        return t;
    }

    // One frame of `dt` real seconds (NaN and negative count as 0; see Frame).
    static constexpr float kMaxFrameSeconds = 10.f;
    void Frame(float dt);

private:
    void SwitchScene();
    static std::size_t NextTypeSlot() {
        static std::size_t next = 0;
        return next++;
    }
    template <class T>
    static std::size_t TypeSlot() {
        static const std::size_t slot = NextTypeSlot();
        return slot;
    }
    struct Found {
        bool known = false;
        void* subsystem = nullptr;  // the T*, as found
    };

    Time time_;
    Random random_;
    Log log_;
    std::unique_ptr<SettingsStore> settings_;
    Templates templates_;
    SceneRegistry registry_;
    Scheduler scheduler_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> overlay_;
    RuntimePlatform platform_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    // Those of them that have each phase of the frame, in the same order (see PhasesOf).
    std::vector<Subsystem*> beginFrame_, physicsStep_, navigation_, animation_, draw_;
    mutable std::vector<Found> found_;  // by TypeSlot
    double physicsAccumulator_ = 0;
    std::optional<int> pendingScene_;
    std::function<bool(int)> sceneGate_;
    int activeSceneIndex_ = -1;
    std::string activeSceneName_;
    bool quitRequested_ = false;
    bool inFrame_ = false;
    bool switching_ = false;
};

}  // namespace engine
