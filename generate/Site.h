#pragma once

#include "Defaults.h"

#include <QByteArray>
#include <QFlags>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace pw {

// The two forms a page set can take: the classic table of pictures, and the modern page.
enum class PageForm { Classic, Modern };

// What a site is: everything a run makes its page set from, besides the window's pixels. The site
// file records it, the window shows and edits it, the batch program builds it from its options.
struct Site {
    // The fields that a change of the site names, one per member below but `titleBar` and
    // `otherFields`, which follow the title and the site file.
    enum class Field { Title = 0x1, Size = 0x2, Form = 0x4, Language = 0x8, Gif = 0x10, Alt = 0x20, Tabs = 0x40 };
    Q_DECLARE_FLAGS(Fields, Field)

    QString title = QLatin1String(kDefaultPageTitle);
    // What the window's title bar shows where that is not the title: a new window's caption, until
    // the title is first changed. The pictures show it, so a site that is made again shows it too.
    std::optional<QString> titleBar = QLatin1String(kDefaultWindowCaption);
    QSize size = kDefaultWindowSize; // the window's outer size
    PageForm form = PageForm::Classic;
    QString language; // a language tag (see LanguageTag.h); empty: the locale's, recorded by the run
    bool gif = true;  // a GIF beside every bitmap of the classic form
    bool alt = false; // ALT texts on the classic form's images and areas
    QStringList tabs; // the tabs' captions, in order
    // Keys of the site file that this version does not know, each with its value as the file wrote
    // it, kept so that a newer version's fields survive a run of this one.
    QList<std::pair<QString, QByteArray>> otherFields;

    // The caption the window's title bar shows.
    QString caption() const { return titleBar.value_or(title); }
    void setTitle(const QString& text);
    // Takes the named fields from `other`, leaving the rest as they are.
    void take(const Site& other, Fields fields);

    bool operator==(const Site&) const = default;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Site::Fields)

// Whether the text holds a character that no title or tab caption may hold: U+0000 to U+001F and
// U+007F.
bool hasControlCharacter(const QString& text);

} // namespace pw
