/*
 * FakeStation records what the main menu asks of the station: how often the clock was shown,
 * whether it and the main frame are visible, and gives a plain widget as the station window.
 */
#pragma once
#include "TestServices.h"

#include <QStringList>
#include <QWidget>

// The station as the main menu sees it.
class FakeStation final : public StationLink {
public:
    void showClock() override
    {
        // Counts every call, even when the clock is already visible.
        ++shown;
        visible = true;
    }
    void hideClock() override { visible = false; }
    bool isClockVisible() const override { return visible; }
    void setMainFrameVisible(bool v) override { mainFrameVisible = v; }
    QWidget* stationWindow() override { return &window; }

    QWidget window;
    int shown = 0;
    bool visible = false;
    bool mainFrameVisible = true;
};
