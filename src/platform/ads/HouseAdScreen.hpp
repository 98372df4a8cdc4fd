#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/Color.hpp"
#include "platform/Ref.hpp"
#include "platform/render/Sprite.hpp"

namespace engine {

class Button;
class Engine;
class GameObject;
class Image;
class Text;

// One house advert as content gives it: a headline, a few words, a picture.
struct HouseAdvert {
    std::string title;
    std::string body;
    SpriteRef picture;
    Color background{0.1f, 0.3f, 0.55f, 1.f};
    Color accent{1.f, 0.85f, 0.2f, 1.f};
};

// The full-screen advert, built once in the engine's overlay and switched on
// and off: its tag line, headline, picture, words, the countdown under them and
// the close button in the top right corner.
class HouseAdScreen {
public:
    explicit HouseAdScreen(Engine& engine) : engine_(engine) {}

    void Show(const HouseAdvert& advert, bool testMode);
    // The line under the advert and whether the close button is there.
    void Update(const std::string& countdown, bool closable);
    void Hide();
    bool shown() const;

    enum class Hit { Nothing, Close, Advert };
    // What a press at this screen position (logical pixels, y down) lands on.
    Hit HitTest(glm::vec2 screen) const;

    const Text* countdownText() const { return countdown_.get(); }

private:
    void Build();

    Engine& engine_;
    Ref<GameObject> root_;
    Ref<Image> backdrop_, picture_;
    Ref<Text> tag_, title_, body_, countdown_;
    Ref<Button> close_;
};

}  // namespace engine
