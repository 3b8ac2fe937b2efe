#pragma once

#include "AppIcons.h"
#include "Permissions.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QMainWindow;
class QToolButton;
class QWidget;

// What a button or menu entry of the main window does when chosen.
enum class ShellCommand {
    None,             // menus, separators
    Open,             // the window registered under the entry's window name
    OpenClosingStore, // the same, every table closed first and the main window's reopened after
    OpenWithoutSkin,  // the same, the look-and-feel skin off while it is open
    Logoff,
    Update, // starts the updater
    Calculator,
    Close, // closes the main window without asking
    AskToClose,
    BackgroundPanel,
    PermissionPanel,
};

struct ShellAction {
    constexpr ShellAction(ShellCommand c = ShellCommand::None, const char *w = nullptr)
        : command(c), window(w)
    {
    }
    ShellCommand command;
    const char *window; // WindowRegistry name (ShellActions.h), for the commands that open one
};

// Who may use an entry: everyone, a secondary user the permission grants it to (the
// supervisor always), or the supervisor alone. A closed gate hides or disables the entry.
struct ShellGate {
    enum Who { Everyone, Permission, Supervisor };
    Who who = Everyone;
    const char *permission = nullptr; // field of Checkbox.db, "01" ... "15"
    Permissions::Effect effect = Permissions::Effect::None;
};

struct ShellEntry {
    enum Kind { Button, Menu, Item, Separator, Stretch };
    Kind kind;
    const char *name;   // objectName; a menu's own action is named name + "Action"
    const char *parent; // a submenu's menu; nullptr for the menu bar
    const char *caption;
    const char *hint; // tool tip and status tip
    const char *shortcut;
    std::optional<AppIcons::Glyph> icon;
    ShellGate gate;
    ShellAction action;
};

// The main window's button bar and menus, built from one table of entries. The buttons go
// into the bar's horizontal layout, the menus into the window's menu bar; choosing an entry
// calls the handler with it.
class ShellMenu
{
public:
    using Handler = std::function<void(const ShellEntry &)>;

    // The button bar left to right, then the menus in order. An entry belongs to the menu
    // declared last before it, or to the button bar before any menu.
    static const QList<ShellEntry> &entries();

    ShellMenu(QMainWindow *window, QWidget *buttonBar, Handler handler);

    // Menu entries and menus' own actions, by name; null for a button or an unknown name.
    QAction *action(const QString &name) const { return m_actions.value(name); }
    QToolButton *button(const QString &name) const { return m_buttons.value(name); }

    void setShown(const QString &name, bool on);
    void setEnabled(const QString &name, bool on);
    // Opens or closes a gate: closed, the entry is hidden or disabled as the effect says.
    void setGranted(const QString &name, Permissions::Effect effect, bool granted);

private:
    QHash<QString, QAction *> m_actions;
    QHash<QString, QToolButton *> m_buttons;
};
