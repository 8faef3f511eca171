/*
 * Checks that DesktopIdentity::apply sets the application's desktop file name and takes the window
 * icon from the current icon theme when that theme holds an icon under the app id, and otherwise
 * from an icon bundled in the program. The test builds one theme with that icon and one without in
 * its own temporary folder, then switches between them before each apply.
 */
#include "TestEnvironment.h"
#include "core/Product.h"
#include "ui/DesktopIdentity.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

namespace {
// An icon theme in a folder of the test's own, with our icon in it or not.
void makeTheme(const QString& root, const QString& name, bool withOurIcon)
{
    QDir().mkpath(root + "/" + name + "/48x48/apps");
    QFile index(root + "/" + name + "/index.theme");
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=" + name.toUtf8() + "\nDirectories=48x48/apps\n\n[48x48/apps]\nSize=48\n");
    if (withOurIcon) {
        QImage red(48, 48, QImage::Format_ARGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(root + "/" + name + "/48x48/apps/" + Product::appId() + ".png"));
    }
}
}  // namespace

class DesktopIdentityTest : public FreshDirsTest {
protected:
    // Search paths and theme name are global to the process. The members captured them when the
    // fixture was built, so putting them back here keeps this test's themes out of later tests.
    ~DesktopIdentityTest() override
    {
        QIcon::setThemeSearchPaths(m_paths);
        QIcon::setThemeName(m_theme);
    }

private:
    QStringList m_paths = QIcon::themeSearchPaths();
    QString m_theme = QIcon::themeName();
};

TEST_F(DesktopIdentityTest, TheDesktopFileNameAndTheThemesIconOrElseTheBundledOne)
{
    makeTheme(tempPath("icons"), "with", true);
    makeTheme(tempPath("icons"), "without", false);
    QIcon::setThemeSearchPaths({tempPath("icons")});

    QIcon::setThemeName("with");
    DesktopIdentity::apply();
    EXPECT_EQ(QGuiApplication::desktopFileName(), "com.chronivo.Chronivo");
    EXPECT_EQ(QGuiApplication::windowIcon().name(), Product::appId()) << "the theme's icon comes first";

    QIcon::setThemeName("without");
    DesktopIdentity::apply();
    const QIcon icon = QGuiApplication::windowIcon();
    // An icon from a theme carries its name, so an empty name means the bundled icon was used. A
    // non-zero alpha at the centre of its 256-pixel rendering shows that it really draws.
    EXPECT_TRUE(icon.name().isEmpty());
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
    const QImage drawn = icon.pixmap(256).toImage();
    ASSERT_FALSE(drawn.isNull()) << "the bundled icon is in the program";
    EXPECT_GT(qAlpha(drawn.pixel(128, 128)), 0);
}
