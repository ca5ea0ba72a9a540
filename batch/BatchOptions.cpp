#include "BatchOptions.h"

#include "core/ControlCharacters.h"
#include "generate/LanguageTag.h"
#include "generate/PageForms.h"
#include "look/FrameGeometry.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace pw::batch {

namespace {

constexpr char kProgram[] = "paneweaver-batch";

// The options, each declared once with its help.
struct Options {
    QCommandLineOption out{QStringLiteral("out"),
                           QStringLiteral("The destination folder (default: the current folder)."),
                           QStringLiteral("DIR")};
    QCommandLineOption site{QStringLiteral("site"),
                            QStringLiteral("Make the site recorded in DIR/paneweaver.json again, in DIR (DIR may "
                                           "also name the paneweaver.json). Options and tab names given beside it "
                                           "replace the recorded ones, and are recorded."),
                            QStringLiteral("DIR")};
    QCommandLineOption title{QStringLiteral("title"),
                             QStringLiteral("The page title, also shown in the window's title bar (default: the "
                                            "title field's start text)."),
                             QStringLiteral("TEXT")};
    QCommandLineOption size{QStringLiteral("size"),
                            QStringLiteral("The window's outer size in pixels (default: %1x%2).")
                                .arg(kDefaultWindowSize.width())
                                .arg(kDefaultWindowSize.height()),
                            QStringLiteral("WxH")};
    QCommandLineOption pages{QStringLiteral("pages"),
                             QStringLiteral("classic (the default): pages of the window as a table of pictures; "
                                            "modern: HTML5 pages with PNGs and window.css, for today's browsers."),
                             QStringLiteral("FORM")};
    QCommandLineOption lang{QStringLiteral("lang"),
                            QStringLiteral("The pages' language, a language tag such as de or pt-BR (default: the "
                                           "locale's)."),
                            QStringLiteral("TAG")};
    QCommandLineOption gif{QStringLiteral("gif"), QStringLiteral("A GIF beside every bitmap, with exactly its pixels, "
                                                                 "so the pages show at once (the default).")};
    QCommandLineOption noGif{QStringLiteral("no-gif"), QStringLiteral("Write no GIFs.")};
    QCommandLineOption alt{QStringLiteral("alt"),
                           QStringLiteral("Give the images and image-map areas ALT texts (the tabs' captions).")};
    QCommandLineOption fresh{QStringLiteral("fresh"),
                             QStringLiteral("Start the pages over: write every page as the template has it, with "
                                            "empty cells, replacing edits outside the cells too; without it, a page "
                                            "already there keeps its content and head cells.")};
    QCommandLineOption replaceEdits{
        QStringLiteral("replace-edits"),
        QStringLiteral("Replace what was changed in a page outside its cells since the "
                       "last run wrote it, keeping the cells; without it, such a page stops "
                       "the run.")};
    QCommandLineOption quiet{QStringList{QStringLiteral("q"), QStringLiteral("quiet")},
                             QStringLiteral("Do not list the files written.")};
    QCommandLineOption help{QStringList{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Show this text.")};
    QCommandLineOption version{QStringLiteral("version"), QStringLiteral("Show the version.")};

    explicit Options(QCommandLineParser& parser)
    {
        parser.setApplicationDescription(
            QStringLiteral("Makes a page set without a display: one bitmap and one HTML page per tab, and the\n"
                           "three frame pieces, exactly as the Paneweaver window's \"Generate!\" makes them."));
        parser.addOptions({out, site, title, size, pages, lang, gif, noGif, alt, fresh, replaceEdits, quiet, help,
                           version});
        parser.addPositionalArgument(
            QStringLiteral("TAB"),
            QStringLiteral("The tab names in order, each added as \"Add\" adds a typed name (an "
                           "empty name is skipped); put -- before names that begin with -."),
            QStringLiteral("TAB..."));
    }
};

std::variant<QSize, UsageError> parseSize(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,6})x(\\d{1,6})$"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return UsageError{QStringLiteral("--size takes WIDTHxHEIGHT in pixels, such as 640x400, not '%1'").arg(text)};
    const QSize size(m.captured(1).toInt(), m.captured(2).toInt());
    const QSize min = FrameGeometry::kMinimumSize, max = FrameGeometry::kMaximumSize;
    if (size.width() < min.width() || size.height() < min.height() || size.width() > max.width()
        || size.height() > max.height())
        return UsageError{QStringLiteral("--size %1 is outside what the window allows (%2x%3 to %4x%5)")
                              .arg(text)
                              .arg(min.width())
                              .arg(min.height())
                              .arg(max.width())
                              .arg(max.height())};
    return size;
}

UsageError controlCharacterIn(const QString& what)
{
    return UsageError{QStringLiteral("%1 must not hold control characters (U+0000 to U+001F, U+007F)").arg(what)};
}

// The site options onto options.given; a usage error where one is wrong.
std::optional<UsageError> parseSiteOptions(const QCommandLineParser& parser, const Options& o, BatchOptions& options)
{
    using Field = Site::Field;
    Site& site = options.given;
    if (parser.isSet(o.title)) {
        if (hasControlCharacter(parser.value(o.title)))
            return controlCharacterIn(QStringLiteral("--title"));
        site.setTitle(parser.value(o.title));
        options.fields |= Field::Title;
    }
    if (parser.isSet(o.size)) {
        const auto parsed = parseSize(parser.value(o.size));
        if (const auto* e = std::get_if<UsageError>(&parsed))
            return *e;
        site.size = std::get<QSize>(parsed);
        options.fields |= Field::Size;
    }
    if (parser.isSet(o.pages)) {
        const std::optional<PageForm> form = pageFormNamed(parser.value(o.pages));
        if (!form)
            return UsageError{QStringLiteral("--pages takes %1, not '%2'").arg(pageFormNames(), parser.value(o.pages))};
        site.form = *form;
        options.fields |= Field::Form;
    }
    if (parser.isSet(o.lang)) {
        if (!isLanguageTag(parser.value(o.lang)))
            return UsageError{
                QStringLiteral("--lang takes a language tag such as de or pt-BR, not '%1'").arg(parser.value(o.lang))};
        site.language = parser.value(o.lang);
        options.fields |= Field::Language;
    }
    if (parser.isSet(o.gif) && parser.isSet(o.noGif))
        return UsageError{QStringLiteral("--gif and --no-gif cannot go together")};
    if (parser.isSet(o.gif) || parser.isSet(o.noGif)) {
        site.gif = parser.isSet(o.gif);
        options.fields |= Field::Gif;
    }
    if (parser.isSet(o.alt)) {
        site.alt = true;
        options.fields |= Field::Alt;
    }
    const QStringList names = parser.positionalArguments();
    for (const QString& name : names) {
        if (hasControlCharacter(name))
            return controlCharacterIn(QStringLiteral("The tab name '%1'").arg(withControlCharactersShown(name)));
        if (!name.isEmpty())
            site.tabs.append(name);
    }
    if (!names.isEmpty())
        options.fields |= Field::Tabs;
    return std::nullopt;
}

} // namespace

ParsedArguments parseArguments(const QStringList& args)
{
    QCommandLineParser parser;
    const Options o(parser);
    if (!parser.parse(QStringList{QLatin1String(kProgram)} + args))
        return UsageError{parser.errorText()};
    if (parser.isSet(o.help))
        return HelpRequest{};
    if (parser.isSet(o.version))
        return VersionRequest{};

    BatchOptions options;
    for (const auto& [option, target] : {std::pair{&o.out, &options.out}, std::pair{&o.site, &options.site}}) {
        if (!parser.isSet(*option))
            continue;
        *target = parser.value(*option);
        if (target->isEmpty())
            return UsageError{QStringLiteral("--%1 needs a folder").arg(option->names().first())};
    }
    if (parser.isSet(o.out) && parser.isSet(o.site))
        return UsageError{QStringLiteral("--site makes the site in its own folder: it does not go with --out")};
    if (const std::optional<UsageError> error = parseSiteOptions(parser, o, options))
        return *error;
    options.fresh = parser.isSet(o.fresh);
    options.replaceEdits = parser.isSet(o.replaceEdits);
    options.quiet = parser.isSet(o.quiet);
    return options;
}

QString usageText()
{
    QCommandLineParser parser;
    const Options options(parser);
    // Qt's first line names the program as it was started, or "<executable_name>" before the
    // application object exists; ours shows both ways to call it.
    const QString help = parser.helpText();
    return QStringLiteral("Usage: %1 [OPTION...] TAB...\n"
                          "       %1 --site DIR [OPTION...] [TAB...]\n\n")
               .arg(QLatin1String(kProgram))
           + help.mid(help.indexOf(u'\n') + 1)
           + QStringLiteral("\nExit status: 0 done, 1 the page set could not be made (nothing in the folder is\n"
                            "changed), 2 a usage error.\n");
}

} // namespace pw::batch
