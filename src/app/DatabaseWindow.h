#pragma once
#include <QWidget>

struct Services;

// Shows which database this station works on.
class DatabaseWindow final : public QWidget {
    Q_OBJECT
public:
    explicit DatabaseWindow(Services& services, QWidget* parent = nullptr);
};
