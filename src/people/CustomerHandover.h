#pragma once

#include <QString>
#include <QVariant>

class Table;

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

// The one open sales window, for the windows that write into it. Held by whoever creates
// the windows; the sales window enters itself while it is open.
class SalesWindowRegistry
{
public:
    void enter(CustomerReceiver *window) { m_open = window; }
    void leave(CustomerReceiver *window)
    {
        if (m_open == window)
            m_open = nullptr;
    }
    CustomerReceiver *openSalesWindow() const { return m_open; }

    // Enters a window for the life of the guard.
    class Entry
    {
    public:
        Entry(SalesWindowRegistry &registry, CustomerReceiver *window)
            : m_registry(registry), m_window(window)
        {
            m_registry.enter(window);
        }
        ~Entry() { m_registry.leave(m_window); }
        Entry(const Entry &) = delete;
        Entry &operator=(const Entry &) = delete;

    private:
        SalesWindowRegistry &m_registry;
        CustomerReceiver *m_window;
    };

private:
    CustomerReceiver *m_open = nullptr;
};
