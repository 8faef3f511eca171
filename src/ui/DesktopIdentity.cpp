#include "ui/DesktopIdentity.h"

#include "core/Product.h"

#include <QGuiApplication>

namespace DesktopIdentity {

// Sets the desktop file name and window icon to the program's app ID, falling back to icons built
// into the resources.
QIcon bundledIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1/%2.png").arg(size).arg(Product::appId()), QSize(size, size));
    return icon;
}

void apply()
{
    QGuiApplication::setDesktopFileName(Product::appId());
    QGuiApplication::setWindowIcon(QIcon::fromTheme(Product::appId(), bundledIcon()));
}

}  // namespace DesktopIdentity
