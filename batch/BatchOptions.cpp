/*
 * Turns the batch program's arguments into a BatchOptions, a request to show something, or a usage
 * error, and later applies the renames to a site. The same Options object declares the options for
 * parsing and for the usage text, so the two agree. parseArguments() checks what the command line
 * alone can tell and keeps each rename as text; renameTabs() splits it once the site's tabs are
 * known. Errors come back as values, and the caller decides where to print them and how to exit.
 */
#include "BatchOptions.h"

#include "core/ControlCharacters.h"
#include "generate/SiteFields.h"
#include "generate/Wording.h"

#include <QCommandLineParser>

#include <optional>
#include <ostream>

namespace pw::batch {

namespace {

// The program's own options, each declared once with its help, and the site's fields' options, made
// from their descriptions.
struct Options {
    QCommandLineOption out{QStringLiteral("out"),
                           QStringLiteral("The destination folder (default: the current folder)."),
                           QStringLiteral("DIR")};
    QCommandLineOption site{QStringLiteral("site"),
                            QStringLiteral("Make the site recorded in DIR/paneweaver.json again, in DIR (DIR may "
                                           "also name the paneweaver.json). Options and tab names given beside it "
                                           "replace the recorded ones, and are recorded."),
                            QStringLiteral("DIR")};
    QCommandLineOption rename{
        QStringLiteral("rename"),
        QStringLiteral("Rename the tab OLD of the site that --site names to NEW, as F2 in the window does: "
                       "its content moves to NEW's page, and OLD's page and pictures go. May be given again, "
                       "for more tabs; tab names given beside it are taken after the renames."),
        QStringLiteral("OLD=NEW")};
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
    QCommandLineOption listColors{QStringLiteral("list-colors"),
                                  QStringLiteral("Show the built-in colour schemes' names, one a line.")};

    // The fields' options (see SiteFields.h).
    struct FieldOption {
        // Points into the list siteFields() gives, which therefore has to outlive this object.
        const SiteField* field;
        QCommandLineOption on;
        std::optional<QCommandLineOption> off; // a switch's way to turn it off
    };
    // In the order of siteFields(), which is also the order parseSiteOptions() applies them in, so
    // the first wrong one in this order is the one reported.
    QList<FieldOption> fields;

    // The order of the addOption() calls is the order in which the help text lists the options.
    explicit Options(QCommandLineParser& parser)
    {
        parser.setApplicationDescription(
            QStringLiteral("Makes a page set without a display: one bitmap and one HTML page per tab, and the\n"
                           "three frame pieces, exactly as the Paneweaver window's \"Generate!\" makes them."));
        parser.addOptions({out, site});
        for (const SiteField& field : siteFields()) {
            const SiteFieldOption& o = field.option;
            // A field without an option name gets no option, and parseSiteOptions() never meets
            // it.
            if (o.name.isEmpty())
                continue;
            FieldOption option{&field, QCommandLineOption(o.name, o.help, o.valueName), std::nullopt};
            parser.addOption(option.on);
            if (!o.offName.isEmpty()) {
                option.off.emplace(o.offName, o.offHelp);
                parser.addOption(*option.off);
            }
            fields.append(option);
        }
        parser.addOptions({rename, fresh, replaceEdits, quiet, listColors, help, version});
        parser.addPositionalArgument(
            QStringLiteral("TAB"),
            QStringLiteral("The tab names in order, each added as \"Add\" adds a typed name (an "
                           "empty name is skipped); put -- before names that begin with -."),
            QStringLiteral("TAB..."));
    }
};

// The site options onto options.given; a usage error where one is wrong.
std::optional<UsageError> parseSiteOptions(const QCommandLineParser& parser, const Options& o, BatchOptions& options)
{
    Site& site = options.given;
    for (const Options::FieldOption& option : o.fields) {
        const SiteField& field = *option.field;
        if (field.setSwitch) {
            // A switch has three valid states: on, off, and not mentioned. The last leaves the
            // field out of options.fields, so that "not given" stays distinct from "turned off". A
            // field without an off option counts as not turned off.
            const bool on = parser.isSet(option.on), off = option.off && parser.isSet(*option.off);
            if (on && off)
                return UsageError{
                    QStringLiteral("--%1 and --%2 cannot go together").arg(field.option.name, field.option.offName)};
            if (!on && !off)
                continue;
            field.setSwitch(site, on);
        } else {
            if (!parser.isSet(option.on))
                continue;
            // Writes the value into the site, or returns the reason it was refused. For an option
            // given more than once, value() gives the last one.
            if (const std::optional<QString> error = field.setFromOption(site, parser.value(option.on)))
                return UsageError{*error};
        }
        // Reached only for a field that was given: the flag tells runBatch() which values of
        // options.given to lay over the site.
        options.fields |= field.field;
    }
    // The tab names are the arguments.
    const QStringList names = parser.positionalArguments();
    for (const QString& name : names) {
        if (hasControlCharacter(name))
            return UsageError{
                QStringLiteral("The tab name '%1' %2").arg(withControlCharactersShown(name), noControlCharacters())};
        if (!name.isEmpty())
            site.tabs.append(name);
    }
    // Looks at the arguments, not at site.tabs: a single empty argument adds no tab, yet still
    // marks the tabs as given.
    if (!names.isEmpty())
        options.fields |= Site::Field::Tabs;
    return std::nullopt;
}

} // namespace

ParsedArguments parseArguments(const QStringList& args)
{
    QCommandLineParser parser;
    const Options o(parser);
    // parse() takes the first entry as the program's name and skips it, hence the name put in
    // front. Unlike process(), it neither exits nor needs an application object, which does not
    // exist yet when the batch program's main() calls this.
    if (!parser.parse(QStringList{QLatin1String(kProgram)} + args))
        return UsageError{parser.errorText()};
    // These requests are answered before the values are checked, so "--help --out=" shows the
    // help. An unknown option has already failed in parse() above.
    if (parser.isSet(o.help))
        return HelpRequest{};
    if (parser.isSet(o.version))
        return VersionRequest{};
    if (parser.isSet(o.listColors))
        return ListColorsRequest{};

    BatchOptions options;
    for (const auto& [option, target] : {std::pair{&o.out, &options.out}, std::pair{&o.site, &options.site}}) {
        if (!parser.isSet(*option))
            continue;
        *target = parser.value(*option);
        // An empty string in BatchOptions means "not given", so an option given with an empty
        // value is refused here instead of passing for an absent one.
        if (target->isEmpty())
            return UsageError{QStringLiteral("--%1 needs a folder").arg(option->names().first())};
    }
    if (parser.isSet(o.out) && parser.isSet(o.site))
        return UsageError{QStringLiteral("--site makes the site in its own folder: it does not go with --out")};
    if (const std::optional<UsageError> error = parseSiteOptions(parser, o, options))
        return *error;
    options.renames = parser.values(o.rename);
    for (const QString& rename : std::as_const(options.renames)) {
        if (hasControlCharacter(rename))
            return UsageError{
                QStringLiteral("--rename '%1' %2").arg(withControlCharactersShown(rename), noControlCharacters())};
        // Checks the shape only: "A=B" and "A=B=C" pass, while "AB", "=B" and "A=" do not. Which
        // "=" divides the names is left to renameTabs(). As the text cannot end in "=", the new
        // name found there is never empty.
        if (!rename.contains(u'=') || rename.startsWith(u'=') || rename.endsWith(u'='))
            return UsageError{
                QStringLiteral("--rename takes OLD=NEW, a tab's name and its new one, not '%1'").arg(rename)};
    }
    if (!options.renames.isEmpty() && options.site.isEmpty())
        return UsageError{QStringLiteral("--rename renames a tab of the site that --site names: give --site DIR")};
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
    // Drops the first line of Qt's text and puts these lines in its place. Without a line break,
    // indexOf() gives -1 and mid(0) keeps the whole text.
    return QStringLiteral("Usage: %1 [OPTION...] TAB...\n"
                          "       %1 --site DIR [OPTION...] [TAB...]\n\n")
               .arg(QLatin1String(kProgram))
           + help.mid(help.indexOf(u'\n') + 1)
           + QStringLiteral("\nExit status: 0 done, 1 the page set could not be made (nothing in the folder is\n"
                            "changed), 2 a usage error.\n");
}

void reportUsageError(std::ostream& err, const QString& reason)
{
    err << kProgram << ": " << reason.toStdString() << "\n"
        << "Try '" << kProgram << " --help'.\n";
}

// Each rename sees the site as the ones before it left it, so tabs A and B can trade names through
// a third: "A=T", "B=A", "T=B" gives T B, then T A, then B A. On an error the earlier renames stay
// in the site; runBatch() then returns without writing it.
std::optional<RenameError> renameTabs(Site& site, const QStringList& renames)
{
    for (const QString& rename : renames) {
        // Split at the "=" whose left side is a tab's name; the tab names cannot tell which.
        QList<qsizetype> splits;
        // Tries every "=" as the split. For "a=b=c", a site with only the tab "a=b" gives one
        // split, at 3, and the new name "c"; with both "a" and "a=b" there are two, at 1 and 3,
        // and the rename is refused below.
        for (qsizetype at = rename.indexOf(u'='); at >= 0; at = rename.indexOf(u'=', at + 1))
            if (site.tabs.contains(rename.first(at)))
                splits.append(at);
        if (splits.isEmpty()) {
            QStringList tabs;
            for (const QString& tab : site.tabs)
                tabs.append(quoted(tab));
            return RenameError{
                QStringLiteral("--rename %1: the site has no such tab; its tabs are %2").arg(rename, listed(tabs))};
        }
        if (splits.size() > 1)
            return RenameError{
                QStringLiteral("--rename %1: more than one of the site's tabs could be meant; rename it in the window")
                    .arg(rename)};
        const QString from = rename.first(splits.first()), to = rename.sliced(splits.first() + 1);
        // With two tabs of the same name, indexOf() below would silently take the first.
        if (site.tabs.count(from) > 1)
            return RenameError{QStringLiteral("--rename %1: the site has more than one tab %2; rename it in the window")
                                   .arg(rename, quoted(from))};
        // Checked while the old name is still in the list, so renaming a tab to its own name, as
        // "A=A", is refused too.
        if (site.tabs.contains(to))
            return RenameError{QStringLiteral("--rename %1: %2 already is a tab of the site").arg(rename, quoted(to))};
        site.renameTab(site.tabs.indexOf(from), to);
    }
    return std::nullopt;
}

} // namespace pw::batch
