#include "station/FormMessage.h"

#include "core/Options.h"
#include "core/Product.h"
#include "core/Twips.h"
#include "station/MessageText.h"
#include "station/TopMost.h"

#include <QLabel>
#include <QPushButton>

using Twips::fromPixels;
using Twips::toPixels;

FormMessage::FormMessage(Options& options) : m_options(options)
{
    setObjectName(QStringLiteral("FormMessage"));
    setWindowTitle(Product::title());
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    FormLabelMessage = new QLabel(this);
    FormLabelMessage->setObjectName(QStringLiteral("FormLabelMessage"));
    FormLabelMessage->setFont(QFont(QStringLiteral("Verdana"), 12));
    FormLabelMessage->move(toPixels(MessageText::labelLeft), toPixels(MessageText::labelTop));
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->resize(toPixels(2415), toPixels(MessageText::buttonHeight));
    connect(Command1, &QPushButton::clicked, this, &FormMessage::Command1_Click);
}

void FormMessage::setMessage(const QString& text)
{
    FormLabelMessage->setText(MessageText::wrap(text));
    SizeMessageForm();
}

void FormMessage::SizeMessageForm()
{
    FormLabelMessage->adjustSize();
    const auto g = MessageText::size(fromPixels(FormLabelMessage->width()), fromPixels(FormLabelMessage->height()));
    setFixedSize(toPixels(g.width), toPixels(g.height));
    Command1->setGeometry(toPixels(g.buttonLeft), toPixels(g.buttonTop), toPixels(g.buttonWidth),
                          toPixels(MessageText::buttonHeight));
    Command1->raise();
    Command1->update();
}

void FormMessage::showEvent(QShowEvent* event)
{
    // The station would stay above the message otherwise.
    if (m_options.isOn(u"CheckOnTop") && m_options.isOn(u"Check97"))
        SetTopMost(m_station, false);
    QDialog::showEvent(event);
}

void FormMessage::Command1_Click()
{
    if (m_options.isOn(u"CheckOnTop"))
        SetTopMost(m_station, true);
    accept();
}
