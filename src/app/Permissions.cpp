/*
 * Lists the permission check boxes and reads their stored values. The list is built once, on the
 * first call, from a fixed table of fields, captions and groups. Each entry is linked to the
 * main-window control whose gate names that field.
 */
#include "Permissions.h"

#include "ShellMenu.h"
#include "Table.h"

#include <QHash>

namespace Permissions
{

const QList<Entry> &entries()
{
    using G = Group;
    struct Caixa {
        const char *field;
        const char *caption;
        Group group;
    };
    static const QList<Entry> list = [] {
        const Caixa caixas[] = {
            {"01", "Fluxo de Caixa", G::Permitir},
            {"02", "Contas a Pagar", G::Permitir},
            {"03", "Contas à Receber", G::Permitir},
            {"04", "Emitir Recibo", G::Permitir},
            {"05", "Emitir Nota promissoria", G::Permitir},
            {"06", "Cadastrar Vendedores", G::CadastroPermitir},
            {"07", "Cadastro Atendentes", G::CadastroPermitir},
            {"09", "Entrada de Produtos", G::CadastroPermitir},
            {"10", "Reposição de Ridovid", G::CadastroPermitir},
            {"11", "Menu Cadastro", G::CadastroPermitir},
            {"12", "Menu Produtos", G::CadastroPermitir},
            {"13", "Configurações do Sistema", G::CadastroPermitir},
            {"14", "Menu Ferramentas", G::Permitir},
            {"15", "Pesquisa Geral", G::Permitir},
        };
        QList<Entry> l;
        for (const Caixa &c : caixas) {
            Entry e{QLatin1String(c.field), QString::fromUtf8(c.caption), c.group, QString(),
                    Effect::None};
            // What it gates is said by the main window's table of entries.
            for (const ShellEntry &s : ShellMenu::entries()) {
                if (s.gate.who == ShellGate::Permission &&
                    e.field == QLatin1String(s.gate.permission)) {
                    e.control = QLatin1String(s.name);
                    e.effect = s.gate.effect;
                }
            }
            l << e;
        }
        return l;
    }();
    return list;
}

QHash<QString, QString> read(Database &db)
{
    QHash<QString, QString> values;
    // A new table is opened on each call. With no row the hash is empty, and since granted refuses
    // only "False", every permission then counts as granted.
    Table t(db, QStringLiteral("Checkbox.db"));
    t.open();
    if (t.isEmpty())
        return values;
    t.first();
    // Only the listed fields are read, so field 08 is never looked up.
    for (const Entry &e : entries())
        values.insert(e.field, t.value(e.field).toString());
    return values;
}

} // namespace Permissions
