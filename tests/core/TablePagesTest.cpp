/*
 * Tests for TablePages. plan() takes column widths, the portrait page size and the smallest
 * allowed scale, and returns the orientation, a scale, the width of each column and the groups of
 * columns printed on each page. Each parameter case gives the expected plan. The shared test also
 * checks that every column lands on some page and that no group is wider than the plan's page.
 * Separate tests cover rowsPerPage and the choice of paper by locale.
 */
#include "TestEnvironment.h"
#include "core/TablePages.h"

#include <QRegularExpression>
#include <QSet>
#include <numeric>

namespace {
// A portrait page giving the table 720 by 960 units (Letter with half-inch margins at 96 dpi).
const QSizeF kPortrait(720, 960);
// At this scale the 960-unit landscape width holds 960 / (6/7) = 1120 units of unscaled column
// width. The expected groups below are built on that figure.
constexpr double kSmallest = 6.0 / 7.0;

struct PlanCase {
    const char* name;
    QList<double> widths;
    bool landscape;
    double scale;
    QList<QList<int>> groups;
    QList<double> printedWidths;  // empty: as given
};

class TablePagesTest : public testing::TestWithParam<PlanCase> {};

TEST_P(TablePagesTest, TurnsShrinksAndContinuesAcrossWithoutLosingAColumn)
{
    const PlanCase c = GetParam();
    const TablePages::Plan plan = TablePages::plan(c.widths, kPortrait, kSmallest);
    EXPECT_EQ(plan.landscape, c.landscape);
    EXPECT_NEAR(plan.scale, c.scale, 1e-9);
    EXPECT_EQ(plan.groups, c.groups);
    EXPECT_EQ(plan.widths, c.printedWidths.isEmpty() ? c.widths : c.printedWidths);
    // Every column is on some page, and no page is wider than the page.
    QSet<int> placed;
    for (const QList<int>& group : plan.groups) {
        double width = 0;
        for (int column : group) {
            placed.insert(column);
            width += plan.widths[column];
        }
        // The small tolerance absorbs floating-point error in the summed widths.
        EXPECT_LE(width, plan.page.width() + 1e-6);
    }
    // Columns repeated on later pages collapse in the set, so its size equals the column count
    // only if no column was left out.
    EXPECT_EQ(placed.size(), c.widths.size());
}

const QList<double> kTwenty(20, 150);

// Worked cases: 550 + 550 = 1100 is wider than landscape, and 960/1100 ≈ 0.873 is still above 6/7
// ≈ 0.857, so shrinking alone is enough. For 700, 700, 300, the first two columns together (1400)
// are more than 1120, so nothing is repeated and the pages are {0} and {1, 2}. For 5000, the
// column is cut to 1120 minus the 200 that the repeated columns 0 and 1 use.
INSTANTIATE_TEST_SUITE_P(
    Tables, TablePagesTest,
    testing::Values(
        PlanCase{"narrow", {100, 100}, false, 1.0, {{0, 1}}, {}},
        PlanCase{"wider than portrait, fits landscape", {400, 400}, true, 1.0, {{0, 1}}, {}},
        PlanCase{"shrinks to the landscape width", {550, 550}, true, 960.0 / 1100, {{0, 1}}, {}},
        // 20 columns of 150 at the smallest scale: 1,120 units a page, 7 columns, then the first two and 5.
        PlanCase{"continues across repeating two columns", kTwenty, true, kSmallest,
                 {{0, 1, 2, 3, 4, 5, 6}, {0, 1, 7, 8, 9, 10, 11}, {0, 1, 12, 13, 14, 15, 16}, {0, 1, 17, 18, 19}},
                 {}},
        PlanCase{"a column wider than a page is cut to what the repeated columns leave",
                 {100, 100, 300, 5000}, true, kSmallest, {{0, 1, 2}, {0, 1, 3}}, {100, 100, 300, 1120 - 200}},
        PlanCase{"leading columns too wide to repeat", {700, 700, 300}, true, kSmallest, {{0}, {1, 2}}, {}}),
    [](const testing::TestParamInfo<PlanCase>& info) {
        // Google Test allows only letters, digits and underscores in a name, so every character
        // that is not a letter is removed from the case text.
        QString name = QString::fromUtf8(info.param.name);
        name.remove(QRegularExpression(QStringLiteral("[^A-Za-z]")));
        return name.toStdString();
    });

TEST(TablePages, RowsFitBelowTheTopAtLeastOne)
{
    // The first call leaves 960 - 185 = 775 units below the top. With rows of 250/15 ≈ 16.67 units
    // that is 46.5, given as 46 whole rows. In the second call the top is taller than the page,
    // yet one row is still given.
    EXPECT_EQ(TablePages::rowsPerPage(960, 185, 250.0 / 15), 46);
    EXPECT_EQ(TablePages::rowsPerPage(100, 185, 250.0 / 15), 1);
}

TEST(TablePages, PaperFollowsTheLocale)
{
    for (auto [locale, paper] : {std::pair{"en_US", QPageSize::Letter}, {"en_CA", QPageSize::Letter},
                                 {"es_MX", QPageSize::Letter}, {"en_GB", QPageSize::A4}, {"de_DE", QPageSize::A4},
                                 {"ja_JP", QPageSize::A4}})
        EXPECT_EQ(TablePages::paperFor(QLocale(QString::fromUtf8(locale))).id(), paper) << locale;
    EXPECT_EQ(TablePages::paperFor().id(), QPageSize::Letter);  // the tests run in en_US
}
}  // namespace
