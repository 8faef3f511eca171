#pragma once
#include <QObject>
#include <functional>

// Calls back at every key press, click or wheel turn in any window of the program, for an idle timeout that
// counts from the last thing a person did wherever they did it.
class ActivityWatch final : public QObject {
public:
    ActivityWatch(std::function<void()> onActivity, QObject* parent);
    ~ActivityWatch() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_onActivity;
};
