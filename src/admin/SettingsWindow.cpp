/*
 * Builds the Settings window: a tab widget with one scrolling grid per tab name, a hidden scroll
 * area for frames below it, and a Close button. Other code fills the grids through add() and hands
 * over the frames with setFrames(). followFrames() must be called whenever a frame is shown or
 * hidden, so that the area follows. While the window is shown, layout changes refit it inside the
 * screen.
 */
#include "admin/SettingsWindow.h"

#include "core/Product.h"
#include "ui/FitScrollArea.h"
#include "ui/Named.h"
#include "ui/ScreenFit.h"
#include "ui/WindowKeys.h"

#include <QCheckBox>
#include <QEvent>
#include <QStyle>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

SettingsWindow::SettingsWindow(QWidget* menu) : QWidget(menu, Qt::Window)
{
    setObjectName(QStringLiteral("FormSettings"));
    setWindowTitle(Product::windowTitle(QStringLiteral("Settings")));
    m_tabs = named(new QTabWidget(this), "TabsSettings");
    for (const QString& name : SettingsPlaces::tabNames()) {
        // Each tab scrolls on its own when a small screen cannot show it whole.
        auto* list = new QWidget;
        auto* column = new QVBoxLayout(list);
        auto* grid = new QGridLayout;
        grid->setColumnStretch(1, 1);
        column->addLayout(grid);
        column->addStretch(1);
        auto* scroll = new FitScrollArea;
        scroll->setWidget(list);
        m_tabs->addTab(scroll, name);
        // m_pages is filled in the order of tabNames(), which lets add() index it by the Tab
        // value.
        m_pages << grid;
    }
    m_frameArea = new FitScrollArea(this);
    m_frameArea->hide();
    m_close = named(new QPushButton(QStringLiteral("Close"), this), "CommandCloseSettings");
    // The whole tab bar shows: no arrows to find a tab with.
    m_tabs->setUsesScrollButtons(false);
    auto* body = new QVBoxLayout;
    body->addWidget(m_tabs, 1);
    body->addWidget(m_frameArea);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    auto* page = new QVBoxLayout(this);
    page->addLayout(body, 1);
    page->addLayout(buttons);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    WindowKeys::escapeCloses(this);
}

void SettingsWindow::add(SettingsPlaces::Tab tab, QWidget* control, const QString& hint, const QString& caption)
{
    // The grid's parent widget, which is the page, becomes the parent of the control and of any
    // label or note made for it.
    QGridLayout* grid = m_pages[static_cast<int>(tab)];
    QWidget* list = grid->parentWidget();
    control->setParent(list);
    // The control goes on the next free row and its hint on the row after, so successive calls
    // stack control, hint, control, hint.
    const int row = grid->rowCount();
    if (caption.isEmpty()) {
        // A button keeps its own width; a check box's caption takes the row.
        grid->addWidget(control, row, 0, 1, 2, qobject_cast<QPushButton*>(control) ? Qt::AlignLeft : Qt::Alignment());
    } else {
        auto* label = new QLabel(caption, list);
        label->setBuddy(control);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1);
    }
    if (hint.isEmpty())
        return;
    auto* note = new QLabel(hint, list);
    note->setWordWrap(true);
    note->setForegroundRole(QPalette::PlaceholderText);
    // Under the caption's text, not under its check mark.
    const int indent = qobject_cast<QCheckBox*>(control) ? control->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6 : 0;
    note->setContentsMargins(indent, 0, 0, 6);
    grid->addWidget(note, row + 1, 0, 1, 2);
}

void SettingsWindow::setFrames(const QList<QGroupBox*>& frames)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    for (QGroupBox* frame : frames)
        column->addWidget(frame);
    column->addStretch(1);
    m_frameArea->setWidget(holder);
    // The list is kept so that followFrames can see which frames are shown.
    m_frames = frames;
}

void SettingsWindow::followFrames()
{
    // This asks isHidden rather than isVisible, because a frame inside the hidden area is never
    // visible even after it has been shown.
    const bool any = std::any_of(m_frames.cbegin(), m_frames.cend(), [](const QGroupBox* f) { return !f->isHidden(); });
    m_frameArea->setVisible(any);
}

bool SettingsWindow::event(QEvent* event)
{
    // The base class handles the event first, so the fitting below uses the size that the new
    // layout asks for.
    const bool done = QWidget::event(event);
    // A frame opened or closed under the tabs: the window takes the room it now needs, inside the screen.
    if (event->type() == QEvent::LayoutRequest && isVisible()) {
        ScreenFit::fitSize(this);
        ScreenFit::placeInside(this, false);
    }
    return done;
}

void SettingsWindow::open()
{
    // Only a window not yet shown returns to the first tab. One already open keeps its tab and is
    // just brought to the front.
    if (!isVisible()) {
        m_tabs->setCurrentIndex(0);
        ScreenFit::showFitted(this);
    }
    raise();
    activateWindow();
}
