#pragma once

#include "Database.h"
#include "StoreCopy.h"

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class QSettings;

// Moving the shop's store to another engine or folder ("migrar"), for the command line and
// the window alike: the target is opened (a new SQLite folder is created), the whole store is
// copied into it in one transaction (StoreCopy), and on any failure the target is left as it
// was: rolled back, and a store file, or the tables in a server's database, that this move
// created are removed again. The program keeps
// using the current store; the settings change only when asked (useTarget).
class StoreMove
{
public:
    // The options of an open store, as far as it tells them; `server` is dados/servidor.
    static DatabaseOptions currentOptions(Database &db, const QString &server);
    // The PostgreSQL server of the settings (dados/servidor, or libpq's environment).
    static DatabaseOptions serverTarget(const DatabaseOptions &current);
    // An SQLite store in `folder`.
    static DatabaseOptions folderTarget(const QString &folder);
    // Why `target` cannot take a copy of `current` (it is the same store, or names no
    // folder); empty when it can.
    static QString refusal(const DatabaseOptions &current, const DatabaseOptions &target);
    // "servidor PostgreSQL" or the folder, as the messages name the target.
    static QString describe(const DatabaseOptions &target);

    // The settings that make the program use `target`, as name and value.
    static QList<QPair<QString, QString>> settingsFor(const DatabaseOptions &target);
    static void useTarget(QSettings &settings, const DatabaseOptions &target);

    StoreMove(Database &source, DatabaseOptions target);
    ~StoreMove();

    // Opens the target (creating an SQLite folder and file when missing) and returns its
    // tables that hold rows. Throws StoreError (an engine this build lacks, a server that
    // cannot be reached).
    QStringList openTarget();
    // Copies; replace empties a target that holds rows. Throws TargetNotEmpty or StoreError,
    // the target as it was.
    QList<StoreCopy::TableResult> run(bool replace,
                                      const std::function<void(const StoreCopy::Progress &)> &
                                          progress = {});
    // Gives up on the target: a store file, or tables on a server, this move created go.
    void abandon();

private:
    Database &m_source;
    DatabaseOptions m_target;
    std::unique_ptr<Database> m_db;
    bool m_createdFile = false;
    bool m_createdFolder = false;
    bool m_createdSchema = false; // the server's database held none of the tables
};
