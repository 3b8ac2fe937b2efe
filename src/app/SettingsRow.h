#pragma once

#include "Table.h"

// Puts the single row of a settings table (logo.db, Checkbox.db) into edit, starting it when
// the table is empty.
inline void editarUnica(Table &t)
{
    if (!t.isOpen())
        t.open();
    if (t.isEditing())
        return;
    if (t.isEmpty()) {
        t.append();
    } else {
        t.first();
        t.edit();
    }
}
