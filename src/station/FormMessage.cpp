/*
 * Builds a top-most message dialog: a plain-text label inside a scroll area with an OK button,
 * placed in twips converted to pixels. setMessage wraps the text, then SizeMessageForm measures
 * the label unwrapped, rewraps it to the widest width the screen allows, caps its height and takes
 * the window and button geometry from MessageText::size. m_station stays null until setStation is
 * called.
 */
#include "station/FormMessage.h"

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

FormMessage::FormMessage(Options& options) : m_options(options)
{
    setObjectName(QStringLiteral("FormMessage"));
    setWindowTitle(Product::windowTitle(QStringLiteral("Message")));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    FormLabelMessage = new QLabel(this);
    FormLabelMessage->setObjectName(QStringLiteral("FormLabelMessage"));
    FormLabelMessage->setFont(QFont(QStringLiteral("Verdana"), 12));
    FormLabelMessage->setTextFormat(Qt::PlainText);
    // A message taller than the screen scrolls; the OK button stays in sight.
    m_labelArea = new QScrollArea(this);
    m_labelArea->setFrameShape(QFrame::NoFrame);
    m_labelArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_labelArea->setWidget(FormLabelMessage);
    m_labelArea->move(toPixels(MessageText::labelLeft), toPixels(MessageText::labelTop));
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->resize(toPixels(2415), toPixels(MessageText::buttonHeight));
    connect(Command1, &QPushButton::clicked, this, &FormMessage::Command1_Click);
}

void FormMessage::setMessage(const QString& text)
{
    FormLabelMessage->setText(MessageText::breakLongWords(MessageText::wrap(text), 110));
    SizeMessageForm();
}

void FormMessage::SizeMessageForm()
{
    // The limits are reset so adjustSize gives this text's natural, unwrapped size rather than the
    // last message's.
    FormLabelMessage->setWordWrap(false);
    FormLabelMessage->setMinimumSize(0, 0);
    FormLabelMessage->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    FormLabelMessage->adjustSize();
    // Never wider than the screen: a longer text wraps inside the widest label that fits.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Room is kept for the left margin plus 1000 twips and a scroll bar. A width of 0 or less
    // leaves the text unwrapped.
    const int widest = ScreenFit::room(this).width() - toPixels(MessageText::labelLeft + 1000) - bar;
    if (widest > 0 && FormLabelMessage->width() > widest) {
        FormLabelMessage->setWordWrap(true);
        FormLabelMessage->resize(widest, FormLabelMessage->heightForWidth(widest));
    }
    const int highest = ScreenFit::room(this).height() - toPixels(1500);
    QSize shown = FormLabelMessage->size();
    // When the height is capped, the shown width grows by the scroll bar so the vertical bar does
    // not cover text.
    if (highest > 0 && shown.height() > highest)
        shown = QSize(shown.width() + bar, highest);
    m_labelArea->resize(shown);
    // Geometry is worked out in twips from the shown label size.
    const auto g = MessageText::size(fromPixels(shown.width()), fromPixels(shown.height()));
    setFixedSize(toPixels(g.width), toPixels(g.height));
    Command1->setGeometry(toPixels(g.buttonLeft), toPixels(g.buttonTop), toPixels(g.buttonWidth),
                          toPixels(MessageText::buttonHeight));
    // Raised so the button stays above the scroll area.
    Command1->raise();
    Command1->update();
}

void FormMessage::showEvent(QShowEvent* event)
{
    // The station would stay above the message otherwise.
    if (m_options.isOn(Opt::CheckOnTop) && m_options.isOn(Opt::Check97))
        SetTopMost(m_station, false);
    // Over the station, and whole on the screen, before the window manager places it.
    ScreenFit::placeInside(this, true);
    QDialog::showEvent(event);
}

void FormMessage::Command1_Click()
{
    // The station is restored whenever CheckOnTop is on, even if Check97 is off.
    if (m_options.isOn(Opt::CheckOnTop))
        SetTopMost(m_station, true);
    accept();
}

void FormMessage::reject()
{
    Command1_Click();
}
