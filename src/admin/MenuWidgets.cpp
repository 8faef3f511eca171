/*
 * Small factories for the main menu's widgets; each one creates its widget under the given parent
 * and sets its objectName from name.
 */
#include "admin/MenuWidgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

MenuWidgets::Frame MenuWidgets::frame(QWidget* parent, const char* name, const QString& caption)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    // The grid is created with the box as its parent, which installs it as the box's layout.
    return {box, new QGridLayout(box)};
}

QPushButton* MenuWidgets::button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QLineEdit* MenuWidgets::edit(QWidget* parent, const char* name, bool password)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    // Password mode hides the typed characters.
    if (password)
        e->setEchoMode(QLineEdit::Password);
    return e;
}

QLabel* MenuWidgets::label(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}
