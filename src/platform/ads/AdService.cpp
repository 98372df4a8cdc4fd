/*
 * Maps the advert enums to fixed names and finds the service among the engine's subsystems. The
 * names are string literals, so the returned views stay valid for the whole run.
 */
#include "platform/ads/AdService.hpp"

#include "platform/Engine.hpp"

namespace engine {

std::string_view Name(AdInitError e) {
    switch (e) {
        case AdInitError::InternalError: return "INTERNAL_ERROR";
        case AdInitError::InvalidArgument: return "INVALID_ARGUMENT";
        default: return "UNKNOWN";
    }
}

std::string_view Name(AdLoadError e) {
    switch (e) {
        case AdLoadError::InitializeFailed: return "INITIALIZE_FAILED";
        case AdLoadError::InvalidArgument: return "INVALID_ARGUMENT";
        case AdLoadError::NoFill: return "NO_FILL";
        // InternalError lands here together with any value that has no case, so a new enumerator
        // prints this name until it gets its own.
        default: return "INTERNAL_ERROR";
    }
}

std::string_view Name(AdShowError e) {
    switch (e) {
        case AdShowError::NotInitialized: return "NOT_INITIALIZED";
        case AdShowError::NotReady: return "NOT_READY";
        case AdShowError::InvalidArgument: return "INVALID_ARGUMENT";
        case AdShowError::AlreadyShowing: return "ALREADY_SHOWING";
        default: return "INTERNAL_ERROR";
    }
}

std::string_view Name(AdCompletion c) { return c == AdCompletion::Completed ? "COMPLETED" : "SKIPPED"; }

// Looked up afresh on each call; callers must handle null.
AdService* Ads(Engine& engine) { return engine.GetSubsystem<AdService>(); }

}  // namespace engine
