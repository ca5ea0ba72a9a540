/*
 * Fills a combo box with a drawn sample of each built-in scheme and ends it with a "Custom..."
 * entry. Rows follow builtInSchemes(), so a row number is also an index into it, and the custom
 * entry is found as count() - 1. A choice by the user leaves only as a signal, while showScheme()
 * sets what the box displays and remembers it in m_shown.
 */
#include "widgets/ColorSchemeChooser.h"

#include "look/ClassicPaint.h"

#include <QPainter>
#include <QPixmap>

namespace pw {

QIcon colorSchemeSample(const ColorScheme& scheme, QSize size)
{
    const ClassicPalette pal = paletteOf(scheme);
    QPixmap sample(size);
    sample.fill(pal.background);
    QPainter p(&sample);
    const QRect all(QPoint(0, 0), size);
    p.fillRect(all, pal.face);
    paint::drawSoftRaisedEdge(p, all, pal);
    // In the default 24 by 14 sample the title is 20 wide and 5 high at (2, 2), and its text strip
    // lies on row 4.
    const QRect title(2, 2, size.width() - 4, size.height() / 2 - 2);
    paint::drawCaptionBar(p, title, pal, paint::CaptionState{.active = true});
    p.fillRect(QRect(title.left() + 2, title.center().y(), title.width() / 2, 1), pal.activeCaptionText);
    p.fillRect(QRect(4, size.height() - 5, size.width() / 2, 1), pal.windowText);
    p.fillRect(QRect(size.width() / 2 + 6, size.height() - 5, size.width() / 4, 1), pal.link);
    // The painter has to let go of the pixmap before the icon copies it.
    p.end();
    return QIcon(sample);
}

ColorSchemeChooser::ColorSchemeChooser(QWidget* parent) : QComboBox(parent)
{
    setIconSize(QSize(24, 14));
    for (const ColorScheme& scheme : builtInSchemes())
        addItem(colorSchemeSample(scheme), schemeLabel(scheme.name));
    addItem(tr("Custom..."));
    setAccessibleName(tr("Colour scheme"));
    setAccessibleDescription(tr("The colours of the window and the pages"));
    // activated() is raised by the user's choice alone, so setCurrentIndex() in showScheme() does
    // not come back here.
    connect(this, &QComboBox::activated, this, &ColorSchemeChooser::onActivated);
}

void ColorSchemeChooser::showScheme(const ColorScheme& scheme)
{
    m_shown = scheme;
    // A name that is not built in gives -1 and so selects the last row; only then does that row
    // carry a sample.
    const int builtIn = builtInSchemeNames().indexOf(scheme.name);
    setCurrentIndex(builtIn >= 0 ? builtIn : count() - 1);
    setItemIcon(count() - 1, builtIn >= 0 ? QIcon() : colorSchemeSample(scheme));
}

void ColorSchemeChooser::onActivated(int index)
{
    if (index == count() - 1) {
        showScheme(m_shown); // shown until the custom scheme is made
        emit customRequested();
    } else {
        emit schemeChosen(builtInSchemes().at(index));
    }
}

} // namespace pw
