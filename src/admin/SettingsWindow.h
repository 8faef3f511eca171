#pragma once
#include "admin/SettingsPlaces.h"

#include <QList>
#include <QWidget>

class FitScrollArea;
class QGridLayout;
class QGroupBox;
class QPushButton;
class QTabWidget;

// "Settings": the station's options on tabs, each under its caption with a short hint; the frames that a
// switch opens (notifications, font, database, server, scanner, camera, time) show under the tabs. The
// controls are the main menu's views of the live options, so every change takes effect at once.
class SettingsWindow final : public QWidget {
    Q_OBJECT
public:
    explicit SettingsWindow(QWidget* menu);

    // Puts a control on its tab with the hint under it; a box gets `caption` beside it.
    void add(SettingsPlaces::Tab tab, QWidget* control, const QString& hint, const QString& caption = {});
    // The frames the switches open, in the area under the tabs.
    void setFrames(const QList<QGroupBox*>& frames);
    // The area shows while one of its frames does.
    void followFrames();
    // Shown on the Station tab, fitted inside the screen.
    void open();

    QTabWidget* m_tabs;
    FitScrollArea* m_frameArea;
    QPushButton* m_close;

protected:
    bool event(QEvent* event) override;

private:
    QList<QGridLayout*> m_pages;
    QList<QGroupBox*> m_frames;
};
