#include "PdfText.h"
#include "TestEnvironment.h"
#include "reports/ReportPrinting.h"

#include <QFile>
#include <QImage>
#include <QPainter>

namespace {
// A report of `rows` rows named Row1, Row2, ... beside a short second column.
ReportTable numbered(int rows)
{
    ReportTable t;
    t.headers = {"Name", "Hours"};
    for (int r = 1; r <= rows; ++r)
        t.rows.append({QStringLiteral("Row%1").arg(r), QStringLiteral("7")});
    return t;
}

const QList<PrintColumn> kTwoColumns{{100, Qt::AlignLeft}, {100, Qt::AlignLeft}};

// A week's hours as the window names them, printed on the Monday after (in the test's locale).
ReportPrinting::Heading week()
{
    return {ReportPrinting::title("Hours worked", QDate(2026, 12, 7), QDate(2026, 12, 13)), "Acme Tools",
            QDateTime(QDate(2026, 12, 14), QTime(15, 5))};
}

class ReportPrintingTest : public FreshDirsTest {
protected:
    // Prints to a PDF file and reads its words back.
    QList<PdfWord> printed(const ReportTable& t, const QList<PrintColumn>& columns,
                           const ReportPrinting::Settings& settings, int* pages)
    {
        const QString path = tempPath("report.pdf");
        QString error;
        EXPECT_TRUE(ReportPrinting::writePdf(t, columns, path, settings, &error)) << error.toStdString();
        return pdfWords(path, pages);
    }
};

struct PageCase {
    int rows;
    bool headers;
    int copies;
    int pages;
};

class ReportPagesTest : public ReportPrintingTest, public testing::WithParamInterface<PageCase> {};

TEST_P(ReportPagesTest, FortyTwoRowsAPageEachWithTheHeaderWhenAskedForEachCopy)
{
    const PageCase c = GetParam();
    int pages = 0;
    const QList<PdfWord> words = printed(numbered(c.rows), kTwoColumns, {c.headers, c.copies, week()}, &pages);
    ASSERT_EQ(pages, c.pages);
    const int perCopy = c.pages / c.copies;
    for (int page = 1; page <= pages; ++page) {
        const QStringList texts = wordsOnPage(words, page);
        // Each copy opens with the whole heading; its later pages carry the title; every page its number.
        const int inCopy = (page - 1) % perCopy + 1;
        EXPECT_TRUE(hasPhrase(texts, "Hours worked, 12/7/2026 - 12/13/2026")) << "page " << page;
        EXPECT_EQ(texts.contains("Acme"), inCopy == 1) << "page " << page;
        EXPECT_EQ(hasPhrase(texts, "Printed 12/14/2026 3:05 PM"), inCopy == 1) << "page " << page;
        EXPECT_TRUE(hasPhrase(texts, QStringLiteral("Page %1 of %2").arg(inCopy).arg(perCopy))) << "page " << page;
        EXPECT_EQ(texts.count("Page"), 1) << "page " << page;
        EXPECT_EQ(texts.contains("Name"), c.headers) << "page " << page;
        const int first = ((page - 1) % perCopy) * ReportPrinting::kRowsPerPage + 1;
        const int last = std::min(c.rows, first + ReportPrinting::kRowsPerPage - 1);
        EXPECT_EQ(texts.count("7"), last - first + 1) << "page " << page;
        EXPECT_TRUE(texts.contains(QStringLiteral("Row%1").arg(first))) << "page " << page;
        EXPECT_TRUE(texts.contains(QStringLiteral("Row%1").arg(last))) << "page " << page;
        // The title above the table, the number below its last row.
        double titleY = 0, firstY = 0, lastY = 0, numberY = 0;
        for (const PdfWord& w : words) {
            if (w.page != page)
                continue;
            titleY = w.text == "worked," ? w.yMin : titleY;
            firstY = w.text == QStringLiteral("Row%1").arg(first) ? w.yMin : firstY;
            lastY = w.text == QStringLiteral("Row%1").arg(last) ? w.yMin : lastY;
            numberY = w.text == "Page" ? w.yMin : numberY;
        }
        EXPECT_LT(titleY, firstY) << "page " << page;
        EXPECT_GT(numberY, lastY + 10) << "page " << page;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, ReportPagesTest,
                         testing::Values(PageCase{1, true, 1, 1}, PageCase{42, true, 1, 1}, PageCase{43, true, 1, 2},
                                         PageCase{43, false, 1, 2}, PageCase{43, true, 2, 4},
                                         PageCase{85, true, 1, 3}));

TEST_F(ReportPrintingTest, CellsShowTheirWholeTextUnlessOneIsWiderThanAPage)
{
    // The screen's columns are 100 pixels; a longer text widens its printed column instead of losing its end.
    const QString page = QString(400, u'W');
    ReportTable t;
    t.headers = {"Left", "Right", "Wide"};
    t.rows = {{"7", "7", "x"},
              {"Averyveryverylongnamethatdoesnotfitonscreen", "x", page},
              {"Zoë <b> & Łukasz", "東京", "x"}};
    const QList<PrintColumn> columns{{100, Qt::AlignLeft}, {100, Qt::AlignRight}, {100, Qt::AlignLeft}};
    int pages = 0;
    const QList<PdfWord> words = printed(t, columns, {}, &pages);
    QStringList texts;
    QList<PdfWord> sevens;
    bool cutPage = false;
    for (const PdfWord& w : words) {
        texts << w.text;
        if (w.text == "7")
            sevens << w;
        cutPage = cutPage || (w.text.startsWith("WWWW") && w.text.endsWith(u'…') && w.text.size() < page.size());
    }
    EXPECT_TRUE(texts.contains("Averyveryverylongnamethatdoesnotfitonscreen")) << texts.join(' ').toStdString();
    EXPECT_TRUE(cutPage) << "only a cell wider than a page is cut";
    for (const char* text : {"Zoë", "<b>", "&", "Łukasz", "東京"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    // The right-aligned "7" ends at its column's right edge, one whole long name to the right of the left one.
    ASSERT_EQ(sevens.size(), 2);
    const PdfWord& left = sevens[0].xMin < sevens[1].xMin ? sevens[0] : sevens[1];
    const PdfWord& right = sevens[0].xMin < sevens[1].xMin ? sevens[1] : sevens[0];
    const auto longName = std::find_if(words.begin(), words.end(), [](const PdfWord& w) {
        return w.text.startsWith("Averyvery");
    });
    ASSERT_NE(longName, words.end());
    EXPECT_GT(right.xMin, longName->xMax);
    EXPECT_LT(right.xMax - longName->xMax, 80.0);  // within the 100-pixel (75-point) second column
    EXPECT_LT(left.xMin, longName->xMin + 1);
}

TEST_F(ReportPrintingTest, DrawsOnAnyDeviceAtItsResolution)
{
    // The same page on a screen-resolution image and one of twice the resolution: the grid scales with it.
    const auto inkedWidth = [](int dpi) {
        QImage image(QSize(8.5 * dpi, 11 * dpi), QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        image.fill(Qt::white);
        QPainter painter(&image);
        ClassData data;
        const ReportTable t = numbered(3);
        data.ViewData(t, kTwoColumns);
        data.SRow();
        data.TopData(painter);
        data.maindata(painter);
        EXPECT_TRUE(data.LastRowPrinted);
        painter.end();
        int right = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    right = std::max(right, x);
        return right;
    };
    const int screen = inkedWidth(96);
    EXPECT_NEAR(screen, 203, 2);  // 200 pixels of columns, the border one pixel outside, from x 1
    EXPECT_NEAR(inkedWidth(192), 2 * screen, 4);
}

TEST_F(ReportPrintingTest, AOneDayReportNamesItsDayAlone)
{
    EXPECT_EQ(ReportPrinting::title("Clocked in employees", QDate(2026, 12, 14), QDate(2026, 12, 14)),
              "Clocked in employees, 12/14/2026");
    EXPECT_EQ(week().title, "Hours worked, 12/7/2026 - 12/13/2026");
}

TEST_F(ReportPrintingTest, CopiesAreWholeNumbersFromOneToNinetyNine)
{
    for (auto [text, copies] : {std::pair{"2", 2}, {" 3 ", 3}, {"99", 99}, {"100", 99}, {"5000000000", 1}, {"", 1},
                                {"0", 1}, {"-2", 1}, {"two", 1}})
        EXPECT_EQ(ReportPrinting::copiesFromText(text), copies) << text;
}
}  // namespace
