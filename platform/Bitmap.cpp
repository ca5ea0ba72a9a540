/*
 * Resizes a bitmap by copying its old pixels onto a new white image, and saves it as BMP.
 */
#include "Bitmap.h"

#include "BmpFormat.h"
#include "FileStore.h"

#include <QPainter>

#include <algorithm>

namespace pw {

void Bitmap::resize(int width, int height)
{
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    QImage next(m_width, m_height, QImage::Format_RGB32);
    // An image with a zero side is null, but the sizes stay recorded: width 10, then height 5,
    // gives 10 by 5.
    if (next.isNull()) {
        m_image = QImage();
        return;
    }
    next.fill(Qt::white);
    if (!m_image.isNull()) {
        QPainter p(&next);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(0, 0), m_image);
    }
    m_image = std::move(next);
}

void Bitmap::saveToFile(const QString& path) const
{
    writeWholeFile(path, encodeBmp(m_image, m_width, m_height));
}

} // namespace pw
