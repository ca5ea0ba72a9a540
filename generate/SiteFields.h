#pragma once

#include "Site.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The fields of a site, each described once: its members in the site file, how it is written, read
// and checked there, its default, how a change of the site takes it and how two sites compare it,
// and the batch program's option for it. The site file's reader and writer, Site::take(),
// Site::operator== and the batch program's options are all made from these descriptions.
namespace pw {

// The text of a JSON string in quotes, as the site file writes it.
QString siteFileString(const QString& text);

// A reader of a site file's members; every failure names the file, and the member at fault.
class SiteFileReader {
public:
    SiteFileReader(const QJsonObject& object, const QString& fileName, int format);

    // The layout the file says it has (kSiteFileFormat or an older one).
    int format() const { return m_format; }

    // Throw SiteFileError.
    [[noreturn]] void fail(const QString& what) const;
    [[noreturn]] void failField(const QString& key, const QString& what) const;

    bool has(const QString& key) const { return m_object.contains(key); }
    QJsonValue value(const QString& key) const { return m_object.value(key); }
    // The value, or a failure where the file leaves it out.
    QJsonValue required(const QString& key) const;
    // The whole number at `key`, from `minimum` to `maximum`; nothing else passes.
    int wholeNumber(const QString& key, int minimum, int maximum) const;
    QString string(const QString& key, const QString& fallback) const;
    // A title or caption: a string without control characters.
    QString text(const QString& key, const QString& fallback) const;
    bool boolean(const QString& key, bool fallback) const;

private:
    QJsonObject m_object;
    QString m_fileName;
    int m_format;
};

// The batch program's option for a field.
struct SiteFieldOption {
    QString name;      // the option is --NAME; empty: the batch program has no option for the field
    QString valueName; // its value's name in the usage text ("TEXT"); empty for a switch
    QString help;
    QString offName; // the option that turns a switch off ("no-gif"); empty for none
    QString offHelp;
};

// One field of a site, as described in SiteFields.cpp.
struct SiteField {
    Site::Field field; // what names it in a change of the site (see Site::take)
    QStringList keys;  // its members in the site file, in the file's order
    SiteFieldOption option;
    // Appends its members to the site file's text, each as `  "key": value`; none where the value
    // is one the file leaves out.
    std::function<void(const Site&, QStringList& members)> write;
    // Sets it from the site file, to its default where the file leaves it out; fails naming the
    // member when the file's value is not one it takes.
    std::function<void(const SiteFileReader&, Site&)> read;
    std::function<void(Site& to, const Site& from)> take;
    std::function<bool(const Site&, const Site&)> equal;
    // Sets it from its option's value; returns what is wrong with the value instead, if anything.
    // Null for a switch and for a field without an option.
    std::function<std::optional<QString>(Site&, const QString& value)> setFromOption;
    // A switch's: turns it on or off. Null for any other field.
    std::function<void(Site&, bool on)> setSwitch;
};

// Every field of a site, in the site file's order.
const QList<SiteField>& siteFields();

} // namespace pw
