#include "BatchOptions.h"

#include "generate/ModernPage.h"
#include "generate/SiteFile.h"
#include "look/FrameGeometry.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace pw::batch {

namespace {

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

} // namespace

ParsedArguments parseArguments(const QStringList& args)
{
    QCommandLineParser parser;
    const QCommandLineOption out(QStringLiteral("out"), {}, QStringLiteral("DIR"));
    const QCommandLineOption site(QStringLiteral("site"), {}, QStringLiteral("DIR"));
    const QCommandLineOption title(QStringLiteral("title"), {}, QStringLiteral("TEXT"));
    const QCommandLineOption size(QStringLiteral("size"), {}, QStringLiteral("WxH"));
    const QCommandLineOption pages(QStringLiteral("pages"), {}, QStringLiteral("FORM"));
    const QCommandLineOption lang(QStringLiteral("lang"), {}, QStringLiteral("TAG"));
    const QCommandLineOption gif(QStringLiteral("gif"));
    const QCommandLineOption noGif(QStringLiteral("no-gif"));
    const QCommandLineOption alt(QStringLiteral("alt"));
    const QCommandLineOption fresh(QStringLiteral("fresh"));
    const QCommandLineOption quiet(QStringList{QStringLiteral("q"), QStringLiteral("quiet")});
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOptions({out, site, title, size, pages, lang, gif, noGif, alt, fresh, quiet, help, version});
    if (!parser.parse(QStringList{QStringLiteral("paneweaver-batch")} + args))
        return UsageError{parser.errorText()};
    if (parser.isSet(help))
        return HelpRequest{};
    if (parser.isSet(version))
        return VersionRequest{};

    BatchOptions options;
    for (const auto& [option, target] : {std::pair{&out, &options.out}, std::pair{&site, &options.site}}) {
        if (!parser.isSet(*option))
            continue;
        *target = parser.value(*option);
        if (target->isEmpty())
            return UsageError{QStringLiteral("--%1 needs a folder").arg(option->names().first())};
    }
    if (parser.isSet(out) && parser.isSet(site))
        return UsageError{QStringLiteral("--site makes the site in its own folder: it does not go with --out")};
    if (parser.isSet(title))
        options.title = parser.value(title);
    if (parser.isSet(size)) {
        const auto parsed = parseSize(parser.value(size));
        if (const auto* e = std::get_if<UsageError>(&parsed))
            return *e;
        options.size = std::get<QSize>(parsed);
    }
    if (parser.isSet(pages)) {
        const QString form = parser.value(pages);
        if (form != QLatin1String(kClassicPages) && form != QLatin1String(kModernPages))
            return UsageError{QStringLiteral("--pages takes classic or modern, not '%1'").arg(form)};
        options.pages = form == QLatin1String(kModernPages) ? PageForm::Modern : PageForm::Classic;
    }
    if (parser.isSet(lang)) {
        if (!isLanguageTag(parser.value(lang)))
            return UsageError{
                QStringLiteral("--lang takes a language tag such as de or pt-BR, not '%1'").arg(parser.value(lang))};
        options.lang = parser.value(lang);
    }
    if (parser.isSet(gif) && parser.isSet(noGif))
        return UsageError{QStringLiteral("--gif and --no-gif cannot go together")};
    if (parser.isSet(gif) || parser.isSet(noGif))
        options.gif = parser.isSet(gif);
    if (parser.isSet(alt))
        options.alt = true;
    options.fresh = parser.isSet(fresh);
    options.quiet = parser.isSet(quiet);
    options.tabs = parser.positionalArguments();
    return options;
}

QString usageText()
{
    return QStringLiteral(
               "Usage: paneweaver-batch [--out DIR] [--title TEXT] [--size WxH] [--pages FORM] [--lang TAG]\n"
               "                        [--no-gif] [--alt] [--fresh] [--quiet] TAB...\n"
               "       paneweaver-batch --site DIR [OPTION...] [TAB...]\n"
               "       paneweaver-batch --help | --version\n"
               "\n"
               "Makes a page set without a display: one bitmap and one HTML page per tab, and the three\n"
               "frame pieces, exactly as the Paneweaver window's \"Generate!\" makes them.\n"
               "\n"
               "  TAB...         the tab names in order, each added as \"Add\" adds a typed name\n"
               "                 (an empty name is skipped); put -- before names that begin with -\n"
               "  --out DIR      the destination folder (default: the current folder)\n"
               "  --site DIR     make the site recorded in DIR/paneweaver.json again, in DIR; options\n"
               "                 and tab names given beside it replace the recorded ones, and are recorded\n"
               "  --title TEXT   the page title, also shown in the window's title bar\n"
               "                 (default: the title field's start text)\n"
               "  --size WxH     the window's outer size in pixels (default: %1x%2)\n"
               "  --pages FORM   classic (the default): pages of the window as a table of pictures;\n"
               "                 modern: HTML5 pages with PNGs and window.css, for today's browsers\n"
               "  --lang TAG     the pages' language, such as de or pt-BR (default: the locale's)\n"
               "  --no-gif       write no GIFs; by default a GIF stands beside every bitmap, with\n"
               "                 exactly its pixels, so the pages show at once (--gif is the default)\n"
               "  --alt          give the images and image-map areas ALT texts (the tabs' captions)\n"
               "  --fresh        write every page with an empty content cell; without it, a page\n"
               "                 already there keeps the HTML between its two marked comments\n"
               "  --quiet        do not list the files written\n"
               "  --help         show this text\n"
               "  --version      show the version\n"
               "\n"
               "Exit status: 0 done, 1 the page set could not be made (nothing in the folder is changed),\n"
               "2 a usage error.\n")
        .arg(pw::kDefaultWindowSize.width())
        .arg(pw::kDefaultWindowSize.height());
}

} // namespace pw::batch
