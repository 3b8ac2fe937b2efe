/*
 * Copies a customer row into a plain value and writes that value, field by field, into the current
 * order row.
 */
#include "CustomerHandover.h"

#include "Fields.h"
#include "Table.h"

namespace
{
QString text(const Table &t, const char *field)
{
    // A null value reads as an empty string.
    return t.value(QLatin1String(field)).toString();
}
} // namespace

CustomerData CustomerData::fromRow(const Table &c)
{
    CustomerData d;
    // The code stays a QVariant, so a null code reaches the order as null rather than as text.
    d.codigo = c.value(QStringLiteral("Codigo"));
    d.nome = text(c, "Nome");
    d.endereco = text(c, "Endereco");
    d.cic = text(c, "CIC");
    d.rg = text(c, "RG");
    d.cidade = text(c, "Cidade");
    d.uf = text(c, "UF");
    d.carro = text(c, "CARRO");
    d.ano = text(c, "ANO");
    d.celular = text(c, "Celular");
    d.fone = text(c, "Fone");
    d.cep = text(c, "CEP");
    return d;
}

void writeCustomerIntoOrder(Table &order, const CustomerData &c)
{
    // An order that is already in edit mode takes the values into that same edit.
    if (!order.isEditing())
        order.edit();
    order.setValue(QStringLiteral("Codigo"), c.codigo);
    order.setValue(QStringLiteral("Nome"), c.nome);
    order.setValue(QStringLiteral("Endereco"), c.endereco);
    order.setValue(QStringLiteral("CIC"), c.cic);
    order.setValue(QStringLiteral("RG"), c.rg);
    order.setValue(QStringLiteral("Cidade"), c.cidade);
    order.setValue(QStringLiteral("UF"), c.uf);
    order.setValue(Fields::tbControle::CARRO, c.carro);
    order.setValue(QStringLiteral("ANO"), c.ano);
    order.setValue(QStringLiteral("Celular"), c.celular);
    order.setValue(QStringLiteral("FONE"), c.fone);
    order.setValue(QStringLiteral("CEP"), c.cep);
}
