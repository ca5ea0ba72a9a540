#pragma once

#include "PageWriter.h"
#include "Site.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace pw {

// What sets one page form apart from the others. A page form is a row of the table in
// PageForms.cpp, with its PageForm value in Site.h, its page writer and its entry in the window's
// menu; its name then works in the site file and in --pages.
struct PageFormTraits {
    PageForm form;
    const char* name;        // as the site file and the command line say it
    const char* pictureType; // the file type of the strips and frame pieces
    QString pictureFileName(const QString& stem) const { return stem + u'.' + QLatin1String(pictureType); }
    QByteArray (*encodePicture)(const QImage& image);
    bool gifBeside; // whether the site's GIF switch puts a GIF beside every picture
    // The page of one tab, `content` in its content cell and `head` in its head cell or, with none,
    // the form's empty cells.
    QByteArray (*page)(const PageContent& page, const std::optional<QByteArray>& content,
                       const std::optional<QByteArray>& head);
    // Whether a site's dark colours give the form's pages a second set of pictures, shown where
    // the visitor's browser prefers a dark scheme.
    bool darkPictures;
    // The stylesheet the form's pages share, for a window of the given outer size drawn in the
    // palette, and in the dark one where the browser prefers that; null for none.
    QByteArray (*styleSheet)(const ClassicPalette& palette, int width, int height,
                             const std::optional<ClassicPalette>& dark);
    const char* styleSheetName; // its file's name, and so a name no tab's page may take
    // The site's own stylesheet as a run starts it where the folder has none (the pages link it),
    // never to be replaced; null for a form whose pages link none.
    QByteArray (*siteStyleSheet)();
};

const PageFormTraits& pageFormTraits(PageForm form);
// The form of the name, if a form has it.
std::optional<PageForm> pageFormNamed(const QString& name);
// The forms' names for a message: "classic or modern".
QString pageFormNames(const char* quote = "");

// Whether a run of some form writes files of the name: a page, a picture, a frame piece or a
// stylesheet of the set. Only such files may a run remove.
bool isPageSetFileName(const QString& name);

} // namespace pw
