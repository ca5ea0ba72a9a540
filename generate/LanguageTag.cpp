/*
 * Checks whether a string is well formed as a language tag, and derives such a tag from the
 * process's locale settings. The locale path runs from the environment variables through the
 * parsing of one locale name, and falls back to "en" at either step. What it yields is two or
 * three lowercase letters, with or without a territory, so it passes the tag check too.
 */
#include "LanguageTag.h"

#include <QRegularExpression>

namespace pw {

bool isLanguageTag(const QString& tag)
{
    // RFC 5646's grammar: a language with up to three extended subtags, script, region, variants,
    // extensions and a private use part; a private use tag alone; or a grandfathered tag.
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral("(?:[a-z]{2,3}(?:-[a-z]{3}){0,3}|[a-z]{4,8})"
                                                           "(?:-[a-z]{4})?"
                                                           "(?:-(?:[a-z]{2}|[0-9]{3}))?"
                                                           "(?:-(?:[a-z0-9]{5,8}|[0-9][a-z0-9]{3}))*"
                                                           "(?:-[0-9a-wyz](?:-[a-z0-9]{2,8})+)*"
                                                           "(?:-x(?:-[a-z0-9]{1,8})+)?"
                                                           "|x(?:-[a-z0-9]{1,8})+"
                                                           "|en-GB-oed|i-(?:ami|bnn|default|enochian|hak|klingon"
                                                           "|lux|mingo|navajo|pwn|tao|tay|tsu)"
                                                           "|sgn-(?:BE-FR|BE-NL|CH-DE)"
                                                           "|art-lojban|cel-gaulish|no-bok|no-nyn"
                                                           "|zh-(?:guoyu|hakka|min|min-nan|xiang)")),
        QRegularExpression::CaseInsensitiveOption);
    // The form alone is tested, without regard to case: "qq-ZZ" passes, and so does a repeated
    // variant. The empty string fails.
    return form.match(tag).hasMatch();
}

QString languageOfLocale(const QString& locale)
{
    // language[_territory][.codeset][@modifier]
    QString name = locale.section(u'@', 0, 0).section(u'.', 0, 0);
    // Without an underscore the whole name is the language and the territory stays empty.
    const qsizetype underscore = name.indexOf(u'_');
    QString language = name.left(underscore < 0 ? name.size() : underscore).toLower();
    const QString territory = underscore < 0 ? QString() : name.mid(underscore + 1).toUpper();
    static const QRegularExpression languageForm(QRegularExpression::anchoredPattern(QStringLiteral("[a-z]{2,3}")));
    static const QRegularExpression territoryForm(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Z]{2}|[0-9]{3}")));
    // "C.UTF-8" arrives here as "c", too short for a language, and so gives "en".
    if (!languageForm.match(language).hasMatch())
        return QStringLiteral("en");
    // An unfit territory is dropped and the language kept: "pt_br.UTF-8" gives "pt-BR", "de_XYZ"
    // just "de".
    if (territoryForm.match(territory).hasMatch())
        language += u'-' + territory;
    return language;
}

QString localeLanguage(const QProcessEnvironment& environment)
{
    // The order is POSIX's precedence for messages. The first non-empty value decides, even one
    // that names no language: LC_ALL=C gives "en" whatever LANG holds.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = environment.value(QLatin1String(variable));
        if (!value.isEmpty())
            return languageOfLocale(value);
    }
    return QStringLiteral("en");
}

} // namespace pw
