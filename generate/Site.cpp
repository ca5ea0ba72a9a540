#include "Site.h"

#include <algorithm>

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
    if (fields.testFlag(Field::Tabs))
        tabs = other.tabs;
}

bool hasControlCharacter(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

} // namespace pw
