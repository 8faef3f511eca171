#pragma once
#include "admin/AdminAccounts.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// "Prepare Server": the owner's login, typed once and never kept, and the administrator who gets the first
// administrator's login. "Prepare" hands them on and empties the boxes.
class PrepareServerDialog final : public QDialog {
    Q_OBJECT
public:
    explicit PrepareServerDialog(QWidget* parent = nullptr);

    QLineEdit *m_ownerUser, *m_ownerPassword;
    QLineEdit *m_adminUser, *m_adminPassword, *m_adminConfirm, *m_firstName, *m_lastName;
    QCheckBox* m_newStationPassword;
    QPushButton *m_prepare, *m_cancel;

signals:
    void prepareRequested(const QString& ownerUser, const QString& ownerPassword, const AdminAccounts::NewAdmin& admin,
                          bool newStationPassword);

private:
    void onPrepare();
    void clear();
};
