#pragma once

#include "Database.h"

#include <QString>

// Where the receivables and payables windows keep their pick-list files (lista_receber.txt,
// receber_credor.txt, lista_saida.txt, lista_credor.txt): beside the tables, as the older
// installations did. The windows and the import of an older installation ask here.
inline QString pastaDasListas(const Database &db)
{
    return db.dataFolder();
}
