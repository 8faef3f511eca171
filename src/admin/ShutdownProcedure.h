#pragma once

class AuditLog;
class KioskPolicies;
class Options;
class Prompter;

// The one orderly end of the program: asks, switches the kiosk policies off and writes the stop record.
class ShutdownProcedure {
public:
    enum class Result { Cancelled, EndProgram, AuditFailed };

    ShutdownProcedure(Prompter& prompter, KioskPolicies& policies, AuditLog& audit, const Options& options);
    static const char* question() { return "Are You sure you want to Close Chronivo?"; }
    Result run();

private:
    Prompter& m_prompter;
    KioskPolicies& m_policies;
    AuditLog& m_audit;
    const Options& m_options;
};
