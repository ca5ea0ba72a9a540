#pragma once

#include <QStringList>
#include <QWidget>

namespace pw {

// The help window: a few lines on what the tool makes and how to use it, and "Ok". Closing it
// only hides it; the same window with the same text is shown every time.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* owner = nullptr);

    static QStringList helpLines();
};

} // namespace pw
