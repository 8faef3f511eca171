#pragma once
#include "core/WindowLinks.h"

// The chooser's answer, as if the administrator had picked it; records what was asked.
class ScriptedChooser final : public FileChooserLink {
public:
    QString chooseFile(QWidget* owner, const FileRequest& asked) override
    {
        ++this->asked;
        askedBy = owner;
        request = asked;
        return answer;
    }
    QString answer;
    FileRequest request;
    int asked = 0;
    QWidget* askedBy = nullptr;
};
