#pragma once

#include <QApplication>

namespace pw {

// The application object: the classic style, palette and font for every window, the
// application title, and the default report for a failure that leaves an event handler.
// It takes no command line; argv[0] alone is handed to Qt.
class Application : public QApplication {
    Q_OBJECT
public:
    explicit Application(const char* programPath);

    static QString title();
    static void setTitle(const QString& title);

    bool notify(QObject* receiver, QEvent* event) override;
};

// Applies the classic style, palette and font to an application object.
void applyClassicLook(QApplication& app);

} // namespace pw
