#pragma once

#include <QDate>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

struct AppContext;
struct FieldDef;
class QWidget;
class ScriptedDialogs;
class TempStore;
class WindowRegistry;

// Every window the operator reaches, in every state that shows one more panel or page, on a
// store whose rows are as wide as their fields: what the screen-fit test checks and what the
// screenshot program renders.
namespace Telas
{

// Before QApplication: the offscreen platform with one screen of that size, described in a
// file written to the folder.
void telaOffscreen(const QSize &tamanho, const QString &pasta);

// Rows for every window: 13-digit product codes, names as long as their fields, a payable due
// today (the reminder panel), the supervisor "SUP" with the password "sup".
void povoa(TempStore &store, const QDate &hoje);

// Called for each window and state, with the window as the operator sees it.
using Visita = std::function<void(const QString &tela, QWidget *janela)>;

// The login, the main window (maximised, with its reminder, permission and background-picture
// panels), then every window of the registry opened from the main window as its buttons do,
// each in every state that brings up another panel or page, and the windows opened from inside
// them (customer lookups, help). Returns the registry's actions that showed no window.
QStringList percorre(WindowRegistry &registry, AppContext &ctx, ScriptedDialogs &dialogs,
                     const Visita &visita);

// What does not fit a screen of that size: the window's frame or its smallest layout larger
// than the screen, a visible button outside the screen or cut off by the window or a panel, a
// grid column narrower than its title or than a value as wide as its field, a grid that hides
// columns behind a scroll bar or leaves space unused. One text per fault, naming the control.
QStringList foraDaTela(QWidget *janela, const QRect &tela);

// The widest value a grid column shows for its field and display mask: digits for numbers
// and dates ("0000000000000" for a product code), capitals for text up to kTextoLongo
// characters (a wider text column is the one that takes the rest of the grid).
QString amostra(const FieldDef *campo, const QString &mascara);
inline constexpr int kTextoLongo = 30;

} // namespace Telas
