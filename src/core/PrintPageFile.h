#pragma once
#include <QString>
#include <QStringView>
#include <QTextStream>
#include <functional>

class QIODevice;

// zkrv.htm, the page the print program prints. The reports window and the station's time card both write
// it through this one writer: UTF-8, declared so, one line, written as it is built (a year's report is
// never gathered into one text), and every text the writer did not build itself is escaped.
class PrintPageWriter {
public:
    // The page in the application directory.
    static QString path(const QString& applicationDirectory);
    // Writes a page to `path` through a temporary file renamed at the end, so the print program never reads
    // half a page. False with `error` when it failed (the old page stays; callers then start no printing).
    static bool writeFile(const QString& path, const std::function<void(PrintPageWriter&)>& body, QString* error);

    // Writes onto an open device; the declaration comes first, the line end with finish().
    explicit PrintPageWriter(QIODevice& device);
    PrintPageWriter(const PrintPageWriter&) = delete;
    PrintPageWriter& operator=(const PrintPageWriter&) = delete;

    // A text as page content: markup characters escaped, line breaks as <br> so the page stays one line.
    static QString escaped(QStringView text);

    // Markup the caller built, whose every text it escaped itself.
    void markup(QStringView html);
    // A text from data or a user, escaped.
    void text(QStringView text);

    // The report table: its header row of bold cells, then rows of cells that do not wrap.
    void beginTable();
    void beginRow();
    void headerCell(QStringView text);
    void cell(QStringView text);
    void endRow();
    void endTable();

    // Ends the line and writes out what is buffered; false when the device failed.
    bool finish();

private:
    QTextStream m_out;
};
