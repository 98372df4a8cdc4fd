#include <gtest/gtest.h>

#include "platform/GameObject.hpp"
#include "platform/ui/UI.hpp"
#include "platform/ui/Utf8.hpp"
#include "support/TestEngine.hpp"

namespace {

struct UIInputField : ::testing::Test {
    std::unique_ptr<engine::Engine> engine = testing_support::MakeEngine();
    engine::InputField& field = engine->CreateObject("Nombre").AddComponent<engine::InputField>();

    void Type(std::string_view utf8) {
        for (std::uint32_t cp : engine::utf8::Decode(utf8)) field.Type(cp);
    }
};

TEST_F(UIInputField, TypesAccentsAndRemovesWholeCharacters) {
    Type("José Núñez €😀");
    EXPECT_EQ(field.text, "José Núñez €😀");
    // Each backspace takes one character, whatever its length in bytes (4, 3, 1, 2).
    const char* after[] = {"José Núñez €", "José Núñez ", "José Núñez", "José Núñe", "José Núñ", "José Nú"};
    for (const char* expected : after) {
        field.Backspace();
        EXPECT_EQ(field.text, expected);
    }
    field.text = "é";
    field.Backspace();
    EXPECT_EQ(field.text, "");
    field.Backspace();   // nothing left: nothing happens
    EXPECT_EQ(field.text, "");
}

TEST_F(UIInputField, LimitCountsCharactersAndControlCodesAreNotText) {
    field.characterLimit = 3;
    Type("ñ\tá\r\x7f");
    field.Type(0xD800);     // a lone surrogate has no UTF-8 form
    field.Type(0x110000);   // past the last code point
    Type("üxyz");
    EXPECT_EQ(field.text, "ñáü");
    EXPECT_EQ(engine::utf8::Count(field.text), 3u);
}

TEST_F(UIInputField, EndEditUnfocusesAndReportsOnce) {
    std::vector<std::string> ended;
    field.onEndEdit = [&](const std::string& t) { ended.push_back(t); };
    field.EndEdit();              // not focused: nothing to end
    field.focused = true;
    Type("Ana");
    field.EndEdit();
    field.EndEdit();
    EXPECT_FALSE(field.focused);
    EXPECT_EQ(ended, std::vector<std::string>{"Ana"});
}

TEST(UIUtf8, DecodeMarksEveryBadByte) {
    // A lone continuation byte, a truncated sequence, an overlong '/' and a valid 'é'.
    std::vector<std::uint32_t> expected{0xFFFD, 0xFFFD, 0x41, 0xFFFD, 0xFFFD, 0xE9};
    EXPECT_EQ(engine::utf8::Decode("\x80\xC3" "A\xC0\xAF\xC3\xA9"), expected);
}

}  // namespace
