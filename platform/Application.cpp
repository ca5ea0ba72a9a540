/*
 * Sets up the Qt application with the classic look and catches exceptions at the point where
 * events are delivered.
 */
#include "Application.h"

#include "ClassicFont.h"
#include "ClassicPalette.h"
#include "ErrorReport.h"
#include "WholePixelStyle.h"

#include <QStyleFactory>

namespace pw {

namespace {
QString g_title;

// Qt keeps references to these for the application's whole life.
int g_argc = 1;
char* g_argv[2] = {nullptr, nullptr};

// Called while the base class arguments are evaluated, so the program path is in g_argv before
// QApplication reads it.
int& argcFor(const char* programPath)
{
    g_argv[0] = const_cast<char*>(programPath);
    return g_argc;
}
} // namespace

Application::Application(const char* programPath) : QApplication(argcFor(programPath), g_argv)
{
    applyClassicLook(*this);
}

QString Application::title() { return g_title; }

void Application::setTitle(const QString& title)
{
    g_title = title;
    QApplication::setApplicationName(title);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        // Exceptions must not travel through Qt's event loop. The failure is reported here, and
        // true tells Qt that the event was dealt with.
        reportFailure(failure);
        return true;
    }
}

void applyClassicLook(QApplication& app)
{
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows")))
        app.setStyle(new WholePixelStyle(style));
    app.setPalette(toQPalette(classicPalette()));
    app.setFont(classicUiFont());
}

} // namespace pw
