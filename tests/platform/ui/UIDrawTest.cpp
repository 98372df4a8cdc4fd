#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/DrawFixture.hpp"
#include "platform/ui/FontLibrary.hpp"
#include "platform/ui/UI.hpp"

using namespace draw_test;
using engine::Color32;

namespace {

// The user interface drawn into the software surface, read back pixel by pixel.
struct UIDraw : DrawFixture {
    engine::GameObject& canvas = engine->CreateObject("Canvas");

    engine::GameObject& Element(glm::vec2 centre, glm::vec2 size) {
        auto& o = engine->CreateObject("element", &canvas.transform());
        auto& r = o.AddComponent<engine::RectTransform>();
        r.anchor = {0, 1};   // from the top left, as the screen counts
        r.anchoredPosition = {centre.x, -centre.y};
        r.sizeDelta = size;
        return o;
    }

    // How many pixels of the box are near a colour.
    int Count(glm::ivec2 from, glm::ivec2 to, Color32 c) {
        int n = 0;
        for (int y = from.y; y < to.y; ++y)
            for (int x = from.x; x < to.x; ++x) {
                Color32 p = Pixel(x, y);
                if (std::abs(p.r - c.r) < 40 && std::abs(p.g - c.g) < 40 && std::abs(p.b - c.b) < 40) ++n;
            }
        return n;
    }
};

TEST_F(UIDraw, ColourTagsPaintTheirPartOfTheText) {
    if (engine::FontLibrary::Locate("DejaVuSans.ttf").empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    auto& text = Element({640, 100}, {1000, 80}).AddComponent<engine::Text>();
    text.fontSize = 48;
    text.color = engine::Color(kWhite);
    text.text = "WWWW<color=#FF0000>WWWW</color>";
    Draw();
    // Centred: the white half left of the middle, the red half right of it.
    EXPECT_GT(Count({400, 60}, {640, 140}, kWhite), 200);
    EXPECT_EQ(Count({400, 60}, {640, 140}, kRed), 0);
    EXPECT_GT(Count({640, 60}, {880, 140}, kRed), 200);
    EXPECT_EQ(Count({640, 60}, {880, 140}, kWhite), 0);

    // A bad tag is drawn as typed: in white, and wider than the tagged text.
    text.text = "WWWW<color=#FF00>WWWW</color>";
    Draw();
    EXPECT_EQ(Count({0, 60}, {1280, 140}, kRed), 0);
    EXPECT_GT(Count({0, 60}, {400, 140}, kWhite), 50);

    // The text's own alpha fades all of it.
    text.text = "WWWW<color=#FF0000>WWWW</color>";
    text.color.a = 0.f;
    Draw();
    EXPECT_EQ(Count({0, 60}, {1280, 140}, kRed), 0);
    EXPECT_EQ(Count({0, 60}, {1280, 140}, kWhite), 0);
}

TEST_F(UIDraw, TextAlignsLeftAndRightInItsRectangle) {
    if (engine::FontLibrary::Locate("DejaVuSans.ttf").empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    auto& left = Element({640, 100}, {600, 60}).AddComponent<engine::Text>();
    left.text = "III";
    left.align = engine::TextAlign::Left;
    left.monospace = true;
    auto& right = Element({640, 300}, {600, 60}).AddComponent<engine::Text>();
    right.text = "III";
    right.align = engine::TextAlign::Right;
    Draw();
    EXPECT_GT(Count({340, 70}, {400, 130}, kWhite), 10);
    EXPECT_EQ(Count({400, 70}, {940, 130}, kWhite), 0);
    EXPECT_GT(Count({880, 270}, {940, 330}, kWhite), 10);
    EXPECT_EQ(Count({340, 270}, {880, 330}, kWhite), 0);
}

TEST_F(UIDraw, LongTextWrapsBetweenWordsToFitItsWidth) {
    if (engine::FontLibrary::Locate("DejaVuSans.ttf").empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    auto& text = Element({640, 360}, {200, 200}).AddComponent<engine::Text>();
    text.fontSize = 30;
    text.text = "WWW <color=#FF0000>WWW WWW</color> WWW";
    Draw();
    // Words of about 90 pixels: two to a line in 200 pixels, the red run broken across both.
    EXPECT_EQ(Count({0, 0}, {538, 720}, kWhite) + Count({742, 0}, {1280, 720}, kWhite), 0);
    EXPECT_GT(Count({540, 300}, {640, 360}, kWhite), 100);
    EXPECT_GT(Count({640, 300}, {740, 360}, kRed), 100);
    EXPECT_GT(Count({540, 360}, {640, 420}, kRed), 100);
    EXPECT_GT(Count({640, 360}, {740, 420}, kWhite), 100);

    text.wrap = false;   // one line, wider than the rectangle
    Draw();
    EXPECT_GT(Count({0, 0}, {538, 720}, kWhite), 50);
}

TEST_F(UIDraw, ImagesFillHorizontallyAndRadially) {
    auto& bar = Element({200, 100}, {200, 40}).AddComponent<engine::Image>();
    bar.color = engine::Color(kGreen);
    bar.fill = engine::ImageFill::Horizontal;
    bar.fillAmount = 0.25f;
    auto& dial = Element({600, 400}, {200, 200}).AddComponent<engine::Image>();
    dial.color = engine::Color(kBlue);
    dial.fill = engine::ImageFill::Radial;
    dial.fillAmount = 0.375f;   // from twelve o'clock round to half past four
    auto& plain = Element({1000, 100}, {100, 40}).AddComponent<engine::Image>();
    plain.color = engine::Color(kRed);
    plain.fillAmount = 0.f;     // no fill method: the amount is not used
    Draw();
    EXPECT_EQ(Pixel(105, 100), kGreen);
    EXPECT_EQ(Pixel(145, 100), kGreen);
    EXPECT_EQ(Pixel(155, 100), kBlack);
    EXPECT_EQ(Pixel(290, 100), kBlack);
    EXPECT_EQ(Pixel(650, 350), kBlue);   // top right quarter
    EXPECT_EQ(Pixel(650, 420), kBlue);   // start of the bottom right quarter
    EXPECT_EQ(Pixel(620, 490), kBlack);  // past half past four
    EXPECT_EQ(Pixel(550, 450), kBlack);  // bottom left
    EXPECT_EQ(Pixel(550, 350), kBlack);  // top left
    EXPECT_EQ(Pixel(1000, 100), kRed);
}

TEST_F(UIDraw, ButtonTintsItsImageAndSwitchedOffElementsAreNotDrawn) {
    auto& o = Element({200, 200}, {100, 100});
    o.AddComponent<engine::Image>().color = engine::Color(kWhite);
    auto& button = o.AddComponent<engine::Button>();
    button.disabledColor = engine::Color(1, 0, 0, 1);
    auto& hidden = Element({600, 200}, {100, 100});
    hidden.AddComponent<engine::Image>().color = engine::Color(kGreen);
    hidden.SetActive(false);
    auto& disabled = Element({900, 200}, {100, 100}).AddComponent<engine::Image>();
    disabled.SetEnabled(false);
    Draw();
    EXPECT_EQ(Pixel(200, 200), kWhite);
    EXPECT_EQ(Pixel(600, 200), kBlack);
    EXPECT_EQ(Pixel(900, 200), kBlack);
    button.interactable = false;
    Draw();
    EXPECT_EQ(Pixel(200, 200), kRed);
}

TEST_F(UIDraw, SlicedImageKeepsItsBorderInScreenPixels) {
    auto frame = std::make_shared<engine::Sprite>();
    frame->width = frame->height = 6;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) frame->pixels.push_back(x < 2 || x > 3 || y < 2 || y > 3 ? kRed : kGreen);
    frame->border = {2, 2, 2, 2};
    auto& image = Element({640, 360}, {300, 60}).AddComponent<engine::Image>();
    image.sprite = frame;
    image.sliced = true;
    Draw();
    EXPECT_EQ(Pixel(491, 360), kRed);     // a 2-pixel border at x 490..492
    EXPECT_EQ(Pixel(494, 360), kGreen);
    EXPECT_EQ(Pixel(640, 331), kRed);
    EXPECT_EQ(Pixel(640, 334), kGreen);
    EXPECT_EQ(Pixel(788, 360), kRed);
    image.sliced = false;                 // stretched: the border grows with the image (50 pixels wide)
    Draw();
    EXPECT_EQ(Pixel(530, 360), kRed);
}

TEST_F(UIDraw, JoystickKnobFollowsItsValue) {
    auto& o = Element({200, 500}, {200, 200});
    auto& stick = o.AddComponent<engine::Joystick>();
    stick.radius = 60;
    stick.knobSize = 20;
    stick.knobColor = engine::Color(kGreen);
    Draw();
    EXPECT_EQ(Pixel(200, 500), kGreen);
    stick.value = {1, 0};
    Draw();
    EXPECT_EQ(Pixel(200, 500), kBlack);
    EXPECT_EQ(Pixel(260, 500), kGreen);
}

}  // namespace
