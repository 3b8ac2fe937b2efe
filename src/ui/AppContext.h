#pragma once

#include "Clock.h"
#include "Dialogs.h"
#include "Session.h"

#include <QSettings>
#include <QString>

struct ConfigIni;
class Database;
class ReportPreviewer;

// What every window receives. It owns nothing: main() (or a test) keeps the pieces alive.
struct AppContext
{
    Database &db;
    Dialogs &dialogs;
    Clock &clock;
    Session &session;
    // Folder of the program's own files (CONFIG.INI, the automatic backup, the updater).
    QString programFolder;
    // Program settings (hosts of web services and the like).
    QSettings *settings = nullptr;
    // Where report previews go (src/report); none: the modal preview window. Tests put a
    // PreviewRecorder here.
    ReportPreviewer *previewer = nullptr;
    // CONFIG.INI as the main window read it at start, kept until the program ends (the text
    // receipt prints with these values); none: read the file when needed.
    const ConfigIni *config = nullptr;
};
