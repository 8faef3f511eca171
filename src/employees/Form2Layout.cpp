/*
 * Builds the controls and layout of the employee editor. buildControls has to run before
 * buildLayout: it creates one QLineEdit per entry of Employee::textFields, files each under its
 * column in m_boxes and points the named members at them, and buildLayout then places those same
 * widgets in group boxes. The field groups sit in a scrolling area, while the employee list, the
 * buttons and Check1 stay outside it.
 */
#include "employees/Form2.h"

#include "data/Schema.h"
#include "ui/FitScrollArea.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Sets the object name and hands back the same pointer, so creating and naming fit in one
// expression.
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QGroupBox* frame(QWidget* parent, const QString& title)
{
    auto* group = new QGroupBox(title, parent);
    // The layout is created on the group, so the group owns it and addRow can take it back from
    // group->layout().
    new QFormLayout(group);
    return group;
}

void addRow(QGroupBox* group, const QString& caption, QWidget* field)
{
    // The static_cast holds because addRow is only given groups made by frame(), whose layout is a
    // QFormLayout.
    static_cast<QFormLayout*>(group->layout())->addRow(caption, field);
}

void addRow(QGroupBox* group, QWidget* field)
{
    static_cast<QFormLayout*>(group->layout())->addRow(field);
}
}  // namespace

void Form2::buildControls()
{
    // Each box takes at most what its column holds on either engine.
    for (const EmployeeField& f : Employee::textFields()) {
        auto* edit = named(new QLineEdit(this), f.control);
        // For example, a column holding 30 characters gets a box that accepts 30.
        edit->setMaxLength(Schema::columnLength("usertable", f.column));
        m_boxes.insert(QLatin1String(f.column), edit);
    }
    // box() reads m_boxes, so a member is null when textFields has no entry for that column.
    Text1 = box("FirstName"), Text2 = box("LastName"), Text127 = box("UserIDLogin");
    Text3 = box("Address1"), Text4 = box("Address2"), Text5 = box("City"), Text8 = box("State");
    Text9 = box("ZipCode"), Text147 = box("Phone1"), Text157 = box("Phone2"), Text197 = box("SSNumber");
    Text217 = box("Title"), Text207 = box("Email"), Text107 = box("Memos"), Text117 = box("Notes");
    Text397 = box("HourlyRate"), Text257 = box("OverTimeRate"), Text777 = box("DisplayText");
    Text287 = box("UserPhoto"), TextPhoto = box("PhotoLocation"), Text347 = box("SoundFileIn");
    Text357 = box("SoundFileOut");

    ComboData = named(new QComboBox(this), "ComboData");
    for (const QString& level : Employee::securityLevels())
        ComboData->addItem(Employee::levelCaption(level), level);
    Option1 = named(new QRadioButton(QStringLiteral("Enabled"), this), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("Disabled"), this), "Option2");
    // A new employee starts as Enabled.
    Option1->setChecked(true);
    Text227 = named(new QLineEdit(this), "Text227");
    Text2777 = named(new QLineEdit(this), "Text2777");
    // A password being typed is not shown to whoever stands behind the administrator.
    Text227->setEchoMode(QLineEdit::Password);
    Text2777->setEchoMode(QLineEdit::Password);
    Check27 = named(new QCheckBox(QStringLiteral("Enable Photo"), this), "Check27");
    // Starts at 5, the same default ClearBoxes restores.
    Text317 = named(new QLineEdit(QStringLiteral("5"), this), "Text317");
    // PhotoDisplay holds a whole number on both engines.
    Text317->setValidator(new QIntValidator(0, 99999, Text317));
    CheckPhoto = named(new QCheckBox(QStringLiteral("Take Snap Shot of this user at Clock In and Clock Out"), this),
                       "CheckPhoto");
    Option4 = named(new QRadioButton(QStringLiteral("Jpeg"), this), "Option4");
    Option5 = named(new QRadioButton(QStringLiteral("BMP"), this), "Option5");
    // Jpeg is the preselected photo type.
    Option4->setChecked(true);
    Check87 = named(new QCheckBox(QStringLiteral("Enable Wav Sound Files"), this), "Check87");
    Check1 = named(new QCheckBox(QStringLiteral("Clear form after new user is added."), this), "Check1");
    List1 = named(new QListWidget(this), "List1");
    Command1 = named(new QPushButton(QStringLiteral("Add User"), this), "Command1");
    Command2 = named(new QPushButton(QStringLiteral("Clear form"), this), "Command2");
    Command4 = named(new QPushButton(QStringLiteral("Delete User"), this), "Command4");
    Command5 = named(new QPushButton(QStringLiteral("Auto Fill"), this), "Command5");
    Command8 = named(new QPushButton(QStringLiteral("Main Menu"), this), "Command8");
    // Delete stays hidden until showEmployee shows an employee.
    Command4->setVisible(false);
    // Holds the administrator hint that LoadUsers shows while none exists.
    Frame1 = named(new QGroupBox(this), "Frame1");
    auto* note = new QLabel(QStringLiteral("NOTE: To setup an Administrator account you must Select Level "
                                           "5-Administrator User from the Security Drop Menu"),
                            Frame1);
    note->setWordWrap(true);
    (new QHBoxLayout(Frame1))->addWidget(note);
}

void Form2::buildLayout()
{
    auto* required = frame(this, QStringLiteral("Required Fields"));
    addRow(required, QStringLiteral("First Name:*"), Text1);
    addRow(required, QStringLiteral("Last Name:*"), Text2);
    addRow(required, QStringLiteral("User ID:*"), Text127);
    addRow(required, QStringLiteral("Security:"), ComboData);
    // The status group becomes a child of required and goes in as a full-width row.
    auto* status = new QGroupBox(QStringLiteral("Status:"), required);
    auto* statusRow = new QHBoxLayout(status);
    statusRow->addWidget(Option1);
    // Once laid out, Option1 and Option2 share the status box and Option4 and Option5 the types
    // widget, so each pair is exclusive on its own.
    statusRow->addWidget(Option2);
    addRow(required, status);
    addRow(required, QStringLiteral("Password:"), Text227);
    addRow(required, QStringLiteral("Confirm Password:"), Text2777);

    auto* optional = frame(this, QStringLiteral("Optional Fields"));
    // Takes fifteen entries of Employee::textFields, starting at the fourth.
    for (const EmployeeField& f : Employee::textFields().subspan(3, 15))
        addRow(optional, QLatin1String(f.caption), box(f.column));

    auto* photo = frame(this, QStringLiteral("Photo Display"));
    addRow(photo, Check27);
    addRow(photo, QStringLiteral("User Photo:"), Text287);
    addRow(photo, QStringLiteral("Seconds to Display Photo"), Text317);

    auto* camera = frame(this, QStringLiteral("Snap Shot Camera Options"));
    addRow(camera, CheckPhoto);
    // A margin-free widget holds the two photo type buttons, so they line up with the form's other
    // fields.
    auto* types = new QWidget(camera);
    auto* typeRow = new QHBoxLayout(types);
    typeRow->setContentsMargins(0, 0, 0, 0);
    typeRow->addWidget(Option4);
    typeRow->addWidget(Option5);
    addRow(camera, QStringLiteral("Type of Photo"), types);
    addRow(camera, QStringLiteral("Snap Shot Storage Location"), TextPhoto);

    auto* sounds = frame(this, QStringLiteral("Clock In Clock Out Sounds"));
    addRow(sounds, Check87);
    addRow(sounds, QStringLiteral("In Wav:"), Text347);
    addRow(sounds, QStringLiteral("Out Wav:"), Text357);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command1, Command2, Command4, Command5, Command8})
        buttons->addWidget(b);

    // The fields scroll on a small screen; the list and the buttons stay in sight.
    auto* fields = new QWidget;
    auto* grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(required, 0, 0);
    // optional spans rows 0 to 2 of the second column, beside required, photo and camera.
    grid->addWidget(optional, 0, 1, 3, 1);
    grid->addWidget(photo, 1, 0);
    grid->addWidget(camera, 2, 0);
    grid->addWidget(sounds, 3, 0);
    grid->addWidget(Frame1, 3, 1);
    // Row 4 is empty and takes the spare height, keeping the groups at the top.
    grid->setRowStretch(4, 1);
    // The scroll area takes over fields through setWidget.
    auto* scroll = new FitScrollArea(this);
    scroll->setWidget(fields);

    auto* window = new QGridLayout(this);
    window->addWidget(List1, 0, 0);
    window->addWidget(scroll, 0, 1);
    // The list gets one part of the width and the fields three, a stretch of 1 to 3.
    window->setColumnStretch(0, 1);
    window->setColumnStretch(1, 3);
    window->setRowStretch(0, 1);
    // The buttons and Check1 span both columns below the list and the fields.
    window->addLayout(buttons, 1, 0, 1, 2);
    window->addWidget(Check1, 2, 0, 1, 2);
}
