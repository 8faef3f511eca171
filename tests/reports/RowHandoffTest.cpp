#include "reports/RowHandoff.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

namespace {
struct Seen {
    QList<QByteArray> texts;
    QList<bool> nulls;
};

// A row of three cells: a number, an empty text or a NULL by turns, and a text of varying length.
QList<std::pair<QByteArray, bool>> cells(int i)
{
    return {{QByteArray::number(i), false},
            {QByteArray(), i % 3 == 1},
            {QByteArray(i % 50, 'x'), false}};
}
}  // namespace

// Rows cross several chunks (and the reader waits for the handler when too many are queued): every row
// arrives once, in order, with its bytes, and a NULL stays apart from an empty text.
TEST(RowHandoffTest, EveryRowArrivesInOrderWithItsNullsAcrossChunks)
{
    constexpr int kRows = 9000;
    QList<Seen> seen;
    {
        RowHandoff handoff([&](const TextRow& r) {
            Seen s;
            for (int c = 0; c < r.columns(); ++c) {
                s.texts << r.text(c).toByteArray();
                s.nulls << r.isNull(c);
            }
            seen << s;
        });
        for (int i = 0; i < kRows; ++i) {
            const auto row = cells(i);
            TextRow r;
            r.reset(static_cast<int>(row.size()));
            for (int c = 0; c < row.size(); ++c)
                r.set(c, row[c].first.constData(), row[c].first.size(), row[c].second);
            handoff.add(r);
        }
        handoff.finish();
        ASSERT_EQ(seen.size(), kRows);
    }
    for (int i = 0; i < kRows; ++i) {
        SCOPED_TRACE(i);
        const auto row = cells(i);
        for (int c = 0; c < row.size(); ++c) {
            EXPECT_EQ(seen[i].texts[c], row[c].first);
            EXPECT_EQ(seen[i].nulls[c], row[c].second);
        }
    }
}

// Nothing added: finishing (or only destroying) returns without calling the handler.
TEST(RowHandoffTest, AnEmptyReadEndsAtOnce)
{
    int handled = 0;
    {
        RowHandoff handoff([&](const TextRow&) { ++handled; });
    }
    EXPECT_EQ(handled, 0);
}
