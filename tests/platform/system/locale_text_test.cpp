// The locale's character set as the environment names it, and text converted into it.
#include "platform/system/locale_text.h"

#include <gtest/gtest.h>

#include "support/scoped_environment.h"

namespace dos {
namespace {

using testing_support::ScopedEnvironment;

TEST(LocaleText, TheCharacterSetComesFromLcAllThenLcCtypeThenLang) {
    const ScopedEnvironment all("LC_ALL", nullptr);
    const ScopedEnvironment ctype("LC_CTYPE", nullptr);
    const ScopedEnvironment lang("LANG", nullptr);
    struct Case {
        const char* all;
        const char* ctype;
        const char* lang;
        bool utf8;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, false},
        {"C", nullptr, "C.UTF-8", false},
        {nullptr, nullptr, "C.UTF-8", true},
        {nullptr, "C.UTF-8", "C", true},
        {"C.UTF-8", "C", "C", true},
        // A locale the system has not installed still names its set.
        {"xx_XX.UTF-8", nullptr, nullptr, true},
        {"xx_XX.utf8@euro", nullptr, nullptr, true},
        {"xx_XX.ISO-8859-1", nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        all.Set(c.all);
        ctype.Set(c.ctype);
        lang.Set(c.lang);
        EXPECT_EQ(LocaleIsUtf8(), c.utf8)
            << (c.all ? c.all : "-") << " " << (c.ctype ? c.ctype : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

TEST(LocaleText, CodePage437TextInTheLocalesSet) {
    const ScopedEnvironment all("LC_ALL", "C.UTF-8");
    EXPECT_EQ(ToLocaleText("-l Bj\x94rk \xC9\xCD\xBB"), "-l Björk ╔═╗");
    EXPECT_EQ(ToLocaleText("plain ASCII\t"), "plain ASCII\t");
    all.Set("C");
    EXPECT_EQ(ToLocaleText("-l Bj\x94rk"), "-l Bj?rk");

    // A text stream keeps its line controls; every other byte shows as its glyph.
    EXPECT_EQ(Cp437TextToUtf8("a\x01\tb\r\n\f\x94\x1B"), "a☺\tb\r\n\fö←");
}

}  // namespace
}  // namespace dos
