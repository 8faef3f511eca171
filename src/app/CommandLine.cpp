/*
 * Sorts the arguments into run, version, help or unknown without any QApplication, stepping over
 * Qt's own options so they are not taken for unknown ones. The first --version/-v or --help/-h
 * returns at once; otherwise the first foreign argument is remembered and reported.
 */
#include "app/CommandLine.h"

#include "core/Product.h"

namespace CommandLine {

namespace {
// Qt's own options, which QApplication takes (with one dash or two); the first ones take a value.
const char* const kQtWithValue[] = {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                                    "geometry", "qwindowtitle", "title", "qwindowicon", "icon", "session", "style",
                                    "stylesheet", "display", "name", "dialogs", "visual", "ncols", "cmap"};
const char* const kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

bool isIn(const QString& name, const auto& list)
{
    for (const char* known : list)
        if (name == QLatin1String(known))
            return true;
    return false;
}
}  // namespace

Action parse(const QStringList& arguments, QString* unknown)
{
    Action action = Action::Run;
    // The first argument is the program itself.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == QStringLiteral("--version") || a == QStringLiteral("-v"))
            return Action::Version;
        if (a == QStringLiteral("--help") || a == QStringLiteral("-h"))
            return Action::Help;
        // Decided here, before a display is needed: neither ours nor Qt's.
        const QString name = a.mid(a.startsWith(QStringLiteral("--")) ? 2 : 1).section(QLatin1Char('='), 0, 0);
        // The name drops one or two leading dashes and anything from '=' on. A value option
        // written as "-platform offscreen" also skips the next argument, while
        // "--platform=offscreen" does not; so in "-platform offscreen --help" the value is stepped
        // over and --help still returns Help.
        if (a.startsWith(QLatin1Char('-')) && isIn(name, kQtWithValue))
            i += a.contains(QLatin1Char('=')) ? 0 : 1;
        else if (action == Action::Run
                 && (!a.startsWith(QLatin1Char('-')) || !(isIn(name, kQtFlags) || name == QLatin1String("qmljsdebugger")))) {
            // A bare word, or a dash option in neither table, lands here. Only the first is kept,
            // since action has left Run, yet a later --help or --version still returns before this
            // result.
            action = Action::Unknown;
            if (unknown)
                *unknown = a;
        }
    }
    return action;
}

QString versionText()
{
    return Product::nameAndVersion() + QLatin1Char('\n');
}

QString helpText(const QString& programDirectory)
{
    return QStringLiteral("Usage: chronivo [--version | --help]\n"
                          "\n"
                          "Starts the Chronivo time clock station. A second start in the same session brings the\n"
                          "running station (or its main menu) to the front instead.\n"
                          "\n"
                          "  -h, --help     show this help and exit\n"
                          "  -v, --version  show the version and exit\n"
                          "\n"
                          "Helper programs are taken from: ")
           + programDirectory + QLatin1Char('\n');
}

}  // namespace CommandLine
