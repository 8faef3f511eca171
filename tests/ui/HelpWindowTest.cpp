/*
 * Exercises HelpWindows and HelpManual against the manual the build produced. The tests check that
 * each topic's page and section exist, that a help window opens at the right section and is reused
 * for its owner, and that manual links stay inside the window while outside ones go through a
 * RecordingLauncher. They also check that a missing manual is reported with the places searched,
 * and how the manual folder is found from a program folder. The fixture declares launcher and
 * candidates before the HelpWindows built from them.
 */
#include "RecordingLauncher.h"
#include "TestEnvironment.h"
#include "core/AppPaths.h"
#include "core/Product.h"
#include "ui/HelpWindow.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>

namespace {
// The heading that carries the anchor, or an invalid block.
QTextBlock headingNamed(const QTextDocument* doc, const QString& anchor)
{
    // Walks every fragment of every block and returns the first block whose character format lists
    // the anchor name. When none does it returns an empty block, so callers must check isValid.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(anchor))
                return b;
    return {};
}

// Whether the browser scrolled down to show the whole block.
bool scrolledTo(QTextBrowser* browser, const QTextBlock& block)
{
    const QRectF rect = browser->document()->documentLayout()->blockBoundingRect(block);
    const int shown = browser->verticalScrollBar()->value();
    // The scroll value must be non-zero, so a heading that is only visible at the top of an
    // unscrolled page does not count. The block's layout rectangle must also lie wholly within one
    // viewport height below that value.
    return shown > 0 && rect.top() >= shown && rect.bottom() <= shown + browser->viewport()->height();
}
}  // namespace

// The help windows on the manual this build made, as the program finds it from its own folder.
class HelpWindowTest : public FreshDirsTest {
protected:
    // The window is found as a child of owner rather than taken from show, which lets the tests
    // see whether one window per owner is reused.
    HelpWindow* shown(HelpTopic topic)
    {
        help.show(topic, &owner);
        return owner.findChild<HelpWindow*>();
    }

    RecordingLauncher launcher;
    // Candidates are searched from the running program's own folder, so these tests read the
    // manual placed beside the test binary.
    QStringList candidates = HelpManual::candidates(AppPaths::programDirectory());
    HelpWindows help{launcher, candidates};
    QWidget owner;
};

TEST_F(HelpWindowTest, TheBuildsManualHasEveryTopicsPageAndSection)
{
    const QString manual = HelpManual::locate(candidates);
    ASSERT_FALSE(manual.isEmpty()) << "no manual in " << candidates.join(", ").toStdString();
    for (const HelpTopic topic : HelpManual::topics()) {
        const QUrl url = HelpManual::url(manual, topic);
        SCOPED_TRACE(url.toString().toStdString());
        QFile page(url.toLocalFile());
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        // Only topics whose URL has a fragment are checked for a matching <a name> in the page;
        // the rest only need the page to open.
        if (url.hasFragment())
            EXPECT_TRUE(html.contains("<a name=\"" + url.fragment() + "\">")) << "no such section";
    }
}

TEST_F(HelpWindowTest, OpensAtTheSectionOfTheTopicWithoutABrowser)
{
    HelpWindow* window = shown(HelpTopic::AdminLogin);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Help - Chronivo");
    EXPECT_EQ(window->HelpText->source().fileName(), "main-menu.html");
    EXPECT_EQ(window->HelpText->source().fragment(), "administrator-login");
    const QTextBlock heading = headingNamed(window->HelpText->document(), "administrator-login");
    ASSERT_TRUE(heading.isValid());
    EXPECT_EQ(heading.text(), "Administrator login");
    EXPECT_TRUE(scrolledTo(window->HelpText, heading)) << "the section is not what the window shows";
    EXPECT_TRUE(launcher.urls.isEmpty()) << "nothing goes to a browser";

    // Asked again from the same window, the same help window turns to the new topic.
    EXPECT_EQ(shown(HelpTopic::Reports), window);
    // Still only one child window, so show turned the existing window to the new topic instead of
    // adding another.
    EXPECT_EQ(owner.findChildren<HelpWindow*>().size(), 1);
    EXPECT_EQ(window->HelpText->source().fileName(), "reports.html");
    EXPECT_EQ(window->HelpText->verticalScrollBar()->value(), 0) << "a page without a section shows its top";
}

TEST_F(HelpWindowTest, ManualLinksStayInTheWindowAndTheWebGoesThroughTheLauncher)
{
    HelpWindow* window = shown(HelpTopic::Contents);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->HelpText->toPlainText().contains("Chronivo user manual"));

    // Emitting anchorClicked acts as a click on a relative manual link. The window follows it
    // itself and records it in its history, which enables Back.
    emit window->HelpText->anchorClicked(QUrl("payroll.html#pay-rules"));
    EXPECT_EQ(window->HelpText->source().fileName(), "payroll.html");
    EXPECT_TRUE(scrolledTo(window->HelpText, headingNamed(window->HelpText->document(), "pay-rules")));
    EXPECT_TRUE(window->m_back->isEnabled());
    window->m_back->click();
    EXPECT_EQ(window->HelpText->source().fileName(), "index.html");
    window->m_showContents->click();
    EXPECT_EQ(window->HelpText->source().fileName(), "index.html");
    EXPECT_TRUE(launcher.urls.isEmpty());

    // The web link label hands its address to the launcher. While openSucceeds is true, the status
    // line stays hidden.
    emit window->m_webLink->linkActivated(Product::helpPage());
    EXPECT_EQ(launcher.urls, QList<QUrl>{QUrl(Product::helpPage())});
    EXPECT_TRUE(window->m_status->isHidden());

    // No browser on a kiosk: the window says so and keeps the address readable.
    launcher.openSucceeds = false;
    // With the launcher reporting failure, the address is still handed to it, making two recorded
    // URLs, and the status text shows it.
    emit window->HelpText->anchorClicked(QUrl("https://www.example.com/page"));
    EXPECT_EQ(launcher.urls.size(), 2);
    EXPECT_TRUE(window->m_status->isVisibleTo(window));
    EXPECT_TRUE(window->m_status->text().contains("https://www.example.com/page"));
    EXPECT_EQ(window->HelpText->source().fileName(), "index.html") << "an outside page never opens inside";
}

TEST_F(HelpWindowTest, AMissingManualIsNamedPlainlyWithWhereItWasLookedFor)
{
    const QStringList nowhere{tempPath("share/chronivo/manual"), tempPath("other")};
    QDir().mkpath(tempPath("other"));  // a folder without the manual's index is no manual
    HelpWindows missing(launcher, nowhere);
    missing.show(HelpTopic::Reports, &owner);
    auto* window = owner.findChild<HelpWindow*>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    const QString text = window->HelpText->toPlainText();
    // The window's own message names every folder that was searched and the online help page.
    EXPECT_TRUE(text.startsWith("The user manual is not installed on this computer.")) << text.toStdString();
    for (const QString& dir : nowhere)
        EXPECT_TRUE(text.contains(dir));
    EXPECT_TRUE(text.contains(Product::helpPage()));
    // With no manual there are no contents to show, so that button is disabled.
    EXPECT_FALSE(window->m_showContents->isEnabled());
    EXPECT_TRUE(launcher.urls.isEmpty());
}

TEST_F(HelpWindowTest, FindsTheManualInTheBuildTreeOrAsInstalled)
{
    // <dir>/bin/chronivo in a build, <prefix>/lib/chronivo/chronivo installed.
    const auto place = [this](const QString& manual) {
        // An index.html, even an empty one, is enough for locate to accept the folder. The
        // missing-manual test shows that a folder without it is passed over.
        QDir().mkpath(tempPath(manual));
        QFile index(tempPath(manual + "/index.html"));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    };
    place("build/share/chronivo/manual");
    place("usr/share/chronivo/manual");
    // Both trees exist at once, so each lookup must pick the manual that belongs to its own
    // program folder: build/bin leads to build/share, and usr/lib/chronivo leads to usr/share.
    EXPECT_EQ(HelpManual::locate(HelpManual::candidates(tempPath("build/bin"))), tempPath("build/share/chronivo/manual"));
    EXPECT_EQ(HelpManual::locate(HelpManual::candidates(tempPath("usr/lib/chronivo"))),
              tempPath("usr/share/chronivo/manual"));
    // The topic's page is resolved inside the manual folder and its section added as a fragment,
    // so AdminLogin gives m/main-menu.html#administrator-login.
    EXPECT_EQ(HelpManual::url(tempPath("m"), HelpTopic::AdminLogin),
              QUrl::fromLocalFile(tempPath("m/main-menu.html")).resolved(QUrl("#administrator-login")));
}
