/*
 * Registers the surface with the navigation system on attach and removes it on detach; without
 * that system, neither does anything.
 */
#include "platform/navigation/NavMeshSurface.hpp"

#include "platform/Engine.hpp"
#include "platform/navigation/NavigationSystem.hpp"

namespace engine {

void NavMeshSurface::OnAttached() {
    system_ = engine().GetSubsystem<NavigationSystem>();
    if (system_) system_->Add(*this);
}

void NavMeshSurface::OnDetached() {
    if (system_) system_->Remove(*this);
    system_ = nullptr;
}

}  // namespace engine
