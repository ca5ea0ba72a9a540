#pragma once

#include "Defaults.h"
#include "look/ClassicPalette.h"
#include "look/ColorScheme.h"

#include <QByteArray>
#include <QFlags>
#include <QList>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace pw {

// The two forms a page set can take: the classic table of pictures, and the modern page.
enum class PageForm { Classic, Modern };

// What a run wrote of one file: the SHA-256 of its bytes, and for a page also of its bytes outside
// the content cell (see WriteRecord.h), each in lowercase hex.
struct WrittenFile {
    QByteArray sha256;
    QByteArray layoutSha256; // pages only
    bool operator==(const WrittenFile&) const = default;
};

// The files the last run wrote into the site's folder, by name.
struct WriteRecord {
    QMap<QString, WrittenFile> files;
    // Whether the site file holds a record at all: a site made by an earlier version has none.
    bool present = false;
    // A record that could not be read is not trusted: the run then checks and removes nothing.
    bool damaged = false;
    bool operator==(const WriteRecord&) const = default;
};

// What a site is: everything a run makes its page set from, besides the window's pixels. The site
// file records it, the window shows and edits it, the batch program builds it from its options.
struct Site {
    // The fields that a change of the site names (see take()), each described in SiteFields.cpp:
    // `titleBar` goes with the title and `pages` with the tabs; `record` and `otherFields` are the
    // site file's, and no change of the site takes them.
    enum class Field {
        Title = 0x1,
        Size = 0x2,
        Form = 0x4,
        Language = 0x8,
        Gif = 0x10,
        Alt = 0x20,
        Tabs = 0x40,
        Colors = 0x80,
        DarkColors = 0x100,
        Description = 0x200,
        Icon = 0x400,
    };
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
    // The colours the window, its pictures and the pages are drawn in.
    ColorScheme colors = ColorScheme::standard();
    // The colours of the modern pages for a visitor whose browser prefers a dark scheme; none: the
    // pages have one look.
    std::optional<ColorScheme> darkColors;
    // Every page's head: the site's description, and its icon, a picture in the site's folder named
    // relative to it (see SiteIcon.h). Empty: none.
    QString description;
    QString icon;
    // For each tab, the stem of the page last written for it (its content lives there): pages[i]
    // belongs to tabs[i]. A tab with no entry, or an empty one, is new. A tab renamed keeps its
    // page, so that the run moves the content to the page of its new name.
    QStringList pages;
    WriteRecord record; // what the last run wrote, as its site file says
    // Keys of the site file that this version does not know, each with its value as the file wrote
    // it, kept so that a newer version's fields survive a run of this one.
    QList<std::pair<QString, QByteArray>> otherFields;

    // The caption the window's title bar shows.
    QString caption() const { return titleBar.value_or(title); }
    ClassicPalette palette() const { return paletteOf(colors); }
    void setTitle(const QString& text);
    // The page stem recorded for tab i; empty for a new tab.
    QString pageOf(qsizetype i) const { return pages.value(i); }
    // Gives tab i another caption; it keeps its page, so that the next run moves the tab's content to
    // the page of its new name and the old page goes.
    void renameTab(qsizetype i, const QString& caption) { tabs[i] = caption; }
    // Takes the named fields from `other`, leaving the rest as they are. Tabs taken keep the page
    // of this site's tab of the same caption, if it has one; the others are new.
    void take(const Site& other, Fields fields);

    // Every field, the record and the other fields the same. Pages missing at the end of `pages`
    // count as empty ones.
    bool operator==(const Site& other) const;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Site::Fields)

} // namespace pw
