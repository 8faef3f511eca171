#include "ui/HelpWindow.h"

#include "core/Launcher.h"
#include "core/Product.h"
#include "ui/Named.h"
#include "ui/ScreenFit.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

HelpWindow::HelpWindow(Launcher& launcher, QWidget* owner) : QWidget(owner, Qt::Window), m_launcher(launcher)
{
    setObjectName(QStringLiteral("FormHelp"));
    setWindowTitle(Product::windowTitle(QStringLiteral("Help")));
    HelpText = named(new QTextBrowser(this), "HelpText");
    // Every link comes to follow(): manual pages stay here, the rest never opens inside the window.
    HelpText->setOpenLinks(false);
    CommandContents = named(new QPushButton(QStringLiteral("Contents"), this), "CommandContents");
    CommandBack = named(new QPushButton(QStringLiteral("Back"), this), "CommandBack");
    CommandClose = named(new QPushButton(QStringLiteral("Close"), this), "CommandClose");
    const QString web = Product::helpPage();
    LabelWeb = named(new QLabel(QStringLiteral("<a href=\"%1\">%2</a>")
                                    .arg(web.toHtmlEscaped(), QStringLiteral("This manual on the web: ") + web.toHtmlEscaped()),
                                this),
                     "LabelWeb");
    LabelWeb->setTextFormat(Qt::RichText);
    LabelWeb->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    LabelStatus = named(new QLabel(this), "LabelStatus");
    LabelStatus->setTextFormat(Qt::PlainText);
    LabelStatus->setWordWrap(true);
    LabelStatus->hide();
    CommandBack->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CommandContents);
    buttons->addWidget(CommandBack);
    buttons->addStretch();
    buttons->addWidget(LabelWeb);
    buttons->addStretch();
    buttons->addWidget(CommandClose);
    auto* column = new QVBoxLayout(this);
    column->addWidget(HelpText, 1);
    column->addWidget(LabelStatus);
    column->addLayout(buttons);

    connect(HelpText, &QTextBrowser::anchorClicked, this, &HelpWindow::follow);
    connect(HelpText, &QTextBrowser::backwardAvailable, CommandBack, &QWidget::setEnabled);
    connect(CommandBack, &QPushButton::clicked, HelpText, &QTextBrowser::backward);
    connect(CommandContents, &QPushButton::clicked, this, [this] {
        if (m_contents.isValid())
            HelpText->setSource(m_contents);
    });
    connect(CommandClose, &QPushButton::clicked, this, &QWidget::close);
    connect(LabelWeb, &QLabel::linkActivated, this, [this](const QString& link) { openWeb(QUrl(link)); });
}

QSize HelpWindow::sizeHint() const
{
    // Room for lines of about 90 characters and a page of about 40 of them; the screen fit trims it.
    const QFontMetrics fm(HelpText->font());
    return {fm.averageCharWidth() * 90, fm.lineSpacing() * 40};
}

void HelpWindow::showPage(const QUrl& page)
{
    LabelStatus->hide();
    m_contents = page.resolved(QUrl(QStringLiteral("index.html")));
    CommandContents->setEnabled(true);
    HelpText->setSource(page);
}

void HelpWindow::showMissing(const QStringList& searched)
{
    m_contents.clear();
    CommandContents->setEnabled(false);
    HelpText->clearHistory();
    HelpText->setPlainText(QStringLiteral("The user manual is not installed on this computer.\n\n"
                                          "Chronivo looked for it in:\n  ")
                           + searched.join(QStringLiteral("\n  "))
                           + QStringLiteral("\n\nInstalling the chronivo package again brings it back. The same "
                                            "manual is on the web: ")
                           + Product::helpPage());
}

void HelpWindow::follow(const QUrl& link)
{
    const QUrl target = HelpText->source().resolved(link);
    if (target.isLocalFile()) {
        HelpText->setSource(target);
        return;
    }
    openWeb(target);
}

void HelpWindow::openWeb(const QUrl& address)
{
    // Without a browser the address at least stays readable here.
    if (m_launcher.openUrl(address)) {
        LabelStatus->hide();
        return;
    }
    LabelStatus->setText(QStringLiteral("No web browser could be opened for ") + address.toString());
    LabelStatus->show();
}

HelpWindows::HelpWindows(Launcher& launcher, QStringList candidates)
    : m_launcher(launcher), m_candidates(std::move(candidates))
{
}

HelpWindows::~HelpWindows()
{
    delete m_unowned;
}

void HelpWindows::show(HelpTopic topic, QWidget* from)
{
    QWidget* owner = from ? from->window() : nullptr;
    HelpWindow* window = owner ? owner->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly) : m_unowned.get();
    if (!window) {
        window = new HelpWindow(m_launcher, owner);
        if (!owner)
            m_unowned = window;
    }
    const QString manual = HelpManual::locate(m_candidates);
    // Shown first: the browser scrolls to a section only once it is visible.
    ScreenFit::showFitted(window);
    if (manual.isEmpty())
        window->showMissing(m_candidates);
    else
        window->showPage(HelpManual::url(manual, topic));
}
