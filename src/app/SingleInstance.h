#pragma once
#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

// One Chronivo per user session: the first start listens on a local socket in the user's runtime directory,
// a later start asks it to come to the front and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Answers a hand-over: brings a window to the front and names it ("station", "menu").
    using Raise = std::function<QString()>;

    explicit SingleInstance(QString socketPath = defaultSocketPath(), QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Start { First, HandedOver, NoAnswer, Failed };
    // Hands over to a running instance, or becomes the one that listens. A socket nobody answers on is a
    // leftover of a crash: it is removed and taken over.
    Start start();
    // What the running instance answered on a hand-over; why listening failed otherwise.
    QString detail() const { return m_detail; }
    void setRaise(Raise raise) { m_raise = std::move(raise); }

    // $XDG_RUNTIME_DIR/chronivo.socket (Qt falls back to a private directory of the user when unset).
    static QString defaultSocketPath();

private:
    void answer();

    QString m_path;
    QString m_detail;
    QLocalServer* m_server = nullptr;
    Raise m_raise;
};
