/*
 * Checks what counts as a well-formed language tag and how a locale name, or an environment that
 * holds one, is turned into such a tag. Each tag that languageOfLocale() returns is also put
 * through isLanguageTag(), so the two must agree on the form. Where a locale names no usable
 * language, the expected answer is en.
 */
#include "generate/LanguageTag.h"

#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// The form is judged, not whether the language exists: abcd passes. Letter case does not matter,
// and a single letter such as x or a needs something after it, so en-x fails. Some tags pass as a
// whole where their pattern alone is not enough: i-klingon does, i-foo does not.
TEST(LanguageTag, Forms)
{
    const struct {
        const char* tag;
        bool wellFormed;
    } cases[] = {
        // clang-format off
        {"de", true},           {"pt-BR", true},         {"zh-Hant-TW", true},  {"en-US-x-foo", true},
        {"es-419", true},       {"sr-Latn-RS", true},    {"de-CH-1996", true},  {"zh-yue-HK", true},
        {"ast", true},          {"x-private", true},     {"EN-us", true},       {"en-a-bbb-x-a-ccc", true},
        {"sl-rozaj-biske", true}, {"abcd", true},        {"i-klingon", true},   {"en-GB-oed", true},
        {"zh-min-nan", true},     {"art-lojban", true},  {"x-a-b", true},       {"qaa-Qaaa-QM-x-southern", true},
        {"", false},            {"en_US", false},        {"e", false},          {"123", false},
        {"en US", false},       {" de", false},          {"de ", false},        {"de\n", false},
        {"de-", false},         {"-de", false},          {"en--US", false},     {"abcdefghi", false},
        {"en-x", false},        {"en-a", false},         {"x", false},          {"en-US-toolongvariant", false},
        {"de-DE.UTF-8", false}, {"en-Latn-Latn", false}, {"caf\u00e9", false}, {"i-foo", false},
        {"en-GB-oed-x", false},
        // clang-format on
    };
    for (const auto& c : cases)
        EXPECT_EQ(pw::isLanguageTag(QString::fromUtf8(c.tag)), c.wellFormed) << '"' << c.tag << '"';
}

TEST(LanguageTag, FromTheLocale)
{
    // The codeset after the dot and the modifier after the @ are dropped, and letter case is put
    // right, so DE_de gives de-DE. A territory of the wrong form goes while the language stays:
    // de_Bayern gives de.
    const struct {
        const char* locale;
        const char* tag;
    } names[] = {
        // clang-format off
        {"de_DE.UTF-8", "de-DE"}, {"pt_BR", "pt-BR"},          {"sr_RS@latin", "sr-RS"},
        {"C", "en"},              {"POSIX", "en"},             {"", "en"},
        {"C.UTF-8", "en"},        {"de", "de"},                {"ast_ES.UTF-8", "ast-ES"},
        {"en_US.ISO-8859-1", "en-US"}, {"DE_de", "de-DE"},     {"ca_ES@valencia", "ca-ES"},
        {"es_419", "es-419"},     {"de_Bayern", "de"},         {"/usr/lib/locale/de_DE", "en"},
        {"en_", "en"},
        // clang-format on
    };
    for (const auto& n : names) {
        const QString tag = pw::languageOfLocale(QString::fromUtf8(n.locale));
        EXPECT_EQ(tag, QString::fromUtf8(n.tag)) << '"' << n.locale << '"';
        EXPECT_TRUE(pw::isLanguageTag(tag)) << '"' << n.locale << '"';
    }

    // The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty names the language.
    const struct {
        const char* name;
        QList<std::pair<QString, QString>> variables;
        const char* tag;
    } environments[] = {
        {"LC_ALL over all", {{"LC_ALL", "fr_FR.UTF-8"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "it_IT"}}, "fr-FR"},
        {"LC_MESSAGES over LANG", {{"LC_MESSAGES", "de_DE"}, {"LANG", "it_IT"}}, "de-DE"},
        {"an empty LC_ALL counts as unset", {{"LC_ALL", ""}, {"LANG", "it_IT.UTF-8"}}, "it-IT"},
        {"LANG alone", {{"LANG", "pt_BR.UTF-8"}}, "pt-BR"},
        {"LC_ALL=C names no language", {{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}, "en"},
        {"other categories do not count", {{"LC_CTYPE", "de_DE.UTF-8"}, {"LANGUAGE", "fr"}}, "en"},
        {"nothing set", {}, "en"},
    };
    for (const auto& e : environments) {
        // Starts empty rather than from the process, so the locale of the machine running the test
        // has no say.
        QProcessEnvironment environment;
        for (const auto& [variable, value] : e.variables)
            environment.insert(variable, value);
        // An empty variable is passed over, but C is an answer: with LC_ALL=C the result is en,
        // and LANG's de_DE is not consulted.
        EXPECT_EQ(pw::localeLanguage(environment), QString::fromUtf8(e.tag)) << e.name;
    }
}

} // namespace
