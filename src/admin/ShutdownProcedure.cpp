/*
 * Asks a yes-or-no question, then switches the kiosk policies off and writes the stopped event to
 * the audit log. It returns Cancelled, AuditFailed or EndProgram according to how far it got.
 */
#include "admin/ShutdownProcedure.h"

#include "admin/KioskPolicies.h"
#include "core/Options.h"
#include "core/Prompter.h"
#include "data/AuditLog.h"

ShutdownProcedure::ShutdownProcedure(Prompter& prompter, KioskPolicies& policies, AuditLog& audit,
                                     const Options& options)
    : m_prompter(prompter), m_policies(policies), m_audit(audit), m_options(options)
{
}

ShutdownProcedure::Result ShutdownProcedure::run()
{
    if (!m_prompter.yesNo(QString(), QLatin1String(question())))
        return Result::Cancelled;
    m_policies.switchOff();
    // A failed audit write ends the run here, after the policies are already off.
    if (!m_audit.record(AuditLog::stopped()))
        return Result::AuditFailed;
    if (m_options.isOn(Opt::DisableCtrlAltDelete))
        m_policies.switchOff();
    return Result::EndProgram;
}
