/*
 * Makes a program end request leave the Qt event loop with its code.
 */
#include "core/ProgramEnd.h"

#include <QCoreApplication>

void ApplicationEnd::onEnd(int exitCode)
{
    QCoreApplication::exit(exitCode);
}
