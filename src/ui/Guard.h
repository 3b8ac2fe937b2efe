#pragma once

#include <QObject>

#include <functional>
#include <type_traits>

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

// Connects a signal to an action run under the guard, with the signal's arguments when the
// action takes them. The connection lives as long as `context`, a widget whose window the
// error box goes over.
template <typename Sender, typename Signal, typename Context, typename Action>
QMetaObject::Connection onGuarded(Sender *sender, Signal signal, Context *context, Dialogs &dialogs,
                                  Action action)
{
    return QObject::connect(sender, signal, context,
                            [context, &dialogs, action](const auto &...args) {
                                guarded(dialogs, context->window(), [&] {
                                    if constexpr (std::is_invocable_v<Action, decltype(args)...>)
                                        action(args...);
                                    else
                                        action();
                                });
                            });
}
