#pragma once

#include <functional>

class Dialogs;
class QWidget;

// Ends a chain of handlers silently: a handler that must stop without a word throws it, and
// every handler that called it stops too.
struct Abort {
};

// Runs one operator action from a window's handler: an error of the store goes to the
// standard error box (one per action, see Dialogs), an Abort ends it quietly. True when the
// action ran to its end. The one error guard every window uses.
bool guarded(Dialogs &dialogs, QWidget *parent, const std::function<void()> &action);
