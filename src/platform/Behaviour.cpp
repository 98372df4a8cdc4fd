/*
 * Holds two tables, one of plain methods and one of factories for timed sequences, and searches
 * them by name from front to back. Delays, repeats and running sequences are kept by the engine's
 * scheduler, which is handed this behaviour along with the name. Expose and ExposeRoutine touch
 * only the tables, so a constructor may call them; whatever goes through engine() needs the owning
 * object to be set first.
 */
#include "platform/Behaviour.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"

namespace engine {

// Exposing a name again replaces its method, so a derived constructor can put its own in place of
// the base's.
void Behaviour::Expose(std::string name, std::function<void()> method) {
    for (auto& [n, m] : methods_)
        if (n == name) {
            m = std::move(method);
            return;
        }
    methods_.emplace_back(std::move(name), std::move(method));
}

void Behaviour::ExposeRoutine(std::string name, std::function<Routine()> factory) {
    routines_.emplace_back(std::move(name), std::move(factory));
}

// Methods are searched before sequences, so a name in both tables runs the method. True means the
// name was found; for a sequence it doesn't mean that the sequence has finished.
bool Behaviour::CallMethod(std::string_view name) {
    for (auto& [n, m] : methods_)
        if (n == name) {
            m();
            return true;
        }
    for (auto& [n, f] : routines_)
        if (n == name) {
            StartCoroutine(name, f());
            return true;
        }
    return false;
}

bool Behaviour::HasMethod(std::string_view name) const {
    for (auto& [n, m] : methods_)
        if (n == name) return true;
    for (auto& [n, f] : routines_)
        if (n == name) return true;
    return false;
}

// The -1 fills the place of the period, which a single call doesn't have.
void Behaviour::Invoke(std::string_view method, float delay) { engine().scheduler().Invoke(*this, method, delay, -1); }
void Behaviour::InvokeRepeating(std::string_view method, float delay, float period) {
    engine().scheduler().Invoke(*this, method, delay, period);
}
void Behaviour::CancelInvoke() { engine().scheduler().Cancel(*this); }
void Behaviour::CancelInvoke(std::string_view method) { engine().scheduler().Cancel(*this, method); }
bool Behaviour::IsInvoking(std::string_view method) const { return engine().scheduler().IsInvoking(*this, method); }

void Behaviour::StartCoroutine(std::string_view name) {
    for (auto& [n, f] : routines_)
        if (n == name) {
            // The factory makes a fresh Routine for each start, so a sequence begins again from
            // its top.
            StartCoroutine(name, f());
            return;
        }
    // An unknown name is only logged; unlike CallMethod, this gives the caller no result to test.
    log().Info("No timed sequence named {} on {}", name, gameObject().name);
}
void Behaviour::StartCoroutine(std::string_view name, Routine routine) {
    engine().scheduler().Start(*this, name, std::move(routine));
}
void Behaviour::StopCoroutine(std::string_view name) { engine().scheduler().Stop(*this, name); }
void Behaviour::StopAllCoroutines() { engine().scheduler().StopAll(*this); }
bool Behaviour::IsRunning(std::string_view name) const { return engine().scheduler().IsRunning(*this, name); }

Time& Behaviour::time() const { return engine().time(); }
Random& Behaviour::random() const { return engine().random(); }
Log& Behaviour::log() const { return engine().log(); }
SettingsStore& Behaviour::settings() const { return engine().settings(); }
GameObject* Behaviour::Find(std::string_view name) const { return engine().Find(name); }
GameObject* Behaviour::FindWithTag(std::string_view tag) const { return engine().FindWithTag(tag); }
std::vector<GameObject*> Behaviour::FindAllWithTag(std::string_view tag) const { return engine().FindAllWithTag(tag); }
// Gives null when no template has this name, so check the result before using it.
GameObject* Behaviour::Instantiate(std::string_view templateName, glm::vec3 position, glm::quat rotation,
                                   Transform* parent) const {
    return engine().Instantiate(templateName, position, rotation, parent);
}
void Behaviour::Destroy(GameObject& object, float delay) const { engine().Destroy(object, delay); }

}  // namespace engine
