#include "Permissions.h"

#include "Table.h"

#include <QHash>

namespace Permissions
{

const QList<Entry> &entries()
{
    using G = Group;
    using E = Effect;
    static const QList<Entry> list = {
        {"01", "Fluxo de Caixa", G::Permitir, "btnFluxoCaixa", E::Show},
        {"02", "Contas a Pagar", G::Permitir, "btnContasPagar", E::Enable},
        {"03", "Contas à Receber", G::Permitir, "btnContasReceber", E::Enable},
        {"04", "Emitir Recibo", G::Permitir, "btnEmitirRecibo", E::Enable},
        {"05", "Emitir Nota promissoria", G::Permitir, "btnEmitirNP", E::Enable},
        {"06", "Cadastrar Vendedores", G::CadastroPermitir, "btnVendedores", E::Enable},
        {"07", "Cadastro Atendentes", G::CadastroPermitir, "", E::None},
        {"09", "Entrada de Produtos", G::CadastroPermitir, "CadastrodeProduto1", E::Enable},
        {"10", "Reposição de Ridovid", G::CadastroPermitir, "EntradaRidovidReposicao1", E::Enable},
        {"11", "Menu Cadastro", G::CadastroPermitir, "Cadastro1", E::Show},
        {"12", "Menu Produtos", G::CadastroPermitir, "Produtos1", E::Show},
        {"13", "Configurações do Sistema", G::CadastroPermitir, "Configuracoes1", E::Show},
        {"14", "Menu Ferramentas", G::Permitir, "Ferramentas1", E::Show},
        {"15", "Pesquisa Geral", G::Permitir, "btnPesquisaGeral", E::Enable},
    };
    return list;
}

QHash<QString, QString> read(Database &db)
{
    QHash<QString, QString> values;
    Table t(db, QStringLiteral("Checkbox.db"));
    t.open();
    if (t.isEmpty())
        return values;
    t.first();
    for (const Entry &e : entries())
        values.insert(e.field, t.value(e.field).toString());
    return values;
}

} // namespace Permissions
