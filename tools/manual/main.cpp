// chronivo_manual (build time only): OUTDIR PAGE.md... writes each page as OUTDIR/PAGE.html, or reports the
// links that lead nowhere and writes nothing. Exit status 0 written, 1 a broken link or a file error.
#include "manual/ManualPages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Fonts and text layout need a GUI application; a build has no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 2) {
        std::fputs("usage: chronivo_manual OUTDIR PAGE.md...\n", stderr);
        return 1;
    }
    ManualPages pages;
    for (const QString& path : args.mid(1)) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "chronivo_manual: %s: %s\n", qPrintable(path), qPrintable(in.errorString()));
            return 1;
        }
        pages.add(QFileInfo(path).completeBaseName(), QString::fromUtf8(in.readAll()));
    }
    if (const QStringList broken = pages.brokenLinks(); !broken.isEmpty()) {
        for (const QString& line : broken)
            std::fprintf(stderr, "chronivo_manual: %s\n", qPrintable(line));
        return 1;
    }
    const QString outDir = args.first();
    QDir().mkpath(outDir);
    for (const QString& name : pages.names()) {
        QSaveFile out(outDir + QLatin1Char('/') + name + QStringLiteral(".html"));
        if (!out.open(QIODevice::WriteOnly) || out.write(pages.html(name).toUtf8()) < 0 || !out.commit()) {
            std::fprintf(stderr, "chronivo_manual: %s: %s\n", qPrintable(out.fileName()), qPrintable(out.errorString()));
            return 1;
        }
    }
    return 0;
}
