#include "app/CommandLine.h"

#include "core/Product.h"

namespace CommandLine {

Action parse(const QStringList& arguments)
{
    // The first argument is the program itself.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == QStringLiteral("--version") || a == QStringLiteral("-v"))
            return Action::Version;
        if (a == QStringLiteral("--help") || a == QStringLiteral("-h"))
            return Action::Help;
    }
    return Action::Run;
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
