#pragma once
#include "core/Prompter.h"

#include <QPointer>
#include <QWidget>

// Message boxes on screen, owned by the window the user is working in (the given window when none is).
class QtPrompter final : public Prompter {
public:
    explicit QtPrompter(QWidget* owner = nullptr) : m_owner(owner) {}
    void setOwner(QWidget* owner) { m_owner = owner; }
    void ok(const QString& title, const QString& text) override;
    bool yesNo(const QString& title, const QString& text) override;
    bool yesNoDefaultNo(const QString& title, const QString& text) override;

    // The window a box opened now belongs to.
    QWidget* owner() const;

private:
    QPointer<QWidget> m_owner;
};
