/*
 * Holds an agent's destination and reports its progress from the Detour crowd. SetDestination and
 * ResetPath only record the wish and set targetDirty_; NavigationSystem acts on it in its next
 * update. The queries read the live crowd agent, and have answers ready for when there is none.
 */
#include "platform/navigation/NavMeshAgent.hpp"

#include <limits>

#include <DetourCrowd.h>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/navigation/NavigationSystem.hpp"

namespace engine {

static const dtCrowdAgent* CrowdAgent(const NavigationSystem* system, int index) {
    if (!system || index < 0 || !system->crowd()) return nullptr;
    return system->crowd()->getAgent(index);
}

// True means recorded, not reachable. Clearing arrived_ makes even the same destination start a
// new walk.
bool NavMeshAgent::SetDestination(glm::vec2 target) {
    destination_ = target;
    targetDirty_ = true;
    arrived_ = false;
    return true;
}

void NavMeshAgent::ResetPath() {
    destination_.reset();
    targetDirty_ = true;
    arrived_ = false;
}

// The transform moves first because WarpNow places the agent from it. It stays moved even when the
// result is false.
bool NavMeshAgent::Warp(glm::vec2 position) {
    glm::vec3 p = transform().position();
    transform().SetPosition({position.x, position.y, p.z});
    return system_ && system_->WarpNow(*this);
}

// Arrival resets the crowd's target, so arrived_ has to count as having a path.
bool NavMeshAgent::hasPath() const {
    const dtCrowdAgent* ag = CrowdAgent(system_, crowdIndex_);
    return ag && destination_ && (arrived_ || (!targetDirty_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID));
}

bool NavMeshAgent::pathPending() const {
    const dtCrowdAgent* ag = CrowdAgent(system_, crowdIndex_);
    if (!destination_ || arrived_) return false;
    if (!ag || targetDirty_) return true;
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavMeshAgent::remainingDistance() const {
    if (!destination_ || arrived_) return 0.f;
    const dtCrowdAgent* ag = CrowdAgent(system_, crowdIndex_);
    if (!ag) return std::numeric_limits<float>::infinity();
    glm::vec2 at(ag->npos[0], ag->npos[2]);
    // No usable path yet: a straight line to the last snapped target stands in.
    if (targetDirty_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return glm::distance(at, snappedTarget_);
    // Along the corners Detour has looked ahead, then straight on to the target.
    const float* target = ag->corridor.getTarget();
    glm::vec2 end(target[0], target[2]);
    // From (0,0) by corner (3,4) to (3,10) gives 5 + 6 = 11.
    float d = 0;
    glm::vec2 prev = at;
    for (int i = 0; i < ag->ncorners; ++i) {
        glm::vec2 c(ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 2]);
        d += glm::distance(prev, c);
        prev = c;
    }
    return d + glm::distance(prev, end);
}

glm::vec3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* ag = CrowdAgent(system_, crowdIndex_);
    return ag ? glm::vec3(ag->vel[0], ag->vel[2], 0.f) : glm::vec3(0.f);
}

void NavMeshAgent::OnAttached() {
    system_ = engine().GetSubsystem<NavigationSystem>();
    if (system_) system_->Add(*this);
}

void NavMeshAgent::OnDetached() {
    if (system_) system_->Remove(*this);
    system_ = nullptr;
}

}  // namespace engine
