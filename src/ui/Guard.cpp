/*
 * Runs an action, showing a StoreError in an error box and ending quietly on Abort.
 */
#include "Guard.h"

#include "Dialogs.h"
#include "StoreError.h"

bool guarded(Dialogs &dialogs, QWidget *parent, const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const Abort &) {
    } catch (const StoreError &e) {
        dialogs.error(e.message(), parent);
    }
    return false;
}
