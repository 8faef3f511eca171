#pragma once
#include "core/WindowLinks.h"

#include <QWidget>

// A main menu and a station that are not there, for a window built on its own.
class NoMainMenu final : public MainMenuLink {
public:
    void openMainMenu() override {}
    void shutDown() override {}
    void lockClock() override {}
};

class NoStation final : public StationLink {
public:
    void showClock() override {}
    void hideClock() override {}
    bool isClockVisible() const override { return false; }
    void setMainFrameVisible(bool) override {}
    QWidget* stationWindow() override { return &window; }
    QWidget window;
};
