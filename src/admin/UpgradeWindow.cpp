/*
 * Keeps the latest upgrade report and a finished flag behind a mutex, so any thread may set them
 * while only the window's own thread reads them back into the label or hides the window. report()
 * and finished() redraw at once only when called on that thread; from another thread the new state
 * waits for the next keepShowing() or report on it. keepShowing() touches the widget, so it must
 * run on the window's thread.
 */
#include "admin/UpgradeWindow.h"

#include "ui/Named.h"

#include <QCoreApplication>
#include <QLabel>
#include <QThread>
#include <QVBoxLayout>

UpgradeWindow::UpgradeWindow() : m_text(named(new QLabel, "LabelUpgrade"))
{
    setObjectName(QStringLiteral("FormUpgrade"));
    setWindowTitle(QStringLiteral("Chronivo"));
    // Nothing to close or press: it goes when the upgrade is over.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_text->setWordWrap(true);
    // About 50 average characters wide, so word wrap does not squeeze the text into a narrow
    // column.
    m_text->setMinimumWidth(m_text->fontMetrics().averageCharWidth() * 50);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
}

void UpgradeWindow::report(const QString& what)
{
    {
        const QMutexLocker lock(&m_lock);
        m_reported = what;
        // A new report clears an earlier finish, so the window can come back for a later upgrade.
        m_finished = false;
    }
    if (QThread::currentThread() == thread())
        bringUpToDate();
}

void UpgradeWindow::keepShowing()
{
    bringUpToDate();
}

void UpgradeWindow::finished()
{
    {
        const QMutexLocker lock(&m_lock);
        m_finished = true;
    }
    if (QThread::currentThread() == thread())
        bringUpToDate();
}

QString UpgradeWindow::shownText() const
{
    return isVisible() ? m_text->text() : QString();
}

void UpgradeWindow::bringUpToDate()
{
    QString text;
    bool done = false;
    {
        const QMutexLocker lock(&m_lock);
        text = m_reported;
        done = m_finished;
    }
    // An empty report hides the window as well, so a blank window is never shown.
    if (done || text.isEmpty()) {
        hide();
        return;
    }
    m_text->setText(text);
    if (!isVisible()) {
        adjustSize();
        show();
    }
    // No statement is open while an upgrade reports; input waits until the program has started.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
