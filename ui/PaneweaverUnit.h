#pragma once

#include "platform/ClassicForm.h"

#include <QStringList>

class QLabel;
class QPushButton;

namespace pw {
class Bitmap;
class ClassicStatusBar;
class ClassicTabControl;
class DirectoryListBox;
class DriveComboBox;
class Edit;
class ListBox;
class LoweredFrame;
} // namespace pw

// The main window: the tab list, the page title, the size display, the destination chooser,
// "Help" and "Generate!". Its own frame, title bar and tab row are the picture the pages are
// made of. Every value lives in a control; the window keeps no data of its own.
class TForm1 : public pw::ClassicForm {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    pw::ClassicStatusBar* StatusBar1;
    pw::ClassicTabControl* TabControl1;
    QLabel* Label1;
    pw::LoweredFrame* Bevel1;
    pw::Edit* Edit1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    pw::Edit* Edit2;
    QPushButton* Button4;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* HeightText;
    QLabel* WidthText;
    pw::LoweredFrame* Panel1;
    pw::DriveComboBox* DriveComboBox1;
    pw::DirectoryListBox* DirectoryListBox1;
    QPushButton* Button5;
    pw::ListBox* ListBox1;

    void Button1Click();
    void Button2Click();
    void ListBox1Click();
    void Edit1KeyPress(QChar key);
    void Button3Click();
    void Edit2Change();
    void FormResize();
    void Button4Click();
    void Button5Click();

    void WriteTabPage(int index, const pw::Bitmap& strip, const QStringList& tabs);

private:
    void createControls();
    void connectHandlers();
};

extern TForm1* Form1;
