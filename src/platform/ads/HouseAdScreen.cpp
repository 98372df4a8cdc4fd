/*
 * Builds a full-screen advert once from UI objects in the engine's overlay, then refills and
 * toggles that same tree for each advert. Show fills in the content and hides the close button,
 * Update changes the countdown and decides when the button appears, and Hide switches the root off
 * without destroying anything. HitTest lays the overlay out again to tell a press on the button
 * from one on the advert. The refs kept by Build are what the other methods work through, so those
 * check root_ first.
 */
#include "platform/ads/HouseAdScreen.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/render/Screen.hpp"
#include "platform/ui/UI.hpp"
#include "platform/ui/UILayout.hpp"

namespace engine {

namespace {

// Where things sit, in logical pixels: anchor (0..1, bottom left), offset, size.
struct Place {
    glm::vec2 anchor, offset, size;
};
constexpr Place kTag{{0.f, 1.f}, {130.f, -34.f}, {220.f, 36.f}};
constexpr Place kClose{{1.f, 1.f}, {-86.f, -44.f}, {140.f, 56.f}};
constexpr Place kTitle{{0.5f, 1.f}, {0.f, -140.f}, {1100.f, 96.f}};
constexpr Place kPicture{{0.5f, 0.5f}, {-330.f, -30.f}, {300.f, 300.f}};
constexpr Place kBody{{0.5f, 0.5f}, {170.f, -30.f}, {620.f, 300.f}};
constexpr Place kCountdown{{0.5f, 0.f}, {0.f, 70.f}, {1100.f, 50.f}};
constexpr int kTagFont = 20, kTitleFont = 66, kBodyFont = 34, kCountdownFont = 30, kCloseFont = 26;
const Color kInk{0.08f, 0.07f, 0.12f, 1.f};
const Color kWhite{1.f, 1.f, 1.f, 1.f};
const Color kCloseColour{0.95f, 0.95f, 0.97f, 1.f};

// Shares the component's existing ownership record, so T must be the component's real type or a
// base of it.
template <class T>
Ref<T> RefTo(T& c) {
    return Ref<T>(std::static_pointer_cast<T>(c.shared_from_this()));
}

GameObject& Element(Engine& e, GameObject* parent, const char* name, const Place& p) {
    GameObject& o = e.overlay().CreateObject(name, parent ? &parent->transform() : nullptr);
    auto& r = o.AddComponent<RectTransform>();
    r.anchor = p.anchor;
    r.anchoredPosition = p.offset;
    r.sizeDelta = p.size;
    return o;
}

// Sets only font size and alignment; text and colour are left to the caller.
Text& Label(Engine& e, GameObject& parent, const char* name, const Place& p, int font, TextAlign align) {
    Text& t = Element(e, &parent, name, p).AddComponent<Text>();
    t.fontSize = font;
    t.align = align;
    return t;
}

}  // namespace

// The backdrop hangs under the canvas and everything else under the backdrop, so switching root_
// on or off covers the whole tree.
void HouseAdScreen::Build() {
    Engine& e = engine_;
    GameObject& canvas = e.overlay().CreateObject("Canvas");
    root_ = canvas.ref();
    Image& backdrop = Element(e, &canvas, "Backdrop", {{0.5f, 0.5f}, {0.f, 0.f},
                                                       {float(kLogicalWidth), float(kLogicalHeight)}})
                          .AddComponent<Image>();
    backdrop_ = RefTo(backdrop);
    GameObject& b = backdrop.gameObject();
    tag_ = RefTo(Label(e, b, "Tag", kTag, kTagFont, TextAlign::Left));
    title_ = RefTo(Label(e, b, "Title", kTitle, kTitleFont, TextAlign::Center));
    Image& picture = Element(e, &b, "Picture", kPicture).AddComponent<Image>();
    picture_ = RefTo(picture);
    body_ = RefTo(Label(e, b, "Body", kBody, kBodyFont, TextAlign::Left));
    countdown_ = RefTo(Label(e, b, "Countdown", kCountdown, kCountdownFont, TextAlign::Center));
    GameObject& close = Element(e, &b, "Close", kClose);
    close.AddComponent<Image>().color = kCloseColour;
    close_ = RefTo(close.AddComponent<Button>());
    // The label takes the button's own size, so its text is placed within the same rectangle.
    Text& closeText = Label(e, close, "Text", {{0.5f, 0.5f}, {0.f, 0.f}, kClose.size}, kCloseFont, TextAlign::Center);
    closeText.text = "CLOSE";
    closeText.color = kInk;
}

void HouseAdScreen::Show(const HouseAdvert& advert, bool testMode) {
    // Later adverts reuse the tree, so whatever varies between adverts must be written again
    // below, or the previous one's value would remain.
    if (!root_) Build();
    backdrop_->color = advert.background;
    tag_->text = testMode ? "TEST ADVERT" : "ADVERT";
    tag_->color = kWhite;
    title_->text = advert.title;
    title_->color = advert.accent;
    body_->text = advert.body;
    body_->color = kWhite;
    countdown_->color = advert.accent;
    // Stays empty until the first Update, so an old countdown is not seen.
    countdown_->text.clear();
    // The picture as large as fits, in whole pixels so pixel art stays crisp.
    Image& p = *picture_;
    p.sprite = advert.picture;
    // Without a picture the object is switched off, and its old size no longer matters.
    p.gameObject().SetActive(advert.picture != nullptr);
    if (advert.picture && advert.picture->width > 0 && advert.picture->height > 0) {
        // A 64 by 48 picture in the 300 by 300 box allows 4.68 and 6.25; the smaller, rounded
        // down, is 4, giving 256 by 192. One 400 wide allows 0.75, which rounds to 0 and is raised
        // to 1, so it keeps its own size and exceeds the box.
        const float scale = std::max(1.f, std::floor(std::min(kPicture.size.x / advert.picture->width,
                                                              kPicture.size.y / advert.picture->height)));
        p.gameObject().GetComponent<RectTransform>()->sizeDelta =
            glm::vec2(advert.picture->width, advert.picture->height) * scale;
    }
    // Each advert starts without a close button, even if the last one ended with it visible; the
    // root comes on last, once the content is in place.
    close_->gameObject().SetActive(false);
    root_->SetActive(true);
}

// Does nothing before the first Show has built the tree.
void HouseAdScreen::Update(const std::string& countdown, bool closable) {
    if (!root_) return;
    // Assigned only on a change, so calling this every frame with the same text costs one
    // comparison.
    if (countdown_->text != countdown) countdown_->text = countdown;
    close_->gameObject().SetActive(closable);
}

void HouseAdScreen::Hide() {
    if (GameObject* r = root_.get()) r->SetActive(false);
}

bool HouseAdScreen::shown() const {
    const GameObject* r = root_.get();
    return r && r->activeSelf();
}

// Takes a point in screen coordinates, the space ScreenRect returns, not the logical pixels used
// for placing.
HouseAdScreen::Hit HouseAdScreen::HitTest(glm::vec2 screen) const {
    if (!shown()) return Hit::Nothing;
    UILayout layout;
    layout.Build(engine_.overlay());
    // Matched by object address, so only the button's own rectangle counts, not its label's.
    for (const UIElement& el : layout.elements())
        if (el.object == &close_->gameObject() && UILayout::ScreenRect(el).Contains(screen)) return Hit::Close;
    return Hit::Advert;  // the advert covers the whole screen
}

}  // namespace engine
