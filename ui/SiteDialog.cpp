/*
 * Edits a site's description and icon in a modal dialog and gives the values back only after OK.
 * edit() fills the controls from a Site, runs the dialog and copies the texts back, so Cancel
 * leaves the caller's Site as it was. The icon's path is judged when a file is chosen and again on
 * OK, when the file itself is also read if the folder opens. Both verdicts go through say(), which
 * sets the problem label and hides it when there is nothing to tell.
 */
#include "SiteDialog.h"

#include "core/Exceptions.h"
#include "generate/SiteIcon.h"
#include "io/FileName.h"
#include "widgets/Handlers.h"
#include "widgets/LineEdit.h"
#include "widgets/ModalRunner.h"
#include "widgets/PushButton.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <fcntl.h>
#include <unistd.h>

namespace pw {

namespace {

SiteDialog::FileChooser& fileChooser()
{
    // Starts as an empty function, which chooseIcon() takes as a request for the real file dialog.
    // There is one for the whole process, so a replacement holds for every dialog until it is set
    // back.
    static SiteDialog::FileChooser c;
    return c;
}

// Where the folder can be opened, the icon is read as a run reads it; a folder that is not there
// yet leaves the check to the run. Returns what is wrong, or nothing.
QString iconProblem(const QString& folder, const QString& icon)
{
    if (icon.isEmpty())
        return {};
    // The path is judged before the folder is touched, so a badly formed name is reported even
    // when the folder does not exist yet.
    if (const QString problem = iconPathProblem(icon); !problem.isEmpty())
        return QObject::tr("The icon %1.").arg(problem);
    // Any failure to open ends the check without a problem, not only a missing folder: O_DIRECTORY
    // makes a plain file of that name fail as well.
    const int fd = ::open(encodeFileName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return {};
    try {
        checkIcon(fd, folder, icon);
    } catch (const IconError& e) {
        ::close(fd);
        return e.message();
    }
    ::close(fd);
    return {};
}

} // namespace

SiteDialog::SiteDialog(const Site& site, const QString& folder, QWidget* parent)
    : QDialog(parent)
    , m_folder(folder)
    , m_description(new LineEdit(site.description, this))
    , m_icon(new LineEdit(site.icon, this))
    , m_problem(new QLabel(this))
{
    setWindowTitle(tr("Site"));
    setObjectName(QStringLiteral("siteDialog"));
    m_description->setObjectName(QStringLiteral("descriptionEdit"));
    m_description->refuseControlCharacters();
    m_description->setMinimumWidth(320);
    m_description->setAccessibleDescription(tr("Written into every page's head for search engines; empty for none"));
    m_icon->setObjectName(QStringLiteral("iconEdit"));
    m_icon->refuseControlCharacters();
    m_icon->setAccessibleDescription(
        tr("A PNG, ICO, SVG or GIF picture in the site's folder, named relative to it; empty for none"));
    auto* choose = new PushButton(tr("&Choose..."), this);
    choose->setObjectName(QStringLiteral("chooseIconButton"));
    choose->setAccessibleDescription(tr("Chooses the icon among the files of the site's folder"));
    m_problem->setObjectName(QStringLiteral("problemText"));
    // The messages contain file names; with automatic format detection a name that looks like
    // markup would be rendered instead of shown.
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setWordWrap(true);
    m_problem->hide();

    auto* iconRow = new QHBoxLayout;
    iconRow->addWidget(m_icon, 1);
    iconRow->addWidget(choose);
    auto* form = new QFormLayout;
    form->addRow(tr("&Description:"), m_description);
    form->addRow(tr("&Icon:"), iconRow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(m_problem);
    column->addWidget(buttons);

    connectHandler(choose, &QPushButton::clicked, this, &SiteDialog::onChooseClicked);
    connect(buttons, &QDialogButtonBox::accepted, this, &SiteDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SiteDialog::reject);
    // An edit makes the shown complaint stale, so it goes at once; the new text is not judged
    // until OK.
    connect(m_icon, &QLineEdit::textEdited, this, [this] { say({}); });
}

QString SiteDialog::description() const { return m_description->text(); }

QString SiteDialog::icon() const { return m_icon->text(); }

void SiteDialog::setDescription(const QString& text)
{
    // clear() and insert() act as edits of the field, whereas QLineEdit's setText() would drop its
    // undo history.
    m_description->clear();
    m_description->insert(text);
}

void SiteDialog::setIcon(const QString& path)
{
    m_icon->clear();
    m_icon->insert(path);
    say({});
}

void SiteDialog::chooseIcon()
{
    // DontResolveSymlinks keeps a link that lies in the folder as the chosen path; its target
    // might lie elsewhere and be refused below.
    const QString chosen = fileChooser()
                               ? fileChooser()(m_folder)
                               : QFileDialog::getOpenFileName(this, tr("Choose the site's icon"), m_folder,
                                                              tr("Pictures (*.png *.ico *.svg *.gif);;All files (*)"),
                                                              nullptr, QFileDialog::DontResolveSymlinks);
    if (chosen.isEmpty())
        return;
    // With the folder /site, /site/img/a.png becomes img/a.png, while /other/a.png becomes
    // ../other/a.png, which leads out of the folder.
    const QString relative = QDir(m_folder).relativeFilePath(chosen);
    if (!iconPathProblem(relative).isEmpty()) {
        say(tr("%1 is not in the site's folder %2: copy it there, then choose it.")
                .arg(displayFileName(chosen), displayFileName(m_folder)));
        return;
    }
    setIcon(relative);
}

QString SiteDialog::problem() const { return m_problem->text(); }

void SiteDialog::say(const QString& problem)
{
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
}

void SiteDialog::accept()
{
    // Closing is reached only with an empty problem. say() runs in both cases, so a message from
    // an earlier attempt is replaced or hidden.
    const QString problem = iconProblem(m_folder, icon());
    say(problem);
    if (problem.isEmpty())
        QDialog::accept();
}

bool SiteDialog::edit(Site& site, const QString& folder, QWidget* parent)
{
    SiteDialog dialog(site, folder, parent);
    const int answer = ModalRunner<SiteDialog>::run(dialog);
    if (answer != QDialog::Accepted)
        return false;
    site.description = dialog.description();
    site.icon = dialog.icon();
    return true;
}

void SiteDialog::setFileChooserForTesting(FileChooser chooser) { fileChooser() = std::move(chooser); }

} // namespace pw
