#include "BatchOptions.h"

#include "platform/ClassicForm.h"

#include <QRegularExpression>

#include <optional>

namespace pw::batch {

namespace {

std::variant<QSize, UsageError> parseSize(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,6})x(\\d{1,6})$"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return UsageError{QStringLiteral("--size takes WIDTHxHEIGHT in pixels, such as 640x400, not '%1'").arg(text)};
    const QSize size(m.captured(1).toInt(), m.captured(2).toInt());
    const QSize min = ClassicForm::kMinimumSize, max = ClassicForm::kMaximumSize;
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
    BatchOptions options;
    bool onlyTabs = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (onlyTabs || !arg.startsWith(u'-') || arg == QStringLiteral("-")) {
            options.tabs.append(arg);
            continue;
        }
        if (arg == QStringLiteral("--")) {
            onlyTabs = true;
            continue;
        }
        QString name = arg;
        std::optional<QString> inlineValue;
        if (const int eq = arg.indexOf(u'='); eq > 0) {
            name = arg.left(eq);
            inlineValue = arg.mid(eq + 1);
        }
        auto value = [&]() -> std::optional<QString> {
            if (inlineValue)
                return inlineValue;
            if (i + 1 < args.size())
                return args.at(++i);
            return std::nullopt;
        };
        auto flag = [&](bool& target) -> std::optional<UsageError> {
            if (inlineValue)
                return UsageError{QStringLiteral("%1 takes no value").arg(name)};
            target = true;
            return std::nullopt;
        };

        if (name == QStringLiteral("--help") || name == QStringLiteral("-h"))
            return HelpRequest{};
        if (name == QStringLiteral("--version"))
            return VersionRequest{};
        if (name == QStringLiteral("--out") || name == QStringLiteral("--title") || name == QStringLiteral("--size")) {
            const auto v = value();
            if (!v)
                return UsageError{QStringLiteral("%1 needs a value").arg(name)};
            if (name == QStringLiteral("--out")) {
                if (v->isEmpty())
                    return UsageError{QStringLiteral("--out needs a folder")};
                options.out = *v;
            } else if (name == QStringLiteral("--title")) {
                options.title = *v;
                options.titleGiven = true;
            } else {
                const auto size = parseSize(*v);
                if (const auto* e = std::get_if<UsageError>(&size))
                    return *e;
                options.size = std::get<QSize>(size);
            }
            continue;
        }
        std::optional<UsageError> error;
        if (name == QStringLiteral("--gif"))
            error = flag(options.gif);
        else if (name == QStringLiteral("--alt"))
            error = flag(options.alt);
        else if (name == QStringLiteral("--fresh"))
            error = flag(options.fresh);
        else if (name == QStringLiteral("--quiet") || name == QStringLiteral("-q"))
            error = flag(options.quiet);
        else
            return UsageError{QStringLiteral("unknown option '%1'").arg(arg)};
        if (error)
            return *error;
    }
    return options;
}

QString usageText()
{
    return QStringLiteral(
        "Usage: paneweaver-batch [--out DIR] [--title TEXT] [--size WxH] [--gif] [--alt] [--fresh] [--quiet]\n"
        "                        TAB...\n"
        "       paneweaver-batch --help | --version\n"
        "\n"
        "Makes a page set without a display: one bitmap and one HTML page per tab, and the three\n"
        "frame pieces, exactly as the Paneweaver window's \"Generate!\" makes them.\n"
        "\n"
        "  TAB...         the tab names in order, each added as \"Add\" adds a typed name\n"
        "                 (an empty name is skipped); put -- before names that begin with -\n"
        "  --out DIR      the destination folder (default: the current folder)\n"
        "  --title TEXT   the page title, also shown in the window's title bar\n"
        "                 (default: the title field's start text)\n"
        "  --size WxH     the window's outer size in pixels (default: %1x%2)\n"
        "  --gif          also write a GIF beside every bitmap, so the pages show at once\n"
        "  --alt          give the images and image-map areas ALT texts (the tabs' captions)\n"
        "  --fresh        write every page with an empty content cell; without it, a page\n"
        "                 already there keeps the HTML between its two marked comments\n"
        "  --quiet        do not list the files written\n"
        "  --help         show this text\n"
        "  --version      show the version\n"
        "\n"
        "Exit status: 0 done, 1 the page set could not be made (files written before stay),\n"
        "2 a usage error.\n")
        .arg(MainWindow::kDefaultSize.width())
        .arg(MainWindow::kDefaultSize.height());
}

} // namespace pw::batch
