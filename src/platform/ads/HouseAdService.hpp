#pragma once
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Subsystem.hpp"
#include "platform/ads/AdService.hpp"
#include "platform/ads/HouseAdScreen.hpp"
#include "platform/input/Input.hpp"

namespace engine {

class Engine;

// What the house service reports, for runs with no player to decide (headless,
// tests, bots) and to see every failure path:
//  - Complete: an advert runs its countdown to the end and closes itself,
//    completed; a player may still close it early (a rewarded one then counts as
//    skipped). The default everywhere.
//  - Skip: an advert closes itself early, skipped.
//  - FailInit, FailLoad, FailShow: that request fails (and what needs it after).
enum class HouseAdMode { Complete, Skip, FailInit, FailLoad, FailShow };
std::optional<HouseAdMode> HouseAdModeNamed(std::string_view name);  // "complete", "skip", "fail-init"...
std::string_view Name(HouseAdMode mode);

enum class AdFormat { Interstitial, Rewarded };

struct HouseAdTiming {
    float interstitialLength = 5.f;    // seconds an interstitial runs
    float interstitialCloseAfter = 2.f;  // before its close button shows
    float rewardedLength = 6.f;        // the countdown a reward needs
    float skipAfter = 1.f;             // when Skip closes an advert
};

// Our own advertising service, local and offline: it shows house adverts that
// content registers, full screen over the game, for the placements content
// declares.
//  - Initialise with any non-empty game identifier; loads and shows before it
//    (or after it failed) fail. A load picks the next house advert for the
//    placement; a show needs a loaded placement and uses it up.
//  - While an advert is up the game's time stands still (the time scale is 0)
//    and Input is muted, so every key and press goes to the advert alone. When it
//    closes the time scale comes back to what it was (unless the game set one of
//    its own meanwhile); the game reads input again from the next frame, so the
//    closing press never reaches it.
//  - The countdown runs on the engine's frame times, never the wall clock, and
//    the player closes it through recorded input (a press on CLOSE, or Escape or
//    Return), so a replay shows and closes every advert on the same frames.
//  - Answers go out at the start of a frame (this subsystem's BeginFrame), for
//    requests of earlier frames, in the order decided. It hears Input as a
//    listener, so it may sit anywhere among the subsystems; only what came in
//    after an advert went up counts for it.
class HouseAdService : public Subsystem, public AdService, public InputListener {
public:
    explicit HouseAdService(Engine& engine, HouseAdMode mode = HouseAdMode::Complete);

    // Content.
    void AddPlacement(std::string id, AdFormat format);
    void AddAdvert(HouseAdvert advert);
    HouseAdTiming timing;

    void SetMode(HouseAdMode mode) { mode_ = mode; }
    // Told "ad-show PLACEMENT" when an advert goes up and "ad-close COMPLETED" or
    // "ad-close SKIPPED" when it comes down, on that frame (recordings keep both).
    void Watch(std::function<void(const std::string& what)> watcher) { watcher_ = std::move(watcher); }
    HouseAdMode mode() const { return mode_; }

    void Initialize(const std::string& gameId, bool testMode, std::weak_ptr<AdInitListener> listener) override;
    void Load(const std::string& placement, std::weak_ptr<AdLoadListener> listener) override;
    void Show(const std::string& placement, std::weak_ptr<AdShowListener> listener) override;
    bool showing() const override { return up_.has_value(); }

    // The advert that is up.
    struct Up {
        std::string placement;
        AdFormat format = AdFormat::Interstitial;
        std::size_t advert = 0;  // index among the house adverts
        float length = 0;     // seconds it runs
        float elapsed = 0;
        float closeAfter = 0;
        std::weak_ptr<AdShowListener> listener;
        float savedTimeScale = 1;
    };
    const Up* up() const { return up_ ? &*up_ : nullptr; }
    bool initialized() const { return state_ == State::Ready; }
    bool loaded(std::string_view placement) const { return loaded_.contains(std::string(placement)); }
    const HouseAdScreen& screen() const { return screen_; }

    // What the close button does; false while it cannot close yet.
    bool Close();
    // A press on the advert itself.
    void Click();

    void BeginFrame() override;
    void TookIn(const std::vector<InputEvent>& events) override;

private:
    enum class State { None, Ready, Failed };
    void Answer(std::function<void()> deliver);
    void TakeDown(AdCompletion how);
    void Refresh();
    void ReadInput();
    Input* input();

    Engine& engine_;
    HouseAdMode mode_;
    State state_ = State::None;
    bool testMode_ = true;
    std::map<std::string, AdFormat, std::less<>> placements_;
    std::vector<HouseAdvert> adverts_;
    std::size_t nextAdvert_ = 0;
    std::map<std::string, std::size_t, std::less<>> loaded_;
    std::optional<Up> up_;
    HouseAdScreen screen_;
    Input* input_ = nullptr;
    bool unmuteNextFrame_ = false;
    std::function<void(const std::string&)> watcher_;
    std::array<HouseAdScreen::Hit, kMaxPointers> pressed_{};
    std::vector<InputEvent> heard_;  // since the advert went up, not yet read

    struct Pending {
        long frame;
        std::function<void()> deliver;
    };
    std::vector<Pending> pending_;
};

}  // namespace engine
