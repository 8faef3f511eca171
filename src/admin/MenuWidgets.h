#pragma once
#include <QString>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Named controls as the main menu's frames build them; the name is the objectName.
namespace MenuWidgets {
struct Frame {
    QGroupBox* box;
    QGridLayout* grid;
};
Frame frame(QWidget* parent, const char* name, const QString& caption);
QPushButton* button(QWidget* parent, const char* name, const QString& caption);
QLineEdit* edit(QWidget* parent, const char* name, bool password = false);
// A word-wrapped caption.
QLabel* label(QWidget* parent, const QString& text);
}  // namespace MenuWidgets
