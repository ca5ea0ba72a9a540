#pragma once

#include <QProcessEnvironment>
#include <QString>

// The pages' language: the one rule for what a language tag is, and the tag of the user's locale.
namespace pw {

// Whether the text is a well-formed BCP 47 language tag (RFC 5646, section 2.1): "de", "pt-BR",
// "zh-Hant-TW", "es-419", "de-CH-1996", "en-US-x-foo", a private use tag such as "x-private", or
// one of the grandfathered tags such as "i-klingon". Only the form is checked, in any case, not
// that the subtags are registered. Whatever --lang and the pages take passes here, and whatever the
// site file takes but the empty tag, which stands for the locale's.
bool isLanguageTag(const QString& tag);

// The language tag a POSIX locale name gives: "de_DE.UTF-8" gives "de-DE", "sr_RS@latin"
// "sr-RS"; "en" for "C", "POSIX", an empty name and any name that names no language.
QString languageOfLocale(const QString& locale);

// The language a site's pages take where none is given: the user's, as the locale of messages says
// it (the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty); "en" where none is.
QString localeLanguage(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

} // namespace pw
