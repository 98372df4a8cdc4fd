/*
 * Runs one full-screen house advert at a time and reports to listeners through a queue of delayed
 * answers. Initialize, Load and Show change state at once but queue their answers, which
 * BeginFrame delivers in a later frame. Load reserves an advert for a placement, Show turns that
 * reservation into up_, and TakeDown ends it. BeginFrame drives the rest in a fixed order: unmute,
 * advance the clock, read the input TookIn collected, then close or redraw, and finally deliver.
 */
#include "platform/ads/HouseAdService.hpp"

#include <cmath>

#include <fmt/format.h>

#include "platform/Component.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"

namespace engine {

namespace {

struct ModeName {
    HouseAdMode mode;
    std::string_view name;
};
// Serves both lookups below, so a mode without a row here cannot be chosen by name and prints as
// "?".
constexpr ModeName kModes[] = {{HouseAdMode::Complete, "complete"},
                               {HouseAdMode::Skip, "skip"},
                               {HouseAdMode::FailInit, "fail-init"},
                               {HouseAdMode::FailLoad, "fail-load"},
                               {HouseAdMode::FailShow, "fail-show"}};

// A listener that is a component being destroyed hears nothing more.
template <class L>
bool Gone(L& listener) {
    // A listener that isn't a Component makes the cast null and counts as still there; its weak
    // pointer alone then decides.
    auto* c = dynamic_cast<Component*>(&listener);
    return c && (c->destroyRequested() || c->gameObject().destroyRequested());
}

template <class L, class F>
std::function<void()> To(const std::weak_ptr<L>& listener, F call) {
    // Holds the listener weakly, so a queued answer doesn't keep it alive. Both checks run at
    // delivery, since the listener may go away between request and answer.
    return [listener, call = std::move(call)] {
        if (auto l = listener.lock(); l && !Gone(*l)) call(*l);
    };
}

}  // namespace

std::optional<HouseAdMode> HouseAdModeNamed(std::string_view name) {
    for (const ModeName& m : kModes)
        if (m.name == name) return m.mode;
    return std::nullopt;
}

std::string_view Name(HouseAdMode mode) {
    for (const ModeName& m : kModes)
        if (m.mode == mode) return m.name;
    return "?";
}

HouseAdService::HouseAdService(Engine& engine, HouseAdMode mode) : engine_(engine), mode_(mode), screen_(engine) {}

void HouseAdService::AddPlacement(std::string id, AdFormat format) { placements_[std::move(id)] = format; }

void HouseAdService::AddAdvert(HouseAdvert advert) { adverts_.push_back(std::move(advert)); }

Input* HouseAdService::input() {
    // Caching the pointer makes the service register as a listener once; while there is no Input
    // subsystem, each call looks again.
    if (!input_ && (input_ = engine_.GetSubsystem<Input>())) input_->AddListener(*this);
    return input_;
}

void HouseAdService::TookIn(const std::vector<InputEvent>& events) {
    if (up_) heard_.insert(heard_.end(), events.begin(), events.end());
}

void HouseAdService::Answer(std::function<void()> deliver) {
    pending_.push_back({engine_.time().frameCount, std::move(deliver)});
}

void HouseAdService::Initialize(const std::string& gameId, bool testMode, std::weak_ptr<AdInitListener> listener) {
    testMode_ = testMode;
    // Checked before the identifier, so this mode fails with InternalError even when gameId is
    // empty.
    if (mode_ == HouseAdMode::FailInit) {
        state_ = State::Failed;
        Answer(To(listener, [](AdInitListener& l) {
            l.OnInitializationFailed(AdInitError::InternalError, "the advertising service is set to fail (--ads fail-init)");
        }));
        return;
    }
    if (gameId.empty()) {
        state_ = State::Failed;
        Answer(To(listener, [](AdInitListener& l) {
            l.OnInitializationFailed(AdInitError::InvalidArgument, "no game identifier");
        }));
        return;
    }
    // Takes effect before the listener hears of it: a Load later in the same frame already passes
    // the state check.
    state_ = State::Ready;
    Answer(To(listener, [](AdInitListener& l) { l.OnInitializationComplete(); }));
}

void HouseAdService::Load(const std::string& placement, std::weak_ptr<AdLoadListener> listener) {
    // The queued lambda copies placement, error and message, because it runs after this call's
    // references are gone.
    auto fail = [&](AdLoadError error, std::string message) {
        Answer(To(listener, [placement, error, message](AdLoadListener& l) {
            l.OnAdFailedToLoad(placement, error, message);
        }));
    };
    if (state_ != State::Ready) return fail(AdLoadError::InitializeFailed, "the advertising service is not initialised");
    if (!placements_.contains(placement)) return fail(AdLoadError::InvalidArgument, "no placement with that name");
    if (mode_ == HouseAdMode::FailLoad) return fail(AdLoadError::NoFill, "no advert to fill it (--ads fail-load)");
    if (adverts_.empty()) return fail(AdLoadError::NoFill, "no house adverts");
    // One counter serves all placements: with 3 adverts, successive loads get 0, 1, 2, 0. Loading
    // a placement that is already loaded replaces its advert with the next one.
    loaded_[placement] = nextAdvert_++ % adverts_.size();
    Answer(To(listener, [placement](AdLoadListener& l) { l.OnAdLoaded(placement); }));
}

void HouseAdService::Show(const std::string& placement, std::weak_ptr<AdShowListener> listener) {
    auto fail = [&](AdShowError error, std::string message) {
        Answer(To(listener, [placement, error, message](AdShowListener& l) {
            l.OnShowFailure(placement, error, message);
        }));
    };
    if (state_ != State::Ready) return fail(AdShowError::NotInitialized, "the advertising service is not initialised");
    if (up_) return fail(AdShowError::AlreadyShowing, "another advert is showing");
    auto p = placements_.find(placement);
    if (p == placements_.end()) return fail(AdShowError::InvalidArgument, "no placement with that name");
    if (mode_ == HouseAdMode::FailShow) return fail(AdShowError::InternalError, "the advert could not play (--ads fail-show)");
    auto l = loaded_.find(placement);
    if (l == loaded_.end()) return fail(AdShowError::NotReady, "the placement is not loaded");

    Up up;
    up.placement = placement;
    up.format = p->second;
    up.advert = l->second;
    // Used up only after all checks have passed, so a show refused because another advert is up
    // keeps its load.
    loaded_.erase(l);
    const bool rewarded = up.format == AdFormat::Rewarded;
    up.length = rewarded ? timing.rewardedLength : timing.interstitialLength;
    up.closeAfter = rewarded ? 0.f : timing.interstitialCloseAfter;
    up.listener = listener;
    // Must be read before the scale is set to 0 on the next line, or TakeDown would restore 0.
    up.savedTimeScale = engine_.time().timeScale;
    engine_.time().timeScale = 0;
    if (Input* in = input()) in->Mute(true);
    unmuteNextFrame_ = false;
    // With no press remembered, a pointer already down when the advert appears does nothing on
    // release.
    pressed_.fill(HouseAdScreen::Hit::Nothing);
    heard_.clear();
    up_ = std::move(up);
    screen_.Show(adverts_[up_->advert], testMode_);
    Refresh();
    if (watcher_) watcher_("ad-show " + placement);
    Answer(To(listener, [placement](AdShowListener& s) { s.OnShowStart(placement); }));
}

bool HouseAdService::Close() {
    // With the default interstitial times (5 s long, closable after 2), a close at 1.9 is refused,
    // at 3 gives Skipped and at 5 Completed. Rewarded adverts have closeAfter 0 and can be closed
    // at once.
    if (!up_ || up_->elapsed < up_->closeAfter) return false;
    TakeDown(up_->elapsed >= up_->length ? AdCompletion::Completed : AdCompletion::Skipped);
    return true;
}

void HouseAdService::Click() {
    if (!up_) return;
    Answer(To(up_->listener, [placement = up_->placement](AdShowListener& s) { s.OnShowClick(placement); }));
}

void HouseAdService::TakeDown(AdCompletion how) {
    // Moved out first, since the listener, placement and saved scale are needed after up_ is
    // emptied; the watcher then already sees no advert showing.
    Up up = std::move(*up_);
    up_.reset();
    screen_.Hide();
    // The game may have set a time scale of its own meanwhile; that one stays.
    if (engine_.time().timeScale == 0) engine_.time().timeScale = up.savedTimeScale;
    unmuteNextFrame_ = true;
    if (watcher_) watcher_(std::string("ad-close ") + std::string(Name(how)));
    Answer(To(up.listener, [placement = up.placement, how](AdShowListener& s) { s.OnShowComplete(placement, how); }));
}

void HouseAdService::Refresh() {
    if (!up_) return;
    // Rounded up, so 0 appears only when the time has run out: 3.2 s into a 6 s advert leaves 2.8
    // and shows 3.
    const int left = static_cast<int>(std::ceil(std::max(0.f, up_->length - up_->elapsed)));
    std::string line;
    if (up_->format == AdFormat::Rewarded)
        line = left > 0 ? fmt::format("Your reward in {}  -  closing it now earns nothing", left) : "Reward earned!";
    else
        line = fmt::format("The game goes on in {}", left);
    screen_.Update(line, up_->elapsed >= up_->closeAfter);
}

void HouseAdService::ReadInput() {
    std::vector<InputEvent> events;
    events.swap(heard_);
    for (const InputEvent& e : events) {
        // A close earlier in this batch ends the reading; the remaining events are dropped.
        if (!up_) return;
        switch (e.kind) {
            case InputEvent::PointerDown:
                if (e.pointer < pressed_.size()) pressed_[e.pointer] = screen_.HitTest(e.position);
                break;
            case InputEvent::PointerUp: {
                if (e.pointer >= pressed_.size()) break;
                const HouseAdScreen::Hit was = pressed_[e.pointer];
                pressed_[e.pointer] = HouseAdScreen::Hit::Nothing;
                // Acts only if press and release land on the same target, so sliding off the close
                // button cancels the press.
                if (was == HouseAdScreen::Hit::Nothing || screen_.HitTest(e.position) != was) break;
                if (was == HouseAdScreen::Hit::Close)
                    Close();
                else
                    Click();
                break;
            }
            case InputEvent::KeyDown:
                if (e.key == Key::Escape || e.key == Key::Return) Close();
                break;
            default: break;
        }
    }
}

void HouseAdService::BeginFrame() {
    input();  // from the first frame on, to hear it
    if (unmuteNextFrame_ && !up_) {
        if (Input* in = input()) in->Mute(false);
    }
    // Cleared before the code below, where TakeDown may set it again for the next frame.
    unmuteNextFrame_ = false;

    if (up_) {
        // Advanced before input is read, so a close in the frame that reaches the full length
        // counts as Completed.
        up_->elapsed += engine_.time().unscaledDeltaTime;
        ReadInput();
    }
    if (up_) {
        // Capped at half the length, so a short advert still ends as skipped: one of 1.5 s closes
        // at 0.75 instead of 1.
        if (mode_ == HouseAdMode::Skip && up_->elapsed >= std::min(timing.skipAfter, up_->length / 2))
            TakeDown(AdCompletion::Skipped);
        else if (up_->elapsed >= up_->length)
            TakeDown(AdCompletion::Completed);
        else
            Refresh();
    }

    // Answers of earlier frames; those decided now wait for the next one.
    if (pending_.empty()) return;
    const long now = engine_.time().frameCount;
    std::vector<Pending> due, later;
    // An answer stamped 10 goes out once the frame count is 11. The queue is split before delivery
    // because a listener may call Load or Show, which append to pending_.
    for (Pending& p : pending_) (p.frame < now ? due : later).push_back(std::move(p));
    pending_ = std::move(later);
    for (Pending& p : due) p.deliver();
}

}  // namespace engine
