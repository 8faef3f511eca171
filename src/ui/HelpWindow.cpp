/*
 * A help window of one text browser whose links all pass through follow(): local pages open in
 * place, other addresses go to openWeb(), which falls back to a status line showing the address.
 * showPage() also sets the Contents target, and showMissing() clears it. HelpWindows::show() finds
 * or creates one help window per asking top-level window, or one shared window kept under a
 * guarded pointer when nothing asks, then locates the manual again and shows a page or the missing
 * notice.
 */
#include "ui/HelpWindow.h"

#include "core/Launcher.h"
#include "core/Product.h"
#include "ui/Named.h"
#include "ui/ScreenFit.h"
#include "ui/WindowKeys.h"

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
    m_showContents = named(new QPushButton(QStringLiteral("Contents"), this), "CommandContents");
    m_back = named(new QPushButton(QStringLiteral("Back"), this), "CommandBack");
    m_close = named(new QPushButton(QStringLiteral("Close"), this), "CommandClose");
    const QString web = Product::helpPage();
    m_webLink = named(new QLabel(QStringLiteral("<a href=\"%1\">%2</a>")
                                    .arg(web.toHtmlEscaped(), QStringLiteral("This manual on the web: ") + web.toHtmlEscaped()),
                                this),
                     "LabelWeb");
    m_webLink->setTextFormat(Qt::RichText);
    m_webLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    m_status = named(new QLabel(this), "LabelStatus");
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    m_status->hide();
    // Stays off until the browser reports a page to go back to.
    m_back->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_showContents);
    buttons->addWidget(m_back);
    buttons->addStretch();
    buttons->addWidget(m_webLink);
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto* column = new QVBoxLayout(this);
    column->addWidget(HelpText, 1);
    column->addWidget(m_status);
    column->addLayout(buttons);

    connect(HelpText, &QTextBrowser::anchorClicked, this, &HelpWindow::follow);
    connect(HelpText, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_back, &QPushButton::clicked, HelpText, &QTextBrowser::backward);
    connect(m_showContents, &QPushButton::clicked, this, [this] {
        // Does nothing before any page of the manual was shown, or after showMissing() cleared the
        // address.
        if (m_contents.isValid())
            HelpText->setSource(m_contents);
    });
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    WindowKeys::escapeCloses(this);
    // The label's link goes through openWeb(), so a failed launch shows the address too.
    connect(m_webLink, &QLabel::linkActivated, this, [this](const QString& link) { openWeb(QUrl(link)); });
}

QSize HelpWindow::sizeHint() const
{
    // Room for lines of about 90 characters and a page of about 40 of them; the screen fit trims it.
    const QFontMetrics fm(HelpText->font());
    return {fm.averageCharWidth() * 90, fm.lineSpacing() * 40};
}

void HelpWindow::showPage(const QUrl& page)
{
    m_status->hide();
    // The contents page sits beside the page shown: ".../manual/clock.html#breaks" gives
    // ".../manual/index.html".
    m_contents = page.resolved(QUrl(QStringLiteral("index.html")));
    m_showContents->setEnabled(true);
    HelpText->setSource(page);
}

void HelpWindow::showMissing(const QStringList& searched)
{
    m_contents.clear();
    m_showContents->setEnabled(false);
    // Earlier pages are dropped so Back has nothing to return to.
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
    // Relative links resolve against the current page; absolute ones stay as they are.
    const QUrl target = HelpText->source().resolved(link);
    // Only file addresses stay in the browser; any other scheme goes outside.
    if (target.isLocalFile()) {
        HelpText->setSource(target);
        return;
    }
    openWeb(target);
}

void HelpWindow::openWeb(const QUrl& address)
{
    // Without a browser, or at a station where nobody is logged in, the address stays readable here.
    if (m_launcher.openUrl(address)) {
        m_status->hide();
        return;
    }
    // The address stays visible until the next page shown or the next successful launch hides it.
    m_status->setText(QStringLiteral("Open this address in a web browser: ") + address.toString());
    m_status->show();
}

HelpWindows::HelpWindows(Launcher& launcher, QStringList candidates)
    : m_launcher(launcher), m_candidates(std::move(candidates))
{
}

HelpWindows::~HelpWindows()
{
    // The guarded pointer is null if the window was already deleted; windows with an owner go with
    // their owner.
    delete m_unowned;
}

void HelpWindows::show(HelpTopic topic, QWidget* from)
{
    // Help asked from any control goes to the window holding it.
    QWidget* owner = from ? from->window() : nullptr;
    // Only a help window placed directly under that window counts, so each window keeps its own.
    HelpWindow* window = owner ? owner->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly) : m_unowned.get();
    if (!window) {
        window = new HelpWindow(m_launcher, owner);
        // Owned windows are found again by findChild(); only the ownerless one needs keeping.
        if (!owner)
            m_unowned = window;
    }
    // An empty result means the manual is in none of the candidate places.
    const QString manual = HelpManual::locate(m_candidates);
    // Shown first: the browser scrolls to a section only once it is visible.
    ScreenFit::showFitted(window);
    if (manual.isEmpty())
        window->showMissing(m_candidates);
    else
        window->showPage(HelpManual::url(manual, topic));
}
