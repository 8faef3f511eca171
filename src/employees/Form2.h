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

// "Add/Edit Users": adds, changes and deletes employees.
class Form2 final : public QWidget {
    Q_OBJECT
public:
    Form2(Services& services, Notifier& notifier, QWidget* parent = nullptr);

    // Runs when the editor closes (the main menu shows itself again).
    void setOnClosed(std::function<void()> onClosed) { m_onClosed = std::move(onClosed); }
    // Starts with an empty form and the current list of employees, and shows the window.
    void open();
    // Hidden without handing back to the menu; what was typed and not saved is gone.
    void discard();

    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text127;
    QComboBox* ComboData;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QLineEdit* Text227;
    QLineEdit* Text2777;
    QLineEdit* Text3;
    QLineEdit* Text4;
    QLineEdit* Text5;
    QLineEdit* Text8;
    QLineEdit* Text9;
    QLineEdit* Text147;
    QLineEdit* Text157;
    QLineEdit* Text197;
    QLineEdit* Text217;
    QLineEdit* Text207;
    QLineEdit* Text107;
    QLineEdit* Text117;
    QLineEdit* Text397;
    QLineEdit* Text257;
    QLineEdit* Text777;
    QCheckBox* Check27;
    QLineEdit* Text287;
    QLineEdit* Text317;
    QCheckBox* CheckPhoto;
    QRadioButton* Option4;
    QRadioButton* Option5;
    QLineEdit* TextPhoto;
    QCheckBox* Check87;
    QLineEdit* Text347;
    QLineEdit* Text357;
    QCheckBox* Check1;
    QListWidget* List1;
    QGroupBox* Frame1;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command4;
    QPushButton* Command5;
    QPushButton* Command8;

    // The ID of the employee shown, 0 while adding.
    int editedId() const { return m_editedId; }

    void LoadUsers();
    void ClearBoxes();
    void List1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command4_Click();
    void Command5_Click();
    void Command8_Click();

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
