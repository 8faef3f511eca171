#pragma once
#include "core/Prompter.h"

class QWidget;

// Message boxes on screen, owned by the given window (or none).
class QtPrompter final : public Prompter {
public:
    explicit QtPrompter(QWidget* owner = nullptr) : m_owner(owner) {}
    void setOwner(QWidget* owner) { m_owner = owner; }
    void ok(const QString& title, const QString& text) override;
    bool yesNo(const QString& title, const QString& text) override;
    bool yesNoDefaultNo(const QString& title, const QString& text) override;

private:
    QWidget* m_owner;
};
