#include "Site.h"

#include <algorithm>
#include <tuple>

namespace pw {

void Site::setTitle(const QString& text)
{
    title = text;
    titleBar.reset();
}

void Site::take(const Site& other, Fields fields)
{
    if (fields.testFlag(Field::Title)) {
        title = other.title;
        titleBar = other.titleBar;
    }
    if (fields.testFlag(Field::Size))
        size = other.size;
    if (fields.testFlag(Field::Form))
        form = other.form;
    if (fields.testFlag(Field::Language))
        language = other.language;
    if (fields.testFlag(Field::Gif))
        gif = other.gif;
    if (fields.testFlag(Field::Alt))
        alt = other.alt;
    if (fields.testFlag(Field::Tabs)) {
        QStringList captions = tabs, stems = pages;
        tabs = other.tabs;
        pages.clear();
        for (qsizetype i = 0; i < tabs.size(); ++i) {
            QString page = other.pageOf(i);
            const qsizetype known = captions.indexOf(tabs.at(i));
            if (page.isEmpty() && known >= 0) {
                page = stems.value(known);
                captions[known].clear(); // each old tab's page goes to one new tab
            }
            pages.append(page);
        }
    }
}

bool Site::operator==(const Site& other) const
{
    const auto fields = [](const Site& s) {
        return std::tie(s.title, s.titleBar, s.size, s.form, s.language, s.gif, s.alt, s.tabs, s.palette, s.record,
                        s.otherFields);
    };
    const auto pagesOf = [](const Site& s) {
        QStringList pages = s.pages;
        pages.resize(std::max(s.pages.size(), s.tabs.size()));
        return pages;
    };
    return fields(*this) == fields(other) && pagesOf(*this) == pagesOf(other);
}

} // namespace pw
