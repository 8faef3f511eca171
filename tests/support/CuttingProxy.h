#pragma once
#include <QString>
#include <atomic>
#include <thread>

// A TCP proxy on 127.0.0.1 in front of a server, on a thread of its own (the client under test blocks in
// the same thread as the test). Armed, it forwards the client's next data to the server and then closes both
// connections without passing on any reply: a statement that reached the server and whose answer was lost.
class CuttingProxy {
public:
    CuttingProxy(const QString& targetHost, int targetPort);
    ~CuttingProxy();
    CuttingProxy(const CuttingProxy&) = delete;
    CuttingProxy& operator=(const CuttingProxy&) = delete;

    bool ok() const { return m_listener >= 0; }
    int port() const { return m_port; }
    // After the cut, with `thenAway`, the server stays away as below.
    void armCut(bool thenAway = false)
    {
        m_awayAfterCut = thenAway;
        m_armed = true;
    }
    // Away: the server seems gone (connections closed, new ones closed at once) until set back.
    void setAway(bool away) { m_away = away; }
    // Whether an armed cut has happened.
    bool cut() const { return m_cut; }

private:
    void run();
    void serve(int client);

    QString m_host;
    int m_targetPort;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_armed{false};
    std::atomic<bool> m_cut{false};
    std::atomic<bool> m_away{false};
    std::atomic<bool> m_awayAfterCut{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
