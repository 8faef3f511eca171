/*
 * Implements Prompter for tests by appending each box to boxes and taking Yes/No answers from the
 * front of answers.
 */
#pragma once
#include "core/Prompter.h"

#include <QList>
#include <QStringList>

// Records every box and answers Yes/No questions from a script (No once the script runs out).
class ScriptedPrompter final : public Prompter {
public:
    struct Box {
        QString title;
        QString text;
        bool question;
        bool defaultNo = false;
    };

    void ok(const QString& title, const QString& text) override { boxes.append({title, text, false}); }
    bool yesNo(const QString& title, const QString& text) override
    {
        boxes.append({title, text, true});
        // Answers are used in order: {true, false} gives Yes, then No, then No for every later
        // question.
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    bool yesNoDefaultNo(const QString& title, const QString& text) override
    {
        const bool answer = yesNo(title, text);
        // yesNo has just appended this question's box, so last() is that box.
        boxes.last().defaultNo = true;
        return answer;
    }

    QStringList texts() const
    {
        QStringList out;
        for (const Box& b : boxes)
            out << b.text;
        return out;
    }

    QList<bool> answers;
    QList<Box> boxes;
};
