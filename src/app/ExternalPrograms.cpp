/*
 * Finds and starts the programs the main window launches without waiting for them. The calculator
 * is looked up on the PATH in a platform-dependent order, and the updater is looked for beside the
 * program.
 */
#include "ExternalPrograms.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace ExternalPrograms
{

QStringList calculatorCandidates()
{
#ifdef Q_OS_WIN
    return {QStringLiteral("calc.exe")};
#else
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
            QStringLiteral("galculator"),       QStringLiteral("mate-calc"),
            QStringLiteral("qalculate-gtk"),    QStringLiteral("xcalc")};
#endif
}

QString findCalculator()
{
    // The first name found wins, so earlier candidates take precedence when several are installed.
    for (const QString &name : calculatorCandidates()) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

QString updaterPath(const QString &programFolder)
{
    const QDir dir(programFolder);
#ifdef Q_OS_WIN
    const QStringList names = {QStringLiteral("Atualizar.exe")};
#else
    const QStringList names = {QStringLiteral("Atualizar"), QStringLiteral("atualizar"),
                               QStringLiteral("Atualizar.exe")};
#endif
    for (const QString &n : names) {
        const QFileInfo fi(dir.filePath(n));
        // A directory, or a file without execute permission, under one of these names is skipped
        // and the next name is tried.
        if (fi.isFile() && fi.isExecutable())
            return fi.absoluteFilePath();
    }
    return QString();
}

bool startDetached(const QString &program, const QString &workingDirectory)
{
    // The local QProcess only carries the settings; startDetached leaves the child running after
    // this object is gone.
    QProcess p;
    p.setProgram(program);
    p.setWorkingDirectory(workingDirectory);
    return p.startDetached();
}

} // namespace ExternalPrograms
