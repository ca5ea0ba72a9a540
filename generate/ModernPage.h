#pragma once

#include "PageWriter.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

// The modern page form: an HTML5 page in UTF-8 whose window scales with the viewport, its tabs
// real links laid over the strip, and one stylesheet that every page of the set shares.
namespace pw {

// What a modern page's content cell holds until the user puts their own HTML there.
inline constexpr char kModernDefaultContent[] = "\n\n";

// The whole page for the tab page.selected, in UTF-8 with LF line ends. `language` is the
// html element's lang (a tag for which isLanguageTag() holds); `content` goes between the two
// marked comments as it is, byte for byte.
QByteArray modernPage(const PageContent& page, const QString& language,
                      const QByteArray& content = QByteArray(kModernDefaultContent));

// The shared stylesheet for a window of the given outer width and height, in window pixels.
QByteArray windowStyleSheet(int width, int height);

// Whether the text has the form of a BCP 47 language tag ("de", "pt-BR", "zh-Hant-TW",
// "en-US-x-foo"). Only the form is checked, not that the subtags are registered.
bool isLanguageTag(const QString& tag);

// The language tag a POSIX locale name gives: "de_DE.UTF-8" gives "de-DE", "sr_RS@latin"
// "sr-RS"; "en" for "C", "POSIX", an empty name and any name that names no language.
QString languageOfLocale(const QString& locale);

// The language of the user's locale for messages: that of the first of LC_ALL, LC_MESSAGES and
// LANG that is set and not empty; "en" where none is.
QString localeLanguage(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

} // namespace pw
