#pragma once

#include <QString>
#include <QVariant>

#include <functional>

struct AppContext;
class QWidget;
class Table;

// The hand-over between the customer registry (src/people) and the sales window: the
// customer the lookup dialog hands over, and the registry's windows the sales window opens.

// The customer that the lookup dialog hands to the sales window.
struct CustomerData {
    QVariant codigo;
    QString nome, endereco, cic, rg, cidade, uf, carro, ano, celular, fone, cep;

    // The current row of a tbCliente view.
    static CustomerData fromRow(const Table &clientes);
};

// What a window that takes a chosen customer implements (the sales window: its current
// order receives the customer, then its product-code field takes the focus).
class CustomerReceiver
{
public:
    virtual ~CustomerReceiver() = default;
    virtual void receiveCustomer(const CustomerData &customer) = 0;
};

// Writes the customer into the current order row (a tbControle view), putting it into edit
// mode first, field by field in the order the sales window expects: Codigo, Nome,
// Endereco, CIC, RG, Cidade, UF, CARRO, ANO, Celular, FONE, CEP.
void writeCustomerIntoOrder(Table &order, const CustomerData &customer);

// The customer registry's windows as the sales window opens them, given to it by whoever
// creates it (the sales folder does not know the registry's folder).
struct CustomerWindows {
    // The lookup dialog (F3, "..."): the customer chosen goes to the receiver.
    std::function<void(AppContext &, CustomerReceiver &, QWidget *)> lookup;
    // The registry, for a customer code typed in the order that is not registered yet.
    std::function<void(AppContext &, QWidget *)> registry;
};
