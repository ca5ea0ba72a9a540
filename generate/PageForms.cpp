/*
 * Holds one table row of traits per page form and answers questions from it: the traits of an enum
 * value, the form a name stands for, the names for a message, and whether a file name belongs to a
 * page set. Callers reach a form's page writer and stylesheets through the row's function
 * pointers, so what differs between the forms stays in the table.
 */
#include "PageForms.h"

#include "ModernPage.h"
#include "PageFiles.h"
#include "TabFileStem.h"
#include "io/BmpFormat.h"
#include "io/PngFormat.h"

#include <QStringList>

#include <array>

namespace pw {

namespace {

QByteArray bmpOf(const QImage& image) { return encodeBmp(image, image.width(), image.height()); }

// A function pointer carries no default arguments, so the modern cells' defaults are filled in
// here. An array that is present but empty is passed on as empty.
QByteArray modernPageWith(const PageContent& page, const std::optional<QByteArray>& content,
                          const std::optional<QByteArray>& head)
{
    return modernPage(page, content.value_or(QByteArray(kModernDefaultContent)),
                      head.value_or(QByteArray(kModernDefaultHead)));
}

const std::array kForms{
    PageFormTraits{
        .form = PageForm::Classic,
        .name = "classic",
        .pictureType = "bmp",
        .encodePicture = &bmpOf,
        .gifBeside = true,
        .page = &classicPage,
        .darkPictures = false,
        .styleSheet = nullptr,
        .styleSheetName = nullptr,
        .siteStyleSheet = nullptr,
    },
    PageFormTraits{
        .form = PageForm::Modern,
        .name = "modern",
        .pictureType = "png",
        .encodePicture = &encodePng,
        .gifBeside = false,
        .page = &modernPageWith,
        .darkPictures = true,
        .styleSheet = &windowStyleSheet,
        .styleSheetName = files::kWindowStyleSheet,
        .siteStyleSheet = &siteStyleSheet,
    },
};

} // namespace

const PageFormTraits& pageFormTraits(PageForm form)
{
    for (const PageFormTraits& traits : kForms)
        if (traits.form == form)
            return traits;
    // A PageForm value without a row ends here in undefined behaviour, so the enum and the table
    // must grow together.
    Q_UNREACHABLE();
}

std::optional<PageForm> pageFormNamed(const QString& name)
{
    for (const PageFormTraits& traits : kForms)
        if (name == QLatin1String(traits.name))
            return traits.form;
    return std::nullopt;
}

QString pageFormNames(const char* quote)
{
    QStringList names;
    for (const PageFormTraits& traits : kForms)
        names.append(QLatin1String(quote) + QLatin1String(traits.name) + QLatin1String(quote));
    // Takes the last name apart from the rest, so the table needs at least one row; three names a,
    // b, c would give "a, b or c".
    return names.first(names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") + names.last();
}

bool isPageSetFileName(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    const QString stem = name.first(dot);
    const QLatin1String darkSuffix(files::kDarkSuffix);
    // "home-dark.png" passes where "home" is a tab's stem, and then only through the modern row:
    // "home-dark.bmp" fails because the classic row has no dark pictures.
    const bool darkStem = stem.endsWith(darkSuffix) && isTabFileStem(stem.chopped(darkSuffix.size()));
    if (!isTabFileStem(stem) && !darkStem)
        return false;
    const QStringView type = QStringView(name).sliced(dot + 1);
    for (const PageFormTraits& traits : kForms) {
        if (type == QLatin1String(traits.pictureType) && (!darkStem || traits.darkPictures))
            return true;
        if (darkStem)
            continue;
        if ((traits.gifBeside && type == u"gif")
            || (traits.styleSheetName && name == QLatin1String(traits.styleSheetName)))
            return true;
    }
    return !darkStem && isPageFileName(name);
}

} // namespace pw
