/*
 * Decides whether a window may close: it collects the open tables that are editing with a
 * modification, asks once about all of them, then posts, cancels or keeps them.
 */
#include "PendingChanges.h"

#include "Dialogs.h"
#include "Guard.h"
#include "Table.h"

bool mayLeave(Dialogs &dialogs, QWidget *window, const QList<Table *> &tables)
{
    QList<Table *> pending;
    // Null entries and tables that are closed, not editing or unmodified are skipped, so an empty
    // list returns true without asking.
    for (Table *t : tables)
        if (t && t->isOpen() && t->isEditing() && t->modified())
            pending << t;
    if (pending.isEmpty())
        return true;
    switch (dialogs.yesNoCancel(QStringLiteral("Deseja salvar as alterações?"),
                                QStringLiteral("Confirmação"), window)) {
    case Dialogs::Answer::Yes:
        return guarded(dialogs, window, [&pending] {
            for (Table *t : pending)
                t->post();
        });
    case Dialogs::Answer::No:
        for (Table *t : pending)
            t->cancel();
        return true;
    case Dialogs::Answer::Cancel:
        break;
    }
    return false;
}
