#pragma once

#include <QString>
#include <QStringList>

// The outside programs the main window starts and never waits for.
namespace ExternalPrograms
{

// Desktop calculators, in the order they are looked for on the PATH.
QStringList calculatorCandidates();
// Full path of the first calculator found; empty when none is installed.
QString findCalculator();
// The updater beside the program ("Atualizar", or "Atualizar.exe" on Windows); empty when
// it is not there or cannot be run.
QString updaterPath(const QString &programFolder);
// Starts a program detached, without a shell and without arguments.
bool startDetached(const QString &program, const QString &workingDirectory);

} // namespace ExternalPrograms
