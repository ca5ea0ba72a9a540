#include "SiteDocument.h"

namespace pw {

SiteDocument::SiteDocument(QObject* parent) : QObject(parent) {}

void SiteDocument::setSite(const Site& site)
{
    m_site = site;
    emit siteReset();
}

void SiteDocument::setTitle(const QString& title)
{
    m_site.setTitle(title);
    emit captionChanged();
}

void SiteDocument::setSize(QSize size)
{
    if (size == m_site.size)
        return;
    m_site.size = size;
    emit sizeChanged();
}

void SiteDocument::setForm(PageForm form)
{
    if (form == m_site.form)
        return;
    m_site.form = form;
    emit formChanged();
}

void SiteDocument::appendTab(const QString& caption)
{
    m_site.tabs.append(caption);
    emit tabAppended(int(m_site.tabs.size()) - 1);
}

void SiteDocument::removeTab(int index)
{
    m_site.tabs.removeAt(index);
    emit tabRemoved(index);
}

void SiteDocument::clearTabs()
{
    m_site.tabs.clear();
    emit tabsCleared();
}

} // namespace pw
