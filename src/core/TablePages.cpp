/*
 * Plans how a table of column widths goes onto pages, and also supplies rows per page and the
 * locale's paper. plan turns the page landscape only when the table is too wide and the page is
 * taller than wide. It then shrinks the table toward the page width, bounded by minScale and 1,
 * and caps any column that is wider than the room left. Finally it packs columns left to right
 * into page groups, each later group starting with the repeated leading columns.
 */
#include "core/TablePages.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace TablePages {

namespace {
// Rounding in the drawing must not push a column that fits onto the next page.
constexpr double kSlack = 1e-6;
}  // namespace

Plan plan(const QList<double>& widths, const QSizeF& portrait, double minScale, int repeated)
{
    Plan p;
    const double total = std::accumulate(widths.begin(), widths.end(), 0.0);
    p.landscape = total > portrait.width() + kSlack && portrait.height() > portrait.width();
    const QSizeF page = p.landscape ? portrait.transposed() : portrait;
    // Example: widths 300, 400 and 500 (1200) on a 600 by 800 portrait turn landscape, 800 wide;
    // 800/1200 clamps to a minScale of 0.8, so a page holds 1000 table units and the table still
    // splits.
    p.scale = total > 0 ? std::clamp(page.width() / total, minScale, 1.0) : 1.0;
    p.page = page / p.scale;
    const double pageWidth = p.page.width();
    p.widths = widths;

    QList<int> all(widths.size());
    std::iota(all.begin(), all.end(), 0);
    if (total <= pageWidth + kSlack) {
        p.groups = {all};
        return p;
    }

    // The leading columns go onto every page across, unless they would crowd out the rest.
    int repeat = std::clamp(repeated, 0, static_cast<int>(widths.size()));
    double repeatWidth = std::accumulate(widths.begin(), widths.begin() + repeat, 0.0);
    // In the example the first two columns take 700, more than half of 1000, so no page repeats
    // anything and the groups become {0,1} and {2}.
    if (repeatWidth > pageWidth / 2) {
        repeat = 0;
        repeatWidth = 0;
    }
    // Capping every later column to the room beside the repeated ones guarantees that each column
    // fits on some page.
    for (int c = repeat; c < p.widths.size(); ++c)
        p.widths[c] = std::min(p.widths[c], pageWidth - repeatWidth);

    QList<int> group;
    double x = 0;
    for (int c = 0; c < p.widths.size(); ++c) {
        // A group always takes at least one column; a new page starts with the repeated columns
        // already counted in x.
        if (!group.isEmpty() && x + p.widths[c] > pageWidth + kSlack) {
            p.groups.append(group);
            group = all.mid(0, repeat);
            x = repeatWidth;
        }
        group.append(c);
        x += p.widths[c];
    }
    p.groups.append(group);
    return p;
}

int rowsPerPage(double pageHeight, double top, double rowHeight)
{
    if (rowHeight <= 0)
        return 1;
    // The slack keeps an exact fit, such as (1000 - 100) / 30 = 30 rows, from rounding down to 29.
    return std::max(1, static_cast<int>(std::floor((pageHeight - top) / rowHeight + kSlack)));
}

QPageSize paperFor(const QLocale& locale)
{
    switch (locale.territory()) {
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
    case QLocale::Belize:
    case QLocale::Chile:
    case QLocale::Colombia:
    case QLocale::CostaRica:
    case QLocale::DominicanRepublic:
    case QLocale::ElSalvador:
    case QLocale::Guatemala:
    case QLocale::Nicaragua:
    case QLocale::Panama:
    case QLocale::Philippines:
    case QLocale::PuertoRico:
    case QLocale::Venezuela:
        return QPageSize(QPageSize::Letter);
    default:
        return QPageSize(QPageSize::A4);
    }
}

}  // namespace TablePages
