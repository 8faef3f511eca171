#pragma once
#include <QGroupBox>
#include <optional>

class Notifier;
class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
struct Services;

// Time Edit's list of the punches from station journals to review: refused when the station delivered
// them, or stored without the password checked. The administrator corrects the records with the editor's
// tools, then marks the punch resolved. Shown while any punch waits for review.
class PunchReviewPanel final : public QGroupBox {
    Q_OBJECT
public:
    PunchReviewPanel(Services& services, Notifier& notifier, QWidget* parent = nullptr);

    // Lists the unresolved punches: every employee's, or only those of `userId` (when given) while
    // "Selected employee only" is on. A failed read is said.
    void load(const QString& userId);
    void onResolve();
    // The punch Resolve works on, when one is selected.
    std::optional<qint64> selectedPunch() const;

    QTreeWidget* m_list;
    QCheckBox* m_onlySelected;
    QPushButton* m_resolve;
    QLabel* m_what;  // what happened to the selected punch, whole

private:
    void showSelected();

    Services& m_s;
    Notifier& m_notifier;
    QString m_userId;
};
