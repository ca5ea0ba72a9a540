#pragma once

#include "Site.h"

#include <QObject>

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

signals:
    // The whole site was replaced.
    void siteReset();
    void captionChanged();
    void sizeChanged();
    void formChanged();
    void tabAppended(int index);
    void tabRemoved(int index);
    void tabsCleared();

private:
    Site m_site;
};

} // namespace pw
