#pragma once

#include "generate/Site.h"

#include <QDialog>

#include <functional>

class QLabel;

namespace pw {

class LineEdit;

// "Site...": the fields every page's head shows, which the window has no place for: the site's
// description and its icon, a picture in the site's folder. OK checks the icon where the folder
// is there to look in, and stays open, saying what is wrong, while it is not one a run can link.
class SiteDialog : public QDialog {
    Q_OBJECT
public:
    SiteDialog(const Site& site, const QString& folder, QWidget* parent = nullptr);

    QString description() const;
    QString icon() const;
    void setDescription(const QString& text); // types the text in place of the old one
    void setIcon(const QString& path);
    // "Choose...": a file chooser in the folder; a picture in it becomes the icon, named relative
    // to the folder. One outside the folder is refused, and said.
    void chooseIcon();
    // What the dialog says is wrong; empty while nothing is.
    QString problem() const;

    void accept() override;

    // Shows the dialog modally over the parent and, on OK, takes its fields into `site`: true then.
    static bool edit(Site& site, const QString& folder, QWidget* parent);

    // Test seam, so that no test blocks (the dialog's own is ModalRunner<SiteDialog>): the chooser
    // is called in place of the file chooser with the folder it opens in, and returns the path
    // chosen, or an empty one for Cancel. An empty function brings the real one back.
    using FileChooser = std::function<QString(const QString& folder)>;
    static void setFileChooserForTesting(FileChooser chooser);

private:
    void onChooseClicked() { chooseIcon(); }
    void say(const QString& problem);

    QString m_folder;
    LineEdit* m_description;
    LineEdit* m_icon;
    QLabel* m_problem;
};

} // namespace pw
