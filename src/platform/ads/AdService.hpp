#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Engine;

// The advertising service the game talks to: initialise once with a game
// identifier, load a placement, show it. Every request is answered through its
// listener exactly once per callback that applies, on the main thread, at the
// start of a frame later than the one that asked (never inside the call), in the
// order the answers were decided. A listener that is gone by then (a destroyed
// behaviour) is skipped. A show's answers are: started, then clicked (any number
// of times, while up) and complete with how it ended; or only failed.

enum class AdInitError { Unknown, InternalError, InvalidArgument };
enum class AdLoadError { InitializeFailed, InternalError, InvalidArgument, NoFill };
enum class AdShowError { NotInitialized, NotReady, InternalError, InvalidArgument, AlreadyShowing };
// Only Completed (watched to the end) earns a reward.
enum class AdCompletion { Completed, Skipped };

// The names the log lines print ("NOT_READY").
std::string_view Name(AdInitError e);
std::string_view Name(AdLoadError e);
std::string_view Name(AdShowError e);
std::string_view Name(AdCompletion c);

class AdInitListener {
public:
    virtual ~AdInitListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(AdInitError error, const std::string& message) = 0;
};

class AdLoadListener {
public:
    virtual ~AdLoadListener() = default;
    virtual void OnAdLoaded(const std::string& placement) = 0;
    virtual void OnAdFailedToLoad(const std::string& placement, AdLoadError error, const std::string& message) = 0;
};

class AdShowListener {
public:
    virtual ~AdShowListener() = default;
    virtual void OnShowFailure(const std::string& placement, AdShowError error, const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placement) = 0;
    virtual void OnShowClick(const std::string& placement) = 0;
    virtual void OnShowComplete(const std::string& placement, AdCompletion state) = 0;
};

class AdService {
public:
    virtual ~AdService() = default;
    virtual void Initialize(const std::string& gameId, bool testMode, std::weak_ptr<AdInitListener> listener) = 0;
    virtual void Load(const std::string& placement, std::weak_ptr<AdLoadListener> listener) = 0;
    virtual void Show(const std::string& placement, std::weak_ptr<AdShowListener> listener) = 0;
    virtual bool showing() const = 0;  // an advert is up
};

// The engine's advertising service; none when the program runs without one.
AdService* Ads(Engine& engine);

// A listener handle for a behaviour (or any component) that implements L: it
// shares the component's life, so answers stop once the component is gone.
template <class L, class C>
std::weak_ptr<L> AsListener(C& component) {
    return std::shared_ptr<L>(component.shared_from_this(), static_cast<L*>(&component));
}

}  // namespace engine
