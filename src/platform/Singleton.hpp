#pragma once
#include "platform/Behaviour.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"

namespace engine {

// The class-wide instance rule: the first live instance wins; a newcomer while
// one lives destroys its own scene object. An instance whose object is destroyed,
// or about to be, counts as absent, so a reloaded scene's objects take over.
template <class T>
class Singleton {
public:
    static T* Instance() {
        T* t = slot().get();
        if (t && (t->destroyRequested() || t->gameObject().destroyRequested())) return nullptr;
        return t;
    }

protected:
    // Call from OnCreate; false when this newcomer gave way (its object is being destroyed).
    static bool ClaimInstance(T& self) {
        T* current = Instance();
        if (current && current != &self) {
            self.engine().Destroy(self.gameObject());
            return false;
        }
        slot() = Ref<T>(std::static_pointer_cast<T>(self.shared_from_this()));
        return true;
    }

private:
    static Ref<T>& slot() {
        static Ref<T> instance;
        return instance;
    }
};

}  // namespace engine
