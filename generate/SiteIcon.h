#pragma once

#include "core/Exceptions.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

// The site's icon: a picture the site keeps in its folder, which every page links. The program
// reads it to know its kind, and never writes, moves or removes it.
namespace pw {

struct IconKind {
    const char* name;     // as messages say it
    const char* mimeType; // the page's link says it as its type
};

// The kind the bytes hold by their signature (PNG, ICO, GIF) or, for SVG, by the root element of
// the XML they begin; none for anything else.
std::optional<IconKind> iconKindOf(QByteArrayView bytes);

// What is wrong with the path as an icon's, said to follow its name ("must ..."); empty where
// nothing is (empty is no icon). It must be relative to the site's folder and stay inside it
// ("favicon.png", "images/icon.svg").
QString iconPathProblem(const QString& path);

// An icon that a run cannot link: the message names the file and says what to do.
class IconError : public Refusal {
public:
    explicit IconError(const QString& what) : Refusal(what) {}
};

// Reads the icon at `path` under the folder open at `folderDescriptor` (shown as `folderPath`),
// reaching it through no symbolic link, and returns its kind. Throws IconError when it is not
// there, is reached through a link, is not a plain file or is none of the kinds.
IconKind checkIcon(int folderDescriptor, const QString& folderPath, const QString& path);

} // namespace pw
