/*
 * A dialog that shows one message in a scrolling plain-text label above an OK button. setMessage
 * wraps the text and calls SizeMessageForm, which measures the label, keeps it within the screen
 * and lays out the window and button in twips through MessageText::size. While it shows, the
 * station's top-most state gives way when StayOnTop and BlockMoving are both on. OK, Esc and the
 * close box all restore it when StayOnTop is on, then accept.
 */
#include "station/MessageWindow.h"

#include "core/Options.h"
#include "core/Product.h"
#include "core/Twips.h"
#include "station/MessageText.h"
#include "ui/ScreenFit.h"
#include "ui/TopMost.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>

using Twips::fromPixels;
using Twips::toPixels;

MessageWindow::MessageWindow(Options& options) : m_options(options)
{
    setObjectName(QStringLiteral("FormMessage"));
    setWindowTitle(Product::windowTitle(QStringLiteral("Message")));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("FormLabelMessage"));
    m_text->setFont(QFont(QStringLiteral("Verdana"), 12));
    m_text->setTextFormat(Qt::PlainText);
    // A message taller than the screen scrolls; the OK button stays in sight.
    m_labelArea = new QScrollArea(this);
    m_labelArea->setFrameShape(QFrame::NoFrame);
    m_labelArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_labelArea->setWidget(m_text);
    m_labelArea->move(toPixels(MessageText::labelLeft), toPixels(MessageText::labelTop));
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("Command1"));
    // A first size only; SizeMessageForm sets the button's final geometry.
    m_ok->resize(toPixels(2415), toPixels(MessageText::buttonHeight));
    connect(m_ok, &QPushButton::clicked, this, &MessageWindow::onOk);
}

void MessageWindow::setMessage(const QString& text)
{
    // wrap breaks near every 100 characters. A run of more than 110 non-blank characters then gets
    // a zero-width space, so the label can still wrap it.
    m_text->setText(MessageText::breakLongWords(MessageText::wrap(text), 110));
    SizeMessageForm();
}

void MessageWindow::SizeMessageForm()
{
    // Back to the label's natural one-line size, so the measure does not keep the width of an
    // earlier message.
    m_text->setWordWrap(false);
    m_text->setMinimumSize(0, 0);
    m_text->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_text->adjustSize();
    // Never wider than the screen: a longer text wraps inside the widest label that fits.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Screen room, minus the label's left margin and the 1000 twips MessageText::size adds beside
    // it, minus a scroll bar kept in reserve in case the height is capped.
    const int widest = ScreenFit::room(this).width() - toPixels(MessageText::labelLeft + 1000) - bar;
    if (widest > 0 && m_text->width() > widest) {
        m_text->setWordWrap(true);
        m_text->resize(widest, m_text->heightForWidth(widest));
    }
    // 1500 twips is what MessageText::size adds below the label for the button.
    const int highest = ScreenFit::room(this).height() - toPixels(1500);
    QSize shown = m_text->size();
    if (highest > 0 && shown.height() > highest)
        shown = QSize(shown.width() + bar, highest);
    m_labelArea->resize(shown);
    // Back in twips. A label 3000 by 600 gives a window 4960 by 2100 and a button at top 1050,
    // 2415 wide, left round(2480) - round(1207.5) = 2480 - 1208 = 1272.
    const auto g = MessageText::size(fromPixels(shown.width()), fromPixels(shown.height()));
    setFixedSize(toPixels(g.width), toPixels(g.height));
    m_ok->setGeometry(toPixels(g.buttonLeft), toPixels(g.buttonTop), toPixels(g.buttonWidth),
                          toPixels(MessageText::buttonHeight));
    // Kept above the scroll area, which may reach down to it.
    m_ok->raise();
    m_ok->update();
}

void MessageWindow::showEvent(QShowEvent* event)
{
    // The station would stay above the message otherwise.
    if (m_options.isOn(Opt::StayOnTop) && m_options.isOn(Opt::BlockMoving))
        SetTopMost(m_station, false);
    // Over the station, and whole on the screen, before the window manager places it.
    ScreenFit::placeInside(this, true);
    QDialog::showEvent(event);
}

void MessageWindow::onOk()
{
    if (m_options.isOn(Opt::StayOnTop))
        SetTopMost(m_station, true);
    accept();
}

void MessageWindow::reject()
{
    // Going through onOk restores the station's top-most state and ends the dialog as accepted,
    // not rejected.
    onOk();
}
