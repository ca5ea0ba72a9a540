/*
 * Copies and compares sites through the table of fields, so an entry added there is covered by
 * both.
 */
#include "Site.h"

#include "SiteFields.h"

#include <algorithm>

namespace pw {

void Site::setTitle(const QString& text)
{
    title = text;
    // Without its own text, caption() falls back to the title.
    titleBar.reset();
}

void Site::take(const Site& other, Fields fields)
{
    // Field::Title matches two entries, so titleBar is taken along with title.
    for (const SiteField& field : siteFields())
        if (fields.testFlag(field.field))
            field.take(*this, other);
}

bool Site::operator==(const Site& other) const
{
    return std::all_of(siteFields().cbegin(), siteFields().cend(),
                       [&](const SiteField& field) { return field.equal(*this, other); })
           && record == other.record && otherFields == other.otherFields;
}

} // namespace pw
