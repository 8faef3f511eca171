#pragma once
#include <QScrollArea>

// A scroll area that asks for room for all of its content, and makes do with a few lines of it when the
// screen is small: the content scrolls, what stands outside the area stays in sight.
class FitScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit FitScrollArea(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
