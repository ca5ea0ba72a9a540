/*
 * Applies each edit to the one site held here and only then signals it, so a slot that reads
 * site() finds the new state. Edits of the tabs also keep pages[i] belonging to tabs[i], though
 * pages may be the shorter list.
 */
#include "SiteDocument.h"

#include "core/ControlCharacters.h"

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
    // Sent even for an unchanged title, since dropping titleBar can still change the caption.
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
    // With three tabs and one page, this pads pages to three, so the new entry lands at index 3
    // beside its tab.
    m_site.pages.resize(m_site.tabs.size());
    m_site.pages.append(QString()); // a new tab: no page yet
    m_site.tabs.append(caption);
    emit tabAppended(int(m_site.tabs.size()) - 1);
}

void SiteDocument::removeTab(int index)
{
    m_site.tabs.removeAt(index);
    // A tab beyond the end of pages is new and has no entry to remove.
    if (index < m_site.pages.size())
        m_site.pages.removeAt(index);
    emit tabRemoved(index);
}

void SiteDocument::clearTabs()
{
    m_site.tabs.clear();
    m_site.pages.clear();
    emit tabsCleared();
}

void SiteDocument::renameTab(int index, const QString& caption)
{
    if (index < 0 || index >= m_site.tabs.size() || caption.isEmpty() || hasControlCharacter(caption)
        || m_site.tabs.at(index) == caption)
        return;
    m_site.renameTab(index, caption);
    emit tabRenamed(index);
}

void SiteDocument::moveTab(int from, int to)
{
    const qsizetype count = m_site.tabs.size();
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    // Both positions must exist in pages before the move.
    m_site.pages.resize(count);
    m_site.tabs.move(from, to);
    m_site.pages.move(from, to);
    emit tabMoved(from, to);
}

void SiteDocument::change(Site::Field field, const std::function<void(Site&)>& edit)
{
    const Site before = m_site;
    edit(m_site);
    // Only the field the caller named is signalled, whatever else the edit touched.
    if (m_site != before)
        emit fieldChanged(field);
}

void SiteDocument::setWritten(const Site& written)
{
    // The other fields stay, so edits not in the written site survive.
    m_site.pages = written.pages;
    m_site.record = written.record;
}

} // namespace pw
