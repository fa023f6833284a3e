// Password verifiers and the two settings they rest on.
#include "menu/Passwords.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using menu::Verifier;

// Restores a setting when the test ends.
struct SettingGuard {
    // Only the pointer is kept, so the name must outlive the guard; the setting names passed below
    // do.
    const char* name;
    // The final 1 makes setenv replace a value that is already there.
    explicit SettingGuard(const char* n, const char* value) : name(n) { setenv(n, value, 1); }
    // Removing the variable makes the built-in default apply again for whatever runs next.
    ~SettingGuard() { unsetenv(name); }
};

TEST(Passwords, AShortPasswordIsRepeatedFromItsFirstCharacter) {
    // "KXQWZJVB" XOR "ABCABCAB", worked out by hand.
    const Verifier expected{0x0A, 0x1A, 0x12, 0x16, 0x18, 0x09, 0x17, 0x00};
    EXPECT_EQ(menu::scramblePassword("ABC"), expected);
    EXPECT_EQ(menu::scramblePassword("ABC"), menu::scramblePassword("ABCABCAB"));
}

TEST(Passwords, CapitalsMatterAndOnlyEightCharactersCount) {
    EXPECT_NE(menu::scramblePassword("abc"), menu::scramblePassword("ABC"));
    EXPECT_EQ(menu::scramblePassword("12345678"), menu::scramblePassword("123456789"));
    // The seven characters are filled up with the first one again, giving "12345671", which
    // differs in the last place.
    EXPECT_NE(menu::scramblePassword("1234567"), menu::scramblePassword("12345678"));
}

TEST(Passwords, DefaultsAndSettings) {
    EXPECT_EQ(menu::noPasswordValue(), menu::verifierFrom("NOPASSWD"));
    EXPECT_EQ(menu::scrambleConstant(), menu::verifierFrom("KXQWZJVB"));
    EXPECT_TRUE(menu::checkPasswordSettings());
    {
        // Both replacement values are eight characters long, the length of a verifier. The inner
        // block ends their life before the next part sets a bad value.
        SettingGuard scramble(menu::scrambleSetting, "ABCDEFGH");
        SettingGuard none(menu::noPasswordSetting, "--NONE--");
        // "ABCDEFGH" XOR "ABCABCAB": the first three places cancel to 0, the other five do not.
        EXPECT_EQ(menu::scramblePassword("ABC"),
                  (Verifier{0, 0, 0, 'A' ^ 'D', 'B' ^ 'E', 'C' ^ 'F', 'A' ^ 'G', 'B' ^ 'H'}));
        EXPECT_TRUE(menu::isNoPassword(menu::verifierFrom("--NONE--")));
        // The setting replaces the default marker instead of adding a second one.
        EXPECT_FALSE(menu::isNoPassword(menu::verifierFrom("NOPASSWD")));
        EXPECT_TRUE(menu::checkPasswordSettings());
    }
    {
        // Five characters instead of eight: the default constant stays in use, and
        // checkPasswordSettings reports the variable by name.
        SettingGuard bad(menu::scrambleSetting, "SHORT");
        EXPECT_EQ(menu::scrambleConstant(), menu::verifierFrom("KXQWZJVB"));
        const console::Status settings = menu::checkPasswordSettings();
        ASSERT_FALSE(settings);
        EXPECT_NE(settings.error().find("WF_SCRAMBLE_CONSTANT"), std::string::npos) << settings.error();
    }
}

}  // namespace
