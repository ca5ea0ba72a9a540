/*
 * Edits a copy of a colour scheme, one role at a time. A row's number in the list is the role's
 * index into colorRoles(), so an activated row leads straight to changeRole(), which stores the
 * new colour in m_scheme and has showRole() redraw the row from it. accept() closes the dialog
 * only when the contrast check does not throw; the caller then reads the result from scheme().
 */
#include "ColorSchemeDialog.h"

#include "widgets/MessageBox.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace pw {

namespace {

// One picker shared by every dialog, made on first use. While it is empty, changeRole() asks the
// desktop's colour dialog.
ColorSchemeDialog::ColorPicker& colorPicker()
{
    static ColorSchemeDialog::ColorPicker picker;
    return picker;
}

QIcon swatch(const QColor& color)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(color);
    return QIcon(pixmap);
}

} // namespace

ColorSchemeDialog::ColorSchemeDialog(const ColorScheme& start, const ClassicPalette& colors, QWidget* parent)
    : QDialog(parent)
    , m_scheme(start)
    , m_roles(new QListWidget(this))
{
    setWindowTitle(tr("Custom colours"));
    setPalette(toQPalette(colors));
    m_roles->setObjectName(QStringLiteral("roles"));
    m_roles->setAccessibleName(tr("Colour roles"));
    m_roles->setAccessibleDescription(tr("Enter changes the picked role's colour"));
    for (int i = 0; i < kColorRoleCount; ++i) {
        // The empty row comes first because showRole() fills an item that must already exist.
        m_roles->addItem(QString());
        showRole(i);
    }
    m_roles->setCurrentRow(0);
    auto* change = new QPushButton(tr("&Change..."), this);
    change->setObjectName(QStringLiteral("changeButton"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_roles);
    column->addWidget(change);
    column->addWidget(buttons);
    connect(m_roles, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { changeRole(m_roles->row(item)); });
    connect(change, &QPushButton::clicked, this, [this] { changeRole(m_roles->currentRow()); });
    connect(buttons, &QDialogButtonBox::accepted, this, &ColorSchemeDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ColorSchemeDialog::reject);
}

void ColorSchemeDialog::showRole(int role)
{
    // r.color is a pointer to a member of the scheme, which lets the same code read and write
    // whichever colour the role stands for.
    const ColorRole& r = colorRoles()[role];
    const QColor color = m_scheme.*r.color;
    QListWidgetItem* item = m_roles->item(role);
    item->setText(QStringLiteral("%1  %2").arg(tr(r.label), htmlColor(color)));
    item->setIcon(swatch(color));
}

void ColorSchemeDialog::changeRole(int role)
{
    // A list without a current row gives -1, which ends here.
    if (role < 0 || role >= kColorRoleCount)
        return;
    const ColorRole& r = colorRoles()[role];
    const QColor current = m_scheme.*r.color;
    std::optional<QColor> chosen;
    if (colorPicker()) {
        chosen = colorPicker()(current, tr(r.label));
    } else {
        const QColor c = QColorDialog::getColor(current, this, tr(r.label));
        // A cancelled colour dialog returns an invalid colour; chosen then stays empty and the
        // scheme is left alone.
        if (c.isValid())
            chosen = c;
    }
    if (!chosen || *chosen == current)
        return;
    // Building the colour from rgb() drops any transparency: a pick with alpha 128 is stored with
    // alpha 255.
    m_scheme.*r.color = QColor(chosen->rgb());
    // The name stood for the colours before this change, so it must not stay on the altered
    // scheme.
    m_scheme.name.clear();
    showRole(role);
}

void ColorSchemeDialog::accept()
{
    // The dialog's base accept() is skipped on a failed check, so the user can go on changing the
    // same colours.
    try {
        checkContrast(m_scheme);
    } catch (const ColorSchemeError& e) {
        MessageBox::showFailure(describeFailure(e));
        return;
    }
    QDialog::accept();
}

void ColorSchemeDialog::setColorPickerForTesting(ColorPicker picker) { colorPicker() = std::move(picker); }

} // namespace pw
