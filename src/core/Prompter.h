#pragma once
#include <QString>

// Every message box of the program goes through a Prompter, so that tests can answer them.
class Prompter {
public:
    virtual ~Prompter() = default;
    // A box with only an OK button.
    virtual void ok(const QString& title, const QString& text) = 0;
    // A Yes/No box; true means Yes.
    virtual bool yesNo(const QString& title, const QString& text) = 0;
    // A Yes/No box whose default button is No, for questions where a hasty Enter must not act.
    virtual bool yesNoDefaultNo(const QString& title, const QString& text) { return yesNo(title, text); }
};
