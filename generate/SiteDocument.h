#pragma once

#include "Site.h"

#include <QObject>

#include <functional>

namespace pw {

// The site a window shows and edits. The window's controls change it through these functions and
// follow its signals, so that the site lives here alone and the controls only show it.
class SiteDocument : public QObject {
    Q_OBJECT
public:
    explicit SiteDocument(QObject* parent = nullptr);

    const Site& site() const { return m_site; }
    void setSite(const Site& site);

    void setTitle(const QString& title);
    void setSize(QSize size);
    void setForm(PageForm form);
    void appendTab(const QString& caption);
    void removeTab(int index);
    void clearTabs();
    // A tab renamed keeps its page; moved, it takes its page along.
    void renameTab(int index, const QString& caption);
    void moveTab(int from, int to);
    // Changes a field that has no setter of its own here, such as a switch of the window's menu: a
    // new field's control needs nothing new in this class.
    void change(Site::Field field, const std::function<void(Site&)>& edit);
    // Takes what a run wrote (the tabs' pages and the record) from the site as its file now holds it.
    // Nothing shown changes, so no signal is sent.
    void setWritten(const Site& written);

signals:
    // The whole site was replaced.
    void siteReset();
    void captionChanged();
    void sizeChanged();
    void formChanged();
    void fieldChanged(pw::Site::Field field); // by change()
    void tabAppended(int index);
    void tabRemoved(int index);
    void tabsCleared();
    void tabRenamed(int index);
    void tabMoved(int from, int to);

private:
    Site m_site;
};

} // namespace pw
