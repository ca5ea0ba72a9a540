#include "Identity.h"

#include "core/ProcessStart.h"

#include <QPixmap>

namespace {

// The window icon, as the desktop's menus also find it: XPM is C source.
#include "resources/paneweaver.xpm"

} // namespace

namespace pw {

QIcon programIcon()
{
    // From the pixels compiled in, not through an image reader: that would first look through
    // Qt's image format plugins, a few milliseconds before the first paint.
    return QIcon(QPixmap(paneweaver_xpm));
}

void nameApplication()
{
    QGuiApplication::setApplicationName(QStringLiteral("Paneweaver"));
    QGuiApplication::setDesktopFileName(QStringLiteral("paneweaver"));
    QGuiApplication::setWindowIcon(programIcon());
}

std::unique_ptr<QGuiApplication> startWithoutWidgets(const char* programPath)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    auto app = std::make_unique<QGuiApplication>(prepareProcess(programPath), qtArguments());
    finishProcessStart();
    nameApplication();
    return app;
}

} // namespace pw
