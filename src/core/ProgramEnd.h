#pragma once

// The one way the program ends: the shutdown, a restore of the default settings, or a failed start.
// The first request wins; later ones change nothing.
class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;

    void end(int exitCode)
    {
        if (m_requests++ == 0) {
            m_exitCode = exitCode;
            onEnd(exitCode);
        }
    }
    bool ended() const { return m_requests > 0; }
    int requests() const { return m_requests; }
    int exitCode() const { return m_exitCode; }

protected:
    // What ending does; tests only record the request.
    virtual void onEnd(int) {}

private:
    int m_requests = 0;
    int m_exitCode = 0;
};

// Leaves the application's event loop (or makes exec() return at once when it has not started yet).
class ApplicationEnd final : public ProgramEnd {
protected:
    void onEnd(int exitCode) override;
};
