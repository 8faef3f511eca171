#pragma once
#include "employees/Employee.h"
#include "employees/EmployeeStore.h"

#include <QHash>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class Notifier;
struct Services;

// "Employees": adds, changes and deletes employees.
class EmployeeEditor final : public QWidget {
    Q_OBJECT
public:
    EmployeeEditor(Services& services, Notifier& notifier, QWidget* parent = nullptr);

    // Runs when the editor closes (the main menu shows itself again).
    void setOnClosed(std::function<void()> onClosed) { m_onClosed = std::move(onClosed); }
    // Starts with an empty form and the current list of employees, and shows the window.
    void open();
    // Hidden without handing back to the menu; what was typed and not saved is gone.
    void discard();

    QLineEdit* m_firstName;
    QLineEdit* m_lastName;
    QLineEdit* m_userId;
    QComboBox* m_security;
    QRadioButton* m_enabled;
    QRadioButton* m_disabled;
    QLineEdit* m_password;
    QLineEdit* m_passwordAgain;
    QLineEdit* m_address1;
    QLineEdit* m_address2;
    QLineEdit* m_city;
    QLineEdit* m_state;
    QLineEdit* m_zipCode;
    QLineEdit* m_phone1;
    QLineEdit* m_phone2;
    QLineEdit* m_ssNumber;
    QLineEdit* m_title;
    QLineEdit* m_email;
    QLineEdit* m_memos;
    QLineEdit* m_notes;
    QLineEdit* m_hourlyRate;
    QLineEdit* m_overtimeRate;
    QLineEdit* m_displayText;
    QCheckBox* m_enablePhoto;
    QLineEdit* m_photo;
    QLineEdit* m_photoSeconds;
    QCheckBox* m_takeSnapshot;
    QRadioButton* m_jpeg;
    QRadioButton* m_bmp;
    QLineEdit* m_photoLocation;
    QCheckBox* m_enableSounds;
    QLineEdit* m_soundIn;
    QLineEdit* m_soundOut;
    QCheckBox* m_clearAfterAdd;
    QListWidget* m_employees;
    QGroupBox* m_administratorNote;
    QPushButton* m_addUser;
    QPushButton* m_clearForm;
    QPushButton* m_deleteUser;
    QPushButton* m_autoFill;
    QPushButton* m_mainMenu;

    // The ID of the employee shown, 0 while adding.
    int editedId() const { return m_editedId; }

    void LoadUsers();
    void ClearBoxes();
    void onEmployeeClicked();
    void onAddUser();
    void onClearForm();
    void onDeleteUser();
    void onAutoFill();
    void onMainMenu();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildLayout();
    void connectControls();
    QLineEdit* box(const char* column) const { return m_boxes.value(QLatin1String(column)); }
    void showEmployee(const Employee& e);
    Employee typed() const;
    void afterSave(const Employee& saved, bool passwordWritten);
    void resetForm();

    Services& m_s;
    Notifier& m_notifier;
    EmployeeStore m_store;
    QHash<QString, QLineEdit*> m_boxes;  // the text boxes by column
    int m_editedId = 0;
    std::function<void()> m_onClosed;
};
