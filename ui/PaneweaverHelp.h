#pragma once

#include <QStringList>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

// The help window: a few lines on what the tool makes and how to use it, and "Ok". Closing it
// only hides it; the same window with the same text is shown every time.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* owner = nullptr);

    static QStringList helpLines();

    QPlainTextEdit* Memo1;
    QPushButton* Button1;

    void Button1Click();
};

extern TForm2* Form2;
