#include "SiteFields.h"

#include "LanguageTag.h"
#include "PageForms.h"
#include "SiteFile.h"
#include "SiteIcon.h"
#include "TabFileStem.h"
#include "core/ControlCharacters.h"
#include "look/FrameGeometry.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <concepts>
#include <type_traits>

namespace pw {

QString siteFileString(const QString& text)
{
    // JSON requires quotes, backslashes and control characters to be escaped; every other
    // character stays as its UTF-8, so that the file reads as typed. A surrogate without its partner
    // (a name decoded from bytes that are not UTF-8 holds one, see decodeFileName) has no UTF-8
    // form: it is written as a \u escape, which keeps the file UTF-8 and brings the very same text
    // back when it is read.
    QString out(1, u'"');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool pairStart = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        if (pairStart) {
            out += c;
            out += text.at(++i);
            continue;
        }
        switch (c.unicode()) {
        case u'"': out += QLatin1String("\\\""); break;
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\b': out += QLatin1String("\\b"); break;
        case u'\f': out += QLatin1String("\\f"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20 || c.isSurrogate())
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

SiteFileReader::SiteFileReader(const QJsonObject& object, const QString& fileName, int format)
    : m_object(object)
    , m_fileName(fileName)
    , m_format(format)
{
}

void SiteFileReader::fail(const QString& what) const
{
    throw SiteFileError(QStringLiteral("%1: %2").arg(m_fileName, what));
}

void SiteFileReader::failField(const QString& key, const QString& what) const
{
    fail(QStringLiteral("\"%1\" %2").arg(key, what));
}

QJsonValue SiteFileReader::required(const QString& key) const
{
    if (!has(key))
        failField(key, QStringLiteral("is missing"));
    return value(key);
}

int SiteFileReader::wholeNumber(const QString& key, int minimum, int maximum) const
{
    const QJsonValue v = required(key);
    const double d = v.toDouble();
    if (!v.isDouble() || d != std::floor(d) || d < minimum || d > maximum)
        failField(key, QStringLiteral("must be a whole number from %1 to %2").arg(minimum).arg(maximum));
    return int(d);
}

QString SiteFileReader::string(const QString& key, const QString& fallback) const
{
    if (!has(key))
        return fallback;
    const QJsonValue v = value(key);
    if (!v.isString())
        failField(key, QStringLiteral("must be a string"));
    return v.toString();
}

QString SiteFileReader::text(const QString& key, const QString& fallback) const
{
    const QString value = string(key, fallback);
    if (hasControlCharacter(value))
        failField(key, noControlCharacters());
    return value;
}

bool SiteFileReader::boolean(const QString& key, bool fallback) const
{
    if (!has(key))
        return fallback;
    const QJsonValue v = value(key);
    if (!v.isBool())
        failField(key, QStringLiteral("must be true or false"));
    return v.toBool();
}

namespace {

QString member(const QString& key, const QString& value) { return QStringLiteral("  \"%1\": %2").arg(key, value); }

// The kinds of value a field holds. Each says how its value is written to the site file, read from
// it (with the check and the message for a value it does not take, the fallback where the file
// leaves it out) and, where the batch program sets it by an option with a value, read from that
// value (nullopt and `error` set where the value is wrong).

// A title or caption: any text without control characters.
struct TextValue {
    using Type = QString;
    static QString json(const QString& value) { return siteFileString(value); }
    static void write(const QStringList& keys, const QString& value, QStringList& members)
    {
        members += member(keys.first(), json(value));
    }
    static QString read(const SiteFileReader& file, const QStringList& keys, const QString& fallback)
    {
        return file.text(keys.first(), fallback);
    }
    static std::optional<QString> parse(const QString& option, const QString& text, QString& error)
    {
        if (hasControlCharacter(text)) {
            error = QStringLiteral("--%1 %2").arg(option, noControlCharacters());
            return std::nullopt;
        }
        return text;
    }
};

// A value of the kind `Value` that a site may have or not; the file leaves it out where the site
// has none.
template <class Value>
struct OptionalValue {
    using Type = std::optional<typename Value::Type>;
    static void write(const QStringList& keys, const Type& value, QStringList& members)
    {
        if (value)
            members += member(keys.first(), Value::json(*value));
    }
    static Type read(const SiteFileReader& file, const QStringList& keys, const Type&)
    {
        if (!file.has(keys.first()))
            return std::nullopt;
        return Value::read(file, keys, {});
    }
};

// A page head's text, such as the description: a text without control characters, left out of
// the file where it is empty; an empty option's value removes it.
struct HeadTextValue : TextValue {
    static void write(const QStringList& keys, const QString& value, QStringList& members)
    {
        if (!value.isEmpty())
            TextValue::write(keys, value, members);
    }
};

// The icon: a path relative to the site's folder that stays inside it (see SiteIcon.h); empty for
// none, and then left out of the file. The picture itself is checked by the run, which reads it.
struct IconValue : HeadTextValue {
    static QString read(const SiteFileReader& file, const QStringList& keys, const QString& fallback)
    {
        const QString path = file.string(keys.first(), fallback);
        if (const QString problem = iconPathProblem(path); !problem.isEmpty())
            file.failField(keys.first(), problem);
        return path;
    }
    static std::optional<QString> parse(const QString& option, const QString& text, QString& error)
    {
        if (const QString problem = iconPathProblem(text); !problem.isEmpty()) {
            error = QStringLiteral("--%1 %2").arg(option, problem);
            return std::nullopt;
        }
        return text;
    }
};

// The window's outer size: two whole numbers in the file (width, then height), WxH on the command
// line, each within what the window allows.
struct SizeValue {
    using Type = QSize;
    static void write(const QStringList& keys, QSize value, QStringList& members)
    {
        members += member(keys.at(0), QString::number(value.width()));
        members += member(keys.at(1), QString::number(value.height()));
    }
    static QSize read(const SiteFileReader& file, const QStringList& keys, QSize)
    {
        const QSize minimum = FrameGeometry::kMinimumSize, maximum = FrameGeometry::kMaximumSize;
        return QSize(file.wholeNumber(keys.at(0), minimum.width(), maximum.width()),
                     file.wholeNumber(keys.at(1), minimum.height(), maximum.height()));
    }
    static std::optional<QSize> parse(const QString& option, const QString& text, QString& error)
    {
        static const QRegularExpression form(QStringLiteral("^(\\d{1,6})x(\\d{1,6})$"));
        const auto m = form.match(text);
        if (!m.hasMatch()) {
            error = QStringLiteral("--%1 takes WIDTHxHEIGHT in pixels, such as 640x400, not '%2'").arg(option, text);
            return std::nullopt;
        }
        const QSize size(m.captured(1).toInt(), m.captured(2).toInt());
        const QSize min = FrameGeometry::kMinimumSize, max = FrameGeometry::kMaximumSize;
        if (size.width() < min.width() || size.height() < min.height() || size.width() > max.width()
            || size.height() > max.height()) {
            error = QStringLiteral("--%1 %2 is outside what the window allows (%3x%4 to %5x%6)")
                        .arg(option, text)
                        .arg(min.width())
                        .arg(min.height())
                        .arg(max.width())
                        .arg(max.height());
            return std::nullopt;
        }
        return size;
    }
};

// A page form, by its name in the table of forms.
struct FormValue {
    using Type = PageForm;
    static void write(const QStringList& keys, PageForm value, QStringList& members)
    {
        members += member(keys.first(), siteFileString(QLatin1String(pageFormTraits(value).name)));
    }
    static PageForm read(const SiteFileReader& file, const QStringList& keys, PageForm fallback)
    {
        const std::optional<PageForm> form =
            pageFormNamed(file.string(keys.first(), QLatin1String(pageFormTraits(fallback).name)));
        if (!form)
            file.failField(keys.first(), QStringLiteral("must be %1").arg(pageFormNames("\"")));
        return *form;
    }
    static std::optional<PageForm> parse(const QString& option, const QString& text, QString& error)
    {
        const std::optional<PageForm> form = pageFormNamed(text);
        if (!form)
            error = QStringLiteral("--%1 takes %2, not '%3'").arg(option, pageFormNames(), text);
        return form;
    }
};

// A language tag; in the file also empty, for the locale's.
struct LanguageValue {
    using Type = QString;
    static void write(const QStringList& keys, const QString& value, QStringList& members)
    {
        members += member(keys.first(), siteFileString(value));
    }
    static QString read(const SiteFileReader& file, const QStringList& keys, const QString& fallback)
    {
        const QString tag = file.string(keys.first(), fallback);
        if (!tag.isEmpty() && !isLanguageTag(tag))
            file.failField(keys.first(),
                           QStringLiteral("must be a language tag such as \"en\" or \"pt-BR\", or empty"));
        return tag;
    }
    static std::optional<QString> parse(const QString& option, const QString& text, QString& error)
    {
        if (isLanguageTag(text))
            return text;
        error = QStringLiteral("--%1 takes a language tag such as de or pt-BR, not '%2'").arg(option, text);
        return std::nullopt;
    }
};

// A switch: true or false in the file, an option without a value (and one to turn it off) on the
// command line.
struct SwitchValue {
    using Type = bool;
    static void write(const QStringList& keys, bool value, QStringList& members)
    {
        members += member(keys.first(), value ? QStringLiteral("true") : QStringLiteral("false"));
    }
    static bool read(const SiteFileReader& file, const QStringList& keys, bool fallback)
    {
        return file.boolean(keys.first(), fallback);
    }
};

// A colour scheme: in the file the name of a built-in scheme or an object of roles to colours (see
// ColorScheme.h), on the command line a built-in scheme's name or a file that holds such an object.
// The standard scheme is left out of the file, so that a site of the standard grey is written as
// before there were schemes.
struct ColorsValue {
    using Type = ColorScheme;
    static QString json(const ColorScheme& value) { return colorSchemeJson(value); }
    static void write(const QStringList& keys, const ColorScheme& value, QStringList& members)
    {
        if (!value.isStandard())
            members += member(keys.first(), json(value));
    }
    static ColorScheme read(const SiteFileReader& file, const QStringList& keys, const ColorScheme& fallback)
    {
        if (!file.has(keys.first()))
            return fallback;
        return fromFile(file, keys.first());
    }
    static ColorScheme fromFile(const SiteFileReader& file, const QString& key)
    {
        try {
            return colorSchemeFrom(file.value(key));
        } catch (const ColorSchemeError& e) {
            file.fail(QStringLiteral("\"%1\": %2").arg(key, e.message()));
        }
    }
    static std::optional<ColorScheme> parse(const QString& option, const QString& text, QString& error)
    {
        try {
            if (builtInScheme(text) || !QFile::exists(text))
                return colorSchemeFrom(QJsonValue(text));
            QFile file(text);
            if (!file.open(QIODevice::ReadOnly))
                throw ColorSchemeError(QStringLiteral("%1 cannot be read: %2").arg(text, file.errorString()));
            QJsonParseError parseError;
            const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
            if (!document.isObject())
                throw ColorSchemeError(
                    QStringLiteral("%1 holds no JSON object of roles to colours, such as {\"face\": \"#C0C0C0\"}")
                        .arg(text));
            return colorSchemeFrom(document.object());
        } catch (const ColorSchemeError& e) {
            error = QStringLiteral("--%1 %2: %3").arg(option, text, e.message());
            return std::nullopt;
        }
    }
};

// A colour scheme that a site may have or not, the standard one too; the file leaves it out where
// it has none.
struct OptionalColorsValue : OptionalValue<ColorsValue> {
    // "none" takes the scheme away again.
    static std::optional<Type> parse(const QString& option, const QString& text, QString& error)
    {
        if (text == QLatin1String(kNoScheme))
            return Type();
        const std::optional<ColorScheme> scheme = ColorsValue::parse(option, text, error);
        return scheme ? std::optional<Type>(scheme) : std::nullopt;
    }
    static constexpr char kNoScheme[] = "none";
};

template <class Value>
concept TakesOptionValue = requires(const QString& text, QString& error)
{
    {
        Value::parse(text, text, error)
        } -> std::same_as<std::optional<typename Value::Type>>;
};

// The field held by `member`, of the kind `Value`. `setter`, where given, sets it instead of an
// assignment (for the title, whose setter lets the title bar follow it). Its default where the site
// file leaves it out is `whenMissing`, or else the member's default in Site.
template <class Value, auto member, auto setter = nullptr>
SiteField valueField(Site::Field field, const QStringList& keys, const SiteFieldOption& option = {},
                     std::optional<typename Value::Type> whenMissing = std::nullopt)
{
    using Type = typename Value::Type;
    const auto set = [](Site& site, const Type& value) {
        if constexpr (std::is_same_v<decltype(setter), std::nullptr_t>)
            site.*member = value;
        else
            (site.*setter)(value);
    };
    const Type fallback = whenMissing.value_or(Site().*member);
    SiteField f{.field = field, .keys = keys, .option = option};
    f.write = [keys](const Site& site, QStringList& members) { Value::write(keys, site.*member, members); };
    f.read = [keys, fallback, set](const SiteFileReader& file, Site& site) {
        set(site, Value::read(file, keys, fallback));
    };
    f.take = [](Site& to, const Site& from) { to.*member = from.*member; };
    f.equal = [](const Site& a, const Site& b) { return a.*member == b.*member; };
    if constexpr (TakesOptionValue<Value>) {
        if (!option.name.isEmpty()) {
            const QString name = option.name;
            f.setFromOption = [name, set](Site& site, const QString& text) -> std::optional<QString> {
                QString error;
                const std::optional<Type> value = Value::parse(name, text, error);
                if (!value)
                    return error;
                set(site, *value);
                return std::nullopt;
            };
        }
    }
    if constexpr (std::is_same_v<Value, SwitchValue>)
        f.setSwitch = [set](Site& site, bool on) { set(site, on); };
    return f;
}

// The tabs, written by hand: each tab's caption goes with the page last written for it.

// One tab per line: a tab added or removed is one line of a diff (two when it is the last one,
// whose comma moves).
void writeTabs(const Site& site, QStringList& members)
{
    if (site.tabs.isEmpty()) {
        members += member(QStringLiteral("tabs"), QStringLiteral("[]"));
        return;
    }
    QString list = QStringLiteral("[\n");
    for (qsizetype i = 0; i < site.tabs.size(); ++i) {
        list += QStringLiteral("    {\"caption\": %1").arg(siteFileString(site.tabs.at(i)));
        if (!site.pageOf(i).isEmpty())
            list += QStringLiteral(", \"page\": %1").arg(siteFileString(site.pageOf(i)));
        list += i + 1 < site.tabs.size() ? QStringLiteral("},\n") : QStringLiteral("}\n");
    }
    members += member(QStringLiteral("tabs"), list + QStringLiteral("  ]"));
}

// One entry of "tabs": a caption (format 1: its page is the one the caption names; format 2: a new
// tab), or {"caption": ..., "page": ...} where the page is the stem last written for the tab.
std::pair<QString, QString> readTab(const SiteFileReader& file, const QJsonValue& tab, qsizetype i)
{
    const auto fail = [&](const QString& what) {
        file.failField(QStringLiteral("tabs"), QStringLiteral("entry %1 %2").arg(i + 1).arg(what));
    };
    QString caption, page;
    if (tab.isString()) {
        caption = tab.toString();
    } else if (tab.isObject() && tab.toObject().value(QLatin1String("caption")).isString()) {
        const QJsonObject object = tab.toObject();
        caption = object.value(QLatin1String("caption")).toString();
        const QJsonValue stem = object.value(QLatin1String("page"));
        if (!stem.isUndefined() && !(stem.isString() && isTabFileStem(stem.toString())))
            fail(QStringLiteral("must have a \"page\" of ASCII letters and digits, such as \"aboutus\""));
        page = stem.toString();
    } else {
        fail(QStringLiteral("must be a tab name or {\"caption\": ..., \"page\": ...}"));
    }
    if (caption.isEmpty())
        fail(QStringLiteral("is empty"));
    if (hasControlCharacter(caption))
        fail(noControlCharacters());
    if (file.format() < 2)
        page = tabFileStem(caption, int(i));
    return {caption, page};
}

void readTabs(const SiteFileReader& file, Site& site)
{
    const QString key = QStringLiteral("tabs");
    const QJsonValue tabs = file.required(key);
    if (!tabs.isArray())
        file.failField(key, QStringLiteral("must be a list of tab names such as [\"Home\", \"About us\"]"));
    const QJsonArray tabArray = tabs.toArray();
    if (tabArray.isEmpty())
        file.failField(key, QStringLiteral("must name at least one tab"));
    site.tabs.clear();
    site.pages.clear();
    for (qsizetype i = 0; i < tabArray.size(); ++i) {
        const auto [caption, page] = readTab(file, tabArray.at(i), i);
        site.tabs.append(caption);
        site.pages.append(page);
    }
}

// Tabs taken keep the page of the taking site's tab of the same caption, if it has one; the others
// are new.
void takeTabs(Site& to, const Site& from)
{
    QStringList captions = to.tabs, stems = to.pages;
    to.tabs = from.tabs;
    to.pages.clear();
    for (qsizetype i = 0; i < to.tabs.size(); ++i) {
        QString page = from.pageOf(i);
        const qsizetype known = captions.indexOf(to.tabs.at(i));
        if (page.isEmpty() && known >= 0) {
            page = stems.value(known);
            captions[known].clear(); // each old tab's page goes to one new tab
        }
        to.pages.append(page);
    }
}

// Pages missing at the end of `pages` count as empty ones.
bool sameTabs(const Site& a, const Site& b)
{
    const auto pagesOf = [](const Site& s) {
        QStringList pages = s.pages;
        pages.resize(std::max(s.pages.size(), s.tabs.size()));
        return pages;
    };
    return a.tabs == b.tabs && pagesOf(a) == pagesOf(b);
}

QList<SiteField> describeFields()
{
    using Field = Site::Field;
    return {
        valueField<TextValue, &Site::title, &Site::setTitle>(
            Field::Title, {QStringLiteral("title")},
            {.name = QStringLiteral("title"),
             .valueName = QStringLiteral("TEXT"),
             .help = QStringLiteral("The page title, also shown in the window's title bar (default: the title "
                                    "field's start text).")},
            QString()),
        // Taken with the title, which it follows; no option sets it.
        valueField<OptionalValue<TextValue>, &Site::titleBar>(Field::Title, {QStringLiteral("titleBar")}),
        valueField<HeadTextValue, &Site::description>(
            Field::Description, {QStringLiteral("description")},
            {.name = QStringLiteral("description"),
             .valueName = QStringLiteral("TEXT"),
             .help = QStringLiteral("The site's description, in every page's head for search engines and link "
                                    "previews; empty removes it.")}),
        valueField<IconValue, &Site::icon>(
            Field::Icon, {QStringLiteral("icon")},
            {.name = QStringLiteral("icon"),
             .valueName = QStringLiteral("FILE"),
             .help = QStringLiteral("The site's icon, a PNG, ICO, SVG or GIF picture in the site's folder, named "
                                    "relative to it (such as favicon.png); every page links it, and Paneweaver "
                                    "never changes it. Empty removes it.")}),
        valueField<SizeValue, &Site::size>(Field::Size, {QStringLiteral("width"), QStringLiteral("height")},
                                           {.name = QStringLiteral("size"),
                                            .valueName = QStringLiteral("WxH"),
                                            .help =
                                                QStringLiteral("The window's outer size in pixels (default: %1x%2).")
                                                    .arg(kDefaultWindowSize.width())
                                                    .arg(kDefaultWindowSize.height())}),
        // The batch program's tab names are its arguments, not an option.
        SiteField{.field = Field::Tabs,
                  .keys = {QStringLiteral("tabs")},
                  .write = writeTabs,
                  .read = readTabs,
                  .take = takeTabs,
                  .equal = sameTabs},
        valueField<FormValue, &Site::form>(
            Field::Form, {QStringLiteral("pages")},
            {.name = QStringLiteral("pages"),
             .valueName = QStringLiteral("FORM"),
             .help = QStringLiteral("classic (the default): pages of the window as a table of pictures; modern: "
                                    "HTML5 pages with PNGs and window.css, for today's browsers.")}),
        valueField<LanguageValue, &Site::language>(
            Field::Language, {QStringLiteral("lang")},
            {.name = QStringLiteral("lang"),
             .valueName = QStringLiteral("TAG"),
             .help = QStringLiteral("The pages' language, a language tag such as de or pt-BR (default: the "
                                    "locale's).")}),
        valueField<SwitchValue, &Site::gif>(
            Field::Gif, {QStringLiteral("gif")},
            {.name = QStringLiteral("gif"),
             .help = QStringLiteral("A GIF beside every bitmap, with exactly its pixels, so the pages show at once "
                                    "(the default)."),
             .offName = QStringLiteral("no-gif"),
             .offHelp = QStringLiteral("Write no GIFs.")}),
        valueField<SwitchValue, &Site::alt>(
            Field::Alt, {QStringLiteral("alt")},
            {.name = QStringLiteral("alt"),
             .help = QStringLiteral("Give the images and image-map areas ALT texts (the tabs' captions).")}),
        valueField<ColorsValue, &Site::colors>(
            Field::Colors, {QStringLiteral("colors")},
            {.name = QStringLiteral("colors"),
             .valueName = QStringLiteral("NAME|FILE"),
             .help = QStringLiteral("The colour scheme of the window, its pictures and the pages: a built-in "
                                    "scheme's name (see --list-colors; default: standard), or a file that holds a "
                                    "JSON object of roles to colours, such as {\"face\": \"#C0C0C0\"}.")}),
        valueField<OptionalColorsValue, &Site::darkColors>(
            Field::DarkColors, {QStringLiteral("darkColors")},
            {.name = QStringLiteral("dark-colors"),
             .valueName = QStringLiteral("NAME|FILE"),
             .help = QStringLiteral("The colour scheme of modern pages for visitors whose browser prefers a dark "
                                    "one, as --colors takes it, or none (the default); a second set of pictures is "
                                    "written for it.")}),
    };
}

} // namespace

const QList<SiteField>& siteFields()
{
    static const QList<SiteField> fields = describeFields();
    return fields;
}

} // namespace pw
