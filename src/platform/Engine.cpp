#include "platform/Engine.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Behaviour.hpp"
#include "platform/GameObject.hpp"

namespace engine {

namespace {
constexpr std::pair<RuntimePlatform, std::string_view> kPlatformNames[] = {
    {RuntimePlatform::Desktop, "desktop"}, {RuntimePlatform::Android, "android"}, {RuntimePlatform::IPhone, "iphone"}};
}  // namespace

std::string_view RuntimePlatformName(RuntimePlatform p) {
    for (const auto& [platform, name] : kPlatformNames)
        if (platform == p) return name;
    return "desktop";
}

std::optional<RuntimePlatform> RuntimePlatformNamed(std::string_view name) {
    for (const auto& [platform, n] : kPlatformNames)
        if (n == name) return platform;
    return std::nullopt;
}

Engine::Engine(EngineOptions options)
    : random_(options.seed),
      settings_(options.settings ? std::move(options.settings) : std::make_unique<MemorySettings>()),
      scheduler_(time_),
      scene_(std::make_unique<Scene>(*this)),
      overlay_(std::make_unique<Scene>(*this)),
      platform_(options.platform) {
    log_.SetEcho(options.echoLog);
}

Engine::~Engine() {
    overlay_->DestroyAll();
    scene_->DestroyAll();
    scheduler_.Clear();
    for (auto& s : subsystems_) s->SceneUnloaded();
    overlay_.reset();
    scene_.reset();
    found_.clear();
    for (auto* phase : {&beginFrame_, &physicsStep_, &navigation_, &animation_, &draw_}) phase->clear();
    subsystems_.clear();
}

GameObject& Engine::CreateObject(std::string name, Transform* parent) { return scene_->CreateObject(std::move(name), parent); }

GameObject* Engine::Instantiate(std::string_view templateName, glm::vec3 position, glm::quat rotation, Transform* parent) {
    const TemplateBuilder* build = templates_.Get(templateName);
    if (!build) {
        if (templates_.FirstMiss(templateName)) log_.Info("Missing template: {}", templateName);
        return nullptr;
    }
    scene_->BeginBuild();
    GameObject& root = scene_->CreateObject(std::string(templateName));
    (*build)(root);
    if (parent) root.transform().SetParent(parent, false);
    root.transform().SetPosition(position);
    root.transform().SetRotation(rotation);
    scene_->EndBuild();
    return &root;
}

void Engine::Destroy(GameObject& object, float delay) {
    if (delay > 0)
        scheduler_.DestroyLater(object, delay);
    else
        scene_->RequestDestroy(object);
}

void Engine::Destroy(Component& component) { scene_->RequestDestroy(component); }

// An object whose destruction was asked for is still there until the end of
// the frame, and gets its entries until then (see PhysicsWorld.hpp).
void Engine::DispatchTriggerEnter(GameObject& target, Collider& other) {
    if (!target.activeInHierarchy()) return;
    // Only behaviours whose class handles entries: the others' handler is empty. A
    // behaviour added by an earlier handler waits for the next entry, so they are
    // listed first (on the stack while they are few, as they nearly always are).
    constexpr std::size_t kFew = 8;
    Behaviour* few[kFew];
    std::vector<Behaviour*> many;
    std::size_t n = 0;
    for (auto& c : target.components()) {
        if (!c->handlesTriggerEntries_) continue;
        auto* b = static_cast<Behaviour*>(c.get());
        if (n < kFew)
            few[n] = b;
        else {
            if (many.empty()) many.assign(few, few + kFew);
            many.push_back(b);
        }
        ++n;
    }
    Behaviour* const* receivers = n <= kFew ? few : many.data();
    for (std::size_t i = 0; i < n; ++i)
        if (Behaviour* b = receivers[i]; b->started() && b->isActiveAndEnabled()) b->OnTriggerEnter(other);
}

void Engine::LoadScene(int buildIndex) {
    if (!registry_.ByIndex(buildIndex)) {
        log_.Info("No scene with build index {}", buildIndex);
        return;
    }
    pendingScene_ = buildIndex;
}

void Engine::LoadScene(std::string_view name) {
    if (const SceneEntry* e = registry_.ByName(name))
        pendingScene_ = e->index;
    else
        log_.Info("No scene named {}", name);
}

void Engine::LoadSceneNow(int buildIndex) {
    pendingScene_ = buildIndex;
    if (inFrame_ || switching_) {
        // The frame is still walking the behaviours the switch would free.
        log_.Info("LoadSceneNow({}) during a frame: the scene changes at the end of it", buildIndex);
        return;
    }
    SwitchScene();
}

void Engine::SwitchScene() {
    const SceneEntry* entry = registry_.ByIndex(*pendingScene_);
    pendingScene_.reset();
    if (!entry) return;
    switching_ = true;
    scene_->DestroyAll();
    scheduler_.Clear();
    for (auto& s : subsystems_) s->SceneUnloaded();
    activeSceneIndex_ = entry->index;
    activeSceneName_ = entry->name;
    scene_->BeginBuild();
    entry->build(*this);
    scene_->EndBuild();
    for (auto& s : subsystems_) s->SceneLoaded();
    switching_ = false;
}

// The frame, in order:
//  1. input;
//  2. fixed steps at 50 Hz from an accumulator of scaled time (at most
//     `maxPhysicsStepsPerFrame`): pending on-starts, the behaviours' physics steps,
//     then the physics subsystem (transforms to bodies, world step, bodies to
//     transforms, trigger entries);
//  3. pending on-starts; 4. frame steps; 5. due delayed and repeating calls and
//     timed destructions; 6. timed sequences whose waits ended; 7. navigation;
//  8. animation and its events; 9. end-of-frame destruction, then a scene change;
// 10. drawing. An object whose destruction was asked for is still there until
// step 9; if it had not started yet, it never will.
// A frame length that is not a number or is negative counts as 0 (a frame with
// no time); one beyond kMaxFrameSeconds (infinity too) counts as that.
void Engine::Frame(float dt) {
    dt = std::isnan(dt) || dt < 0 ? 0.f : std::min(dt, kMaxFrameSeconds);
    struct InFrame {
        bool& flag;
        explicit InFrame(bool& f) : flag(f) { flag = true; }
        ~InFrame() { flag = false; }
    } inFrame(inFrame_);
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;
    ++time_.frameCount;

    for (Subsystem* s : beginFrame_) s->BeginFrame();

    physicsAccumulator_ += time_.deltaTime;
    const float frameDelta = time_.deltaTime;
    int steps = 0;
    while (physicsAccumulator_ + 1e-9 >= time_.fixedDeltaTime && steps < time_.maxPhysicsStepsPerFrame) {
        physicsAccumulator_ -= time_.fixedDeltaTime;
        ++steps;
        time_.inPhysicsStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        scene_->RunPendingStarts();
        scene_->RunPhysicsSteps();
        for (Subsystem* s : physicsStep_) s->PhysicsStep(time_.fixedDeltaTime);
        time_.inPhysicsStep = false;
        time_.deltaTime = frameDelta;
    }
    if (steps == time_.maxPhysicsStepsPerFrame)
        physicsAccumulator_ = std::min(physicsAccumulator_, static_cast<double>(time_.fixedDeltaTime));

    scene_->RunPendingStarts();
    scene_->RunFrameSteps();
    scheduler_.RunDueCalls();
    scheduler_.RunDueRoutines();
    for (Subsystem* s : navigation_) s->Navigation(time_.deltaTime);
    for (Subsystem* s : animation_) s->Animation(time_.deltaTime, time_.unscaledDeltaTime);

    scene_->FlushDestroyed();
    if (pendingScene_ && (!sceneGate_ || sceneGate_(*pendingScene_))) SwitchScene();

    for (Subsystem* s : draw_) s->Draw();
}

}  // namespace engine
