/*
 * Creates the editor's widgets and arranges them in the window. buildControls makes one
 * length-limited line edit per Employee text field, keyed by column in m_boxes. It then points the
 * named members at those boxes and creates the other controls. buildLayout places everything in
 * titled form frames and reads the members buildControls fills, so it must run second. The frames
 * sit in a grid inside a scroll area beside the employee list, with the buttons and the
 * clear-after-add check box in rows under both.
 */
#include "employees/EmployeeEditor.h"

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
// Sets the object name and hands the same widget back, so each control is created, named and
// assigned in one expression.
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Every frame gets a QFormLayout as its layout; both addRow helpers cast the layout to that type,
// so they may only be given groups made here.
QGroupBox* frame(QWidget* parent, const QString& title)
{
    auto* group = new QGroupBox(title, parent);
    new QFormLayout(group);
    return group;
}

void addRow(QGroupBox* group, const QString& caption, QWidget* field)
{
    static_cast<QFormLayout*>(group->layout())->addRow(caption, field);
}

// Adds a field spanning the whole form row, used for check boxes and grouped buttons that carry
// their own caption.
void addRow(QGroupBox* group, QWidget* field)
{
    static_cast<QFormLayout*>(group->layout())->addRow(field);
}
}  // namespace

void EmployeeEditor::buildControls()
{
    // Each box takes at most what its column holds on either engine.
    for (const EmployeeField& f : Employee::textFields()) {
        auto* edit = named(new QLineEdit(this), f.control);
        edit->setMaxLength(Schema::columnLength("usertable", f.column));
        m_boxes.insert(QLatin1String(f.column), edit);
    }
    // These lookups need the loop above to have filled m_boxes first; a column absent from
    // Employee::textFields() would leave its member null, since QHash::value returns a default
    // pointer.
    m_firstName = box("FirstName"), m_lastName = box("LastName"), m_userId = box("UserIDLogin");
    m_address1 = box("Address1"), m_address2 = box("Address2"), m_city = box("City"), m_state = box("State");
    m_zipCode = box("ZipCode"), m_phone1 = box("Phone1"), m_phone2 = box("Phone2"), m_ssNumber = box("SSNumber");
    m_title = box("Title"), m_email = box("Email"), m_memos = box("Memos"), m_notes = box("Notes");
    m_hourlyRate = box("HourlyRate"), m_overtimeRate = box("OverTimeRate"), m_displayText = box("DisplayText");
    m_photo = box("UserPhoto"), m_photoLocation = box("PhotoLocation"), m_soundIn = box("SoundFileIn");
    m_soundOut = box("SoundFileOut");

    // Each item shows the level's caption and keeps the level itself as its item data.
    m_security = named(new QComboBox(this), "ComboData");
    for (const QString& level : Employee::securityLevels())
        m_security->addItem(Employee::levelCaption(level), level);
    m_enabled = named(new QRadioButton(QStringLiteral("Enabled"), this), "Option1");
    m_disabled = named(new QRadioButton(QStringLiteral("Disabled"), this), "Option2");
    m_enabled->setChecked(true);
    m_password = named(new QLineEdit(this), "Text227");
    m_passwordAgain = named(new QLineEdit(this), "Text2777");
    // A password being typed is not shown to whoever stands behind the administrator.
    m_password->setEchoMode(QLineEdit::Password);
    m_passwordAgain->setEchoMode(QLineEdit::Password);
    m_enablePhoto = named(new QCheckBox(QStringLiteral("Enable Photo"), this), "Check27");
    // Seconds start at 5; the validator accepts only whole numbers from 0 to 99999.
    m_photoSeconds = named(new QLineEdit(QStringLiteral("5"), this), "Text317");
    // PhotoDisplay holds a whole number on both engines.
    m_photoSeconds->setValidator(new QIntValidator(0, 99999, m_photoSeconds));
    m_takeSnapshot = named(new QCheckBox(QStringLiteral("Take Snap Shot of this user at Clock In and Clock Out"), this),
                       "CheckPhoto");
    m_jpeg = named(new QRadioButton(QStringLiteral("Jpeg"), this), "Option4");
    m_bmp = named(new QRadioButton(QStringLiteral("BMP"), this), "Option5");
    m_jpeg->setChecked(true);
    m_enableSounds = named(new QCheckBox(QStringLiteral("Enable Wav Sound Files"), this), "Check87");
    m_clearAfterAdd = named(new QCheckBox(QStringLiteral("Clear form after new user is added."), this), "Check1");
    m_employees = named(new QListWidget(this), "List1");
    m_addUser = named(new QPushButton(QStringLiteral("Add User"), this), "Command1");
    m_clearForm = named(new QPushButton(QStringLiteral("Clear form"), this), "Command2");
    m_deleteUser = named(new QPushButton(QStringLiteral("Delete User"), this), "Command4");
    m_autoFill = named(new QPushButton(QStringLiteral("Auto Fill"), this), "Command5");
    m_mainMenu = named(new QPushButton(QStringLiteral("Main Menu"), this), "Command8");
    m_deleteUser->setVisible(false);
    // The note frame has no title; its label wraps so the long text fits the column it is placed
    // in.
    m_administratorNote = named(new QGroupBox(this), "Frame1");
    auto* note = new QLabel(QStringLiteral("NOTE: To setup an Administrator account you must Select Level "
                                           "5-Administrator User from the Security Drop Menu"),
                            m_administratorNote);
    note->setWordWrap(true);
    (new QHBoxLayout(m_administratorNote))->addWidget(note);
}

void EmployeeEditor::buildLayout()
{
    auto* required = frame(this, QStringLiteral("Required Fields"));
    addRow(required, QStringLiteral("First Name:*"), m_firstName);
    addRow(required, QStringLiteral("Last Name:*"), m_lastName);
    addRow(required, QStringLiteral("User ID:*"), m_userId);
    addRow(required, QStringLiteral("Security:"), m_security);
    // Adding the Enabled and Disabled buttons to this box's layout moves them into the Status box
    // inside the required frame.
    auto* status = new QGroupBox(QStringLiteral("Status:"), required);
    auto* statusRow = new QHBoxLayout(status);
    statusRow->addWidget(m_enabled);
    statusRow->addWidget(m_disabled);
    addRow(required, status);
    addRow(required, QStringLiteral("Password:"), m_password);
    addRow(required, QStringLiteral("Confirm Password:"), m_passwordAgain);

    auto* optional = frame(this, QStringLiteral("Optional Fields"));
    // Skips the first three text fields and shows the next fifteen with their own captions; the
    // other text boxes are placed by hand in the photo, camera and sound frames, so this range
    // depends on the order of Employee::textFields().
    for (const EmployeeField& f : Employee::textFields().subspan(3, 15))
        addRow(optional, QLatin1String(f.caption), box(f.column));

    auto* photo = frame(this, QStringLiteral("Photo Display"));
    addRow(photo, m_enablePhoto);
    addRow(photo, QStringLiteral("User Photo:"), m_photo);
    addRow(photo, QStringLiteral("Seconds to Display Photo"), m_photoSeconds);

    auto* camera = frame(this, QStringLiteral("Snap Shot Camera Options"));
    addRow(camera, m_takeSnapshot);
    // The two photo types share a margin-free widget so they fit in one captioned row.
    auto* types = new QWidget(camera);
    auto* typeRow = new QHBoxLayout(types);
    typeRow->setContentsMargins(0, 0, 0, 0);
    typeRow->addWidget(m_jpeg);
    typeRow->addWidget(m_bmp);
    addRow(camera, QStringLiteral("Type of Photo"), types);
    addRow(camera, QStringLiteral("Snap Shot Storage Location"), m_photoLocation);

    auto* sounds = frame(this, QStringLiteral("Clock In Clock Out Sounds"));
    addRow(sounds, m_enableSounds);
    addRow(sounds, QStringLiteral("In Wav:"), m_soundIn);
    addRow(sounds, QStringLiteral("Out Wav:"), m_soundOut);

    auto* buttons = new QHBoxLayout;
    // Buttons run left to right in this order; Delete User keeps its place between Clear form and
    // Auto Fill even while hidden.
    for (QPushButton* b : {m_addUser, m_clearForm, m_deleteUser, m_autoFill, m_mainMenu})
        buttons->addWidget(b);

    // The fields scroll on a small screen; the list and the buttons stay in sight.
    auto* fields = new QWidget;
    auto* grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(required, 0, 0);
    // Optional Fields fills column 1 across rows 0 to 2, beside the required, photo and camera
    // frames; the note goes under it in row 3, next to the sound frame.
    grid->addWidget(optional, 0, 1, 3, 1);
    grid->addWidget(photo, 1, 0);
    grid->addWidget(camera, 2, 0);
    grid->addWidget(sounds, 3, 0);
    grid->addWidget(m_administratorNote, 3, 1);
    // The empty fifth row takes all spare height, so the frames stay packed at the top when the
    // scroll area is taller than they are.
    grid->setRowStretch(4, 1);
    auto* scroll = new FitScrollArea(this);
    scroll->setWidget(fields);

    // The list takes one share of the width and the scrolling fields three; only row 0 stretches,
    // so the buttons and the check box keep their natural height below.
    auto* window = new QGridLayout(this);
    window->addWidget(m_employees, 0, 0);
    window->addWidget(scroll, 0, 1);
    window->setColumnStretch(0, 1);
    window->setColumnStretch(1, 3);
    window->setRowStretch(0, 1);
    window->addLayout(buttons, 1, 0, 1, 2);
    window->addWidget(m_clearAfterAdd, 2, 0, 1, 2);
}
