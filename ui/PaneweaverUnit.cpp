/*
 * Builds the main form and turns its button, key and resize signals into changes of the tab row,
 * the name list and the caption. ListBox1 and TabControl1 hold the same names in the same order,
 * so a row index in the list also serves as the tab index; handlers that add, remove or clear must
 * change both. Generation wraps the form in a FormTemplateWindow and hands runGeneration a
 * callback that writes the pages.
 */
#include "PaneweaverUnit.h"

#include "FormTemplateWindow.h"
#include "PaneweaverHelp.h"
#include "generate/GenerationRun.h"
#include "generate/PageWriter.h"
#include "platform/ClassicStatusBar.h"
#include "platform/ClassicTabControl.h"
#include "platform/DirectoryListBox.h"
#include "platform/DriveComboBox.h"
#include "platform/Edit.h"
#include "platform/ErrorReport.h"
#include "platform/Handlers.h"
#include "platform/ListBox.h"
#include "platform/LoweredFrame.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

TForm1* Form1 = nullptr;

namespace {

QLabel* makeLabel(QWidget* parent, const QString& text, QRect geometry)
{
    auto* label = new QLabel(text, parent);
    // Without this, QLabel guesses the format and may render text that looks like markup as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(geometry);
    return label;
}

QPushButton* makeButton(QWidget* parent, const QString& text, QRect geometry)
{
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setGeometry(geometry);
    return button;
}

pw::Edit* makeEdit(QWidget* parent, const QString& text, QRect geometry)
{
    auto* edit = new pw::Edit(text, parent);
    // QLineEdit stops at 32767 characters by default; this lifts the limit to the largest int.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setGeometry(geometry);
    return edit;
}

} // namespace

TForm1::TForm1(QWidget* parent) : pw::ClassicForm(parent)
{
    // Events raised while the window is being built already find it.
    Form1 = this;
    setCaption(QStringLiteral("Paneweaver v1.1"));
    resize(485, 308);
    createControls();
    // Connected last because the handlers use the controls made above. Edit2's starting text
    // therefore does not run Edit2Change, and the caption set above stays until the title is
    // edited.
    connectHandlers();
}

void TForm1::createControls()
{
    auto* column = new QVBoxLayout(clientArea());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    TabControl1 = new pw::ClassicTabControl(clientArea());
    StatusBar1 = new pw::ClassicStatusBar(clientArea());
    // The stretch of 1 gives the tab control all the height that the status bar does not need.
    column->addWidget(TabControl1, 1);
    column->addWidget(StatusBar1, 0);

    QWidget* tabs = TabControl1;
    Label1 = makeLabel(tabs, QStringLiteral("Title:"), QRect(24, 232, 23, 13));
    // Made before the edit, buttons and list that lie inside its rectangle: later siblings stack
    // above earlier ones, so the frame stays behind them.
    Bevel1 = new pw::LoweredFrame(pw::LoweredFrame::Kind::Bevel, tabs);
    Bevel1->setGeometry(16, 32, 233, 185);
    Label2 = makeLabel(tabs, QStringLiteral("Height :"), QRect(176, 179, 37, 13));
    Label3 = makeLabel(tabs, QStringLiteral("Width :"), QRect(179, 191, 34, 13));
    HeightText = makeLabel(tabs, QStringLiteral("800"), QRect(223, 179, 18, 13));
    WidthText = makeLabel(tabs, QStringLiteral("600"), QRect(223, 191, 18, 13));
    Edit1 = makeEdit(tabs, QString(), QRect(24, 40, 137, 21));
    Button1 = makeButton(tabs, QStringLiteral("Add"), QRect(168, 80, 75, 25));
    Button2 = makeButton(tabs, QStringLiteral("Remove"), QRect(168, 112, 75, 25));
    Button3 = makeButton(tabs, QStringLiteral("Clear"), QRect(168, 144, 75, 25));
    Edit2 = makeEdit(tabs, QStringLiteral("Paneweaver v1.0"), QRect(56, 228, 353, 21));
    Button4 = makeButton(tabs, QStringLiteral("Generate!"), QRect(372, 32, 73, 25));
    Panel1 = new pw::LoweredFrame(pw::LoweredFrame::Kind::Panel, tabs);
    Panel1->setGeometry(256, 64, 209, 153);
    DriveComboBox1 = new pw::DriveComboBox(Panel1);
    // Positions from here to the directory list are relative to Panel1: (32, 8) here is (288, 72)
    // on the tab control.
    DriveComboBox1->setGeometry(32, 8, 145, 19);
    DirectoryListBox1 = new pw::DirectoryListBox(Panel1);
    DirectoryListBox1->setGeometry(8, 32, 193, 113);
    pw::dispatch([this] { DirectoryListBox1->setDirectory(QDir::currentPath()); });
    DriveComboBox1->setDirList(DirectoryListBox1);
    Button5 = makeButton(tabs, QStringLiteral("Help"), QRect(292, 32, 73, 25));
    ListBox1 = new pw::ListBox(tabs);
    ListBox1->setItemHeight(13);
    ListBox1->setGeometry(24, 64, 137, 145);

    // Each call places its second widget right after its first, so the chain must be made in this
    // order to hold.
    setTabOrder(TabControl1, Edit1);
    setTabOrder(Edit1, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Edit2);
    setTabOrder(Edit2, Button4);
    setTabOrder(Button4, DriveComboBox1);
    setTabOrder(DriveComboBox1, DirectoryListBox1);
    setTabOrder(DirectoryListBox1, Button5);
    setTabOrder(Button5, ListBox1);
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TForm1::connectHandlers()
{
    using pw::connectHandler;
    connectHandler(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connectHandler(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connectHandler(ListBox1, &pw::ListBox::clicked, this, &TForm1::ListBox1Click);
    connectHandler(Edit1, &pw::Edit::keyPress, this, &TForm1::Edit1KeyPress);
    connectHandler(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connectHandler(Edit2, &QLineEdit::textChanged, this, &TForm1::Edit2Change);
    connectHandler(this, &pw::ClassicForm::resized, this, &TForm1::FormResize);
    connectHandler(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connectHandler(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
}

void TForm1::Button1Click()
{
    const QString name = Edit1->text();
    // Only an empty name is refused; blanks and duplicates are added like others.
    if (name.isEmpty())
        return;
    ListBox1->addItem(name);
    TabControl1->addTab(name);
    Edit1->setText(QString());
    TabControl1->repaint();
}

void TForm1::Edit1KeyPress(QChar key)
{
    if (key == QChar(13))
        Button1Click();
}

void TForm1::Button2Click()
{
    if (ListBox1->selectedIndex() == -1)
        return;
    // The tab goes first, while the list still has its selection. Deleting the row first could
    // clear or move the selection, and the index read afterwards would no longer name the same
    // tab.
    TabControl1->deleteTab(ListBox1->selectedIndex());
    ListBox1->deleteItem(ListBox1->selectedIndex());
    Edit1->setText(QString());
}

void TForm1::ListBox1Click()
{
    const int index = ListBox1->selectedIndex();
    if (index == -1)
        return;
    // This only copies the name: changing it in Edit1 leaves the entry as it is, and "Add" then
    // makes a new one.
    Edit1->setText(ListBox1->item(index)->text());
}

void TForm1::Button3Click()
{
    ListBox1->clear();
    TabControl1->clearTabs();
    Edit1->setText(QString());
}

void TForm1::Edit2Change() { Form1->setCaption(Edit2->text()); }

void TForm1::FormResize()
{
    HeightText->setText(QString::number(Form1->height()));
    // The label starts 18 pixels wide, so it is refitted to its text; a height going from 800 to
    // 1024 needs room for a fourth digit.
    HeightText->adjustSize();
    WidthText->setText(QString::number(Form1->width()));
    WidthText->adjustSize();
}

void TForm1::Button4Click()
{
    // The wrapper is local and lasts until this method returns, so it outlives the whole
    // runGeneration call.
    FormTemplateWindow window(*this);
    pw::runGeneration(window, [this](int index, const pw::Bitmap& strip, const QStringList& tabs) {
        WriteTabPage(index, strip, tabs);
    });
}

void TForm1::WriteTabPage(int index, const pw::Bitmap& strip, const QStringList& tabs)
{
    // Each page gets its own temporary wrapper of the form, which lives until writeTabPage
    // returns.
    pw::writeTabPage(FormTemplateWindow(*this), index, strip, tabs);
}

// Form2 is null until a TForm2 has been constructed, so the help window must exist before this
// button can be pressed.
void TForm1::Button5Click() { Form2->show(); }
