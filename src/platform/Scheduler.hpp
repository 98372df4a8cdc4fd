#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/Ref.hpp"
#include "platform/Routine.hpp"

namespace engine {

class Behaviour;
class GameObject;
struct Time;

// Delayed calls, repeating calls, timed sequences and timed destructions, all in
// scaled game time. The clock of a call or a sequence stands still while its
// behaviour is switched off, so it fires later by the time it spent switched off.
class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();

    void Invoke(Behaviour& owner, std::string_view method, double delay, double period);
    void Cancel(const Behaviour& owner);
    void Cancel(const Behaviour& owner, std::string_view method);
    bool IsInvoking(const Behaviour& owner, std::string_view method) const;

    void Start(Behaviour& owner, std::string_view name, Routine routine);
    void Stop(const Behaviour& owner, std::string_view name);
    void StopAll(const Behaviour& owner);
    bool IsRunning(const Behaviour& owner, std::string_view name) const;

    void DestroyLater(GameObject& object, double delay);

    void RunDueCalls();       // also the timed destructions
    void RunDueRoutines();
    // Drops what belongs to behaviours destroyed this frame (isGone(const Behaviour*)).
    template <class IsGone>
    void Forget(IsGone&& isGone) {
        std::erase_if(calls_, [&](const Call& c) { return isGone(c.owner); });
        for (auto& r : routines_)
            if (r.handle && isGone(r.owner)) {
                r.handle.destroy();
                r.handle = {};
            }
        std::erase_if(routines_, [](const Running& r) { return !r.handle; });
    }
    void Clear();

    std::size_t pendingCalls() const { return calls_.size(); }
    std::size_t runningRoutines() const { return routines_.size(); }

private:
    struct Call {
        Behaviour* owner;
        std::string method;
        double due;
        double period;  // < 0: once
        long seq;
        bool cancelled = false;
    };
    struct Running {
        Behaviour* owner;
        std::string name;
        Routine::Handle handle;
        double due;
        long sinceFrame;
        bool stopped = false;
    };
    struct TimedDestroy {
        Ref<GameObject> object;
        double due;
    };
    void Resume(std::size_t index);

    const Time& time_;
    std::vector<Call> calls_;
    std::vector<Running> routines_;
    std::vector<TimedDestroy> destroys_;
    long seq_ = 0;
    bool anyCancelled_ = false;  // some call is flagged cancelled and still listed
    int resumeDepth_ = 0;
};

}  // namespace engine
