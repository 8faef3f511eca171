/*
 * A group box listing unresolved punches from station journals, one row per punch, with the record
 * ID hidden in column 0. load() reads the punches and shows or hides the whole panel. Picking a
 * row puts its full "what happened" text in the label below. Resolve removes the chosen row, asks
 * for confirmation, records the resolution with the session's user and the current time, then
 * reloads.
 */
#include "timerecords/PunchReviewPanel.h"

#include "core/AdminSession.h"
#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Product.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/WindowLinks.h"
#include "data/PunchReview.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The punch ID rides on column 0 under this role; selectedPunch() reads it back.
constexpr int kIdRole = Qt::UserRole;
// Index of "What Happened", the seventh header; showSelected() and the tooltip read it.
constexpr int kWhatColumn = 6;
}  // namespace

PunchReviewPanel::PunchReviewPanel(Services& services, Notifier& notifier, QWidget* parent)
    : QGroupBox(QStringLiteral("Punches from Station Journals to Review"), parent), m_s(services), m_notifier(notifier)
{
    setObjectName(QStringLiteral("FrameReview"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("ListReview"));
    m_list->setHeaderLabels({QStringLiteral("Employee"), QStringLiteral("Station"), QStringLiteral("Station Time"),
                             QStringLiteral("Received"), QStringLiteral("Kind"), QStringLiteral("Note"),
                             QStringLiteral("What Happened")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->header()->setStretchLastSection(true);
    // A few rows at least, under the header and a scroll bar: fewer read as nothing to review.
    m_list->setMinimumHeight(m_list->fontMetrics().height() * 7);
    // Wide enough for the station and both times beside the employee; what happened reads in full below.
    m_list->setMinimumWidth(m_list->fontMetrics().averageCharWidth() * 90);
    m_onlySelected = new QCheckBox(QStringLiteral("Selected employee only"), this);
    m_onlySelected->setObjectName(QStringLiteral("CheckReviewSelected"));
    m_resolve = new QPushButton(QStringLiteral("Resolve"), this);
    m_resolve->setObjectName(QStringLiteral("CommandResolve"));
    m_resolve->setToolTip(QStringLiteral("Correct the employee's records above first, then mark the punch resolved"));
    m_what = new QLabel(this);
    m_what->setObjectName(QStringLiteral("LabelReview"));
    m_what->setTextFormat(Qt::PlainText);  // notes and station names come from the stations
    m_what->setWordWrap(true);
    auto* row = new QHBoxLayout;
    row->addWidget(m_what, 1);
    row->addWidget(m_onlySelected, 0, Qt::AlignTop);
    row->addWidget(m_resolve, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(row);
    connect(m_resolve, &QPushButton::clicked, this, &PunchReviewPanel::onResolve);
    // Toggling the box reloads with the employee from the last load() call.
    connect(m_onlySelected, &QCheckBox::toggled, this, [this] { load(m_userId); });
    connect(m_list, &QTreeWidget::currentItemChanged, this, &PunchReviewPanel::showSelected);
    // Hidden until load() finds something to review or fails to read.
    hide();
}

void PunchReviewPanel::load(const QString& userId)
{
    m_userId = userId;
    m_list->clear();
    m_what->clear();
    PunchReview review(m_s.db);
    const auto items = review.unresolved();
    if (!items) {
        show();
        m_what->setText(QStringLiteral("The punches to review could not be read: ") + review.lastError());
        return;
    }
    // Visibility follows every employee's punches, not the filtered ones: the panel stays up while
    // anyone waits, even when the selected employee has none.
    setVisible(!items->isEmpty());
    // The filter applies only with the box checked and a user ID given; otherwise every punch is
    // listed.
    const QString only = m_onlySelected->isChecked() ? userId : QString();
    // When no filter applies, the first read is reused instead of querying again.
    const auto mine = only.isEmpty() ? items : review.unresolved(only);
    QList<QTreeWidgetItem*> rows;
    // A failed filtered read shows as an empty list with no message.
    for (const PunchReview::Item& r : mine.value_or(QList<PunchReview::Item>())) {
        auto* item = new QTreeWidgetItem({r.userId, r.station, DateText::general(r.stationTime),
                                          DateText::general(r.receivedAt), r.kindText(), r.note, r.what()});
        item->setData(0, kIdRole, r.id);
        item->setToolTip(kWhatColumn, r.what());
        rows.append(item);
    }
    m_list->addTopLevelItems(rows);
}

std::optional<qint64> PunchReviewPanel::selectedPunch() const
{
    const QTreeWidgetItem* item = m_list->currentItem();
    // A current item that is not also selected does not count, so Resolve needs a visible
    // selection.
    if (!item || !item->isSelected())
        return std::nullopt;
    return item->data(0, kIdRole).toLongLong();
}

void PunchReviewPanel::showSelected()
{
    const QTreeWidgetItem* item = m_list->currentItem();
    m_what->setText(item ? item->text(kWhatColumn) : QString());
}

void PunchReviewPanel::onResolve()
{
    const auto id = selectedPunch();
    if (!id) {
        m_notifier.notifyUser(QStringLiteral("Select the punch you have looked at in the list, then press Resolve."));
        return;
    }
    // Taken out before asking: a second tap while the question shows has no punch to resolve.
    QTreeWidgetItem* item = m_list->currentItem();
    // Name and kind are copied before the item is deleted, because the question below uses them.
    const QString who = item->text(0);
    const QString kind = item->text(4);
    delete m_list->takeTopLevelItem(m_list->indexOfTopLevelItem(item));
    m_list->setCurrentItem(nullptr);
    const bool yes = m_s.prompter.yesNo(
        Product::title(),
        QStringLiteral("Mark the %1 of %2 as resolved?\r\n\r\nCorrect the records first: the punch itself is not "
                       "added or changed by this.")
            .arg(kind, who));
    PunchReview review(m_s.db);
    // Declining counts as success: nothing is written, and the reload below brings the removed row
    // back.
    const bool ok = !yes || review.resolve(*id, m_s.session.userId, m_s.clock.now());
    // The reload runs either way, so the list matches the database after each answer.
    load(m_userId);
    if (!ok)
        m_notifier.notifyUser(review.lastError());
}
