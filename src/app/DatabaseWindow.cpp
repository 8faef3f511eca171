/*
 * Builds a small window with the product name and version and where this station's data lives: the
 * file path for SQLite, otherwise the database name and server address from the connection
 * settings.
 */
#include "app/DatabaseWindow.h"

#include "core/Product.h"
#include "core/Services.h"
#include "data/Database.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DatabaseWindow::DatabaseWindow(Services& services, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DatabaseWindow"));
    setWindowTitle(Product::title());
    const Database& db = services.db;
    const QString where = db.engine() == Engine::Sqlite
                              ? QStringLiteral("Database file: %1").arg(db.databaseFilePath())
                              : QStringLiteral("Database %1 on the server %2")
                                    .arg(db.config().server.database, db.config().server.address);
    auto* label = new QLabel(where, this);
    label->setObjectName(QStringLiteral("LabelDatabase"));
    // Selectable, so the path or server name can be copied out of the window.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* quit = new QPushButton(QStringLiteral("Close"), this);
    // Close ends the whole application, not just this window.
    connect(quit, &QPushButton::clicked, qApp, &QApplication::quit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Product::nameAndVersion(), this));
    layout->addWidget(label);
    layout->addWidget(quit);
}
