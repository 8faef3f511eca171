#include "core/QtPrompter.h"

#include <QApplication>
#include <QMessageBox>

QWidget* QtPrompter::owner() const
{
    // The window the question comes from: a box over it never brings another window to the front.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return m_owner && m_owner->isVisible() ? m_owner.data() : nullptr;
}

void QtPrompter::ok(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, owner());
    box.setTextFormat(Qt::PlainText);  // texts come from data and users: never rendered as markup
    box.exec();
}

bool QtPrompter::yesNo(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No, owner());
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

bool QtPrompter::yesNoDefaultNo(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No, owner());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
