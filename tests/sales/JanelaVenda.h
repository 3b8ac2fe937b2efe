#pragma once

#include "Database.h"
#include "Formats.h"
#include "Passwords.h"
#include "PeopleWindows.h"
#include "TFormControle.h"
#include "Table.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

// The sales window shown and active over the base's fresh store, driven as the operator
// drives it: keys and clicks on its controls by name.
class JanelaVenda : public WindowFixture
{
public:
    static inline const QDate hoje{2026, 3, 10};

    JanelaVenda() : WindowFixture(QDateTime(hoje, QTime(10, 0))) {}
    ~JanelaVenda() override { janela.reset(); }

    std::unique_ptr<TFormControle> janela;

    // Opens the window on the store as it is, with the customer registry's windows as the
    // program gives them; the boxes of the opening are dropped.
    bool abre()
    {
        janela = std::make_unique<TFormControle>(ctx);
        janela->setCustomerWindows(PeopleWindows::janelasDeCliente());
        janela->show();
        if (!QTest::qWaitForWindowActive(janela.get()))
            return false;
        QApplication::processEvents();
        dialogs.clear();
        return true;
    }

    template <typename T = QWidget> T *w(const char *name) const
    {
        return Gui::child<T>(*janela, name);
    }
    QLineEdit *edit(const char *name) const { return w<QLineEdit>(name); }
    QString texto(const char *name) const { return edit(name)->text(); }

    // A key where the focus is, as the operator presses it.
    void tecla(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Gui::key(Gui::focused() ? nullptr : janela.get(), Qt::Key(key), mods);
    }
    void digita(const char *name, const QString &text, bool enter = false)
    {
        QWidget *c = w(name);
        Gui::processEvents(); // panels just shown get their place first
        c->setFocus(Qt::TabFocusReason);
        if (auto *le = qobject_cast<QLineEdit *>(c))
            le->selectAll();
        Gui::typeText(text, c);
        if (enter)
            Gui::key(c, Qt::Key_Return);
    }
    // Disabled controls too: a click on them must do nothing.
    void clica(const char *name)
    {
        Gui::processEvents();
        Gui::click(*janela, name, true);
    }
    // The window is active again after a dialog of its own closed (what the window manager
    // does on a desktop).
    bool reativa()
    {
        janela->activateWindow();
        return QTest::qWaitForWindowActive(janela.get());
    }
    // Acts on the next modal dialog as soon as it is up (the window opens it and waits).
    void quandoAbrir(std::function<void(QDialog *)> acao)
    {
        Gui::whenOpenWidget(
            janela.get(), [] { return qobject_cast<QDialog *>(QApplication::activeModalWidget()); },
            [acao](QWidget *d) { acao(static_cast<QDialog *>(d)); }, false);
    }
    // A barcode reader: the code, then Enter, into the code field.
    void escaneia(const QString &code)
    {
        QLineEdit *campo = edit("EditCodigoBarra");
        if (!campo->hasFocus())
            campo->setFocus(Qt::TabFocusReason);
        Gui::typeText(code, campo);
        Gui::key(campo, Qt::Key_Return);
    }
    void novoPedido(bool venda = true)
    {
        tecla(Qt::Key_F9);
        tecla(venda ? Qt::Key_P : Qt::Key_O, Qt::ControlModifier);
    }

    QVariant pedido(const QString &field)
    {
        return store.scalar(
            QStringLiteral("SELECT [%1] FROM tbControle WHERE [Nº Controle] = :n").arg(field),
            {{QStringLiteral("n"), numeroAtual()}});
    }
    double numeroAtual() const
    {
        return janela->tabelaControle().value(QStringLiteral("Nº Controle")).toDouble();
    }
    Money money(const QVariant &v) const { return Money::fromVariant(v); }

    qint64 produto(double codigo, const QString &nome, double preco)
    {
        return store.insert(QStringLiteral("TbProduto"), {{QStringLiteral("Codigo"), codigo},
                                                          {QStringLiteral("Produto"), nome},
                                                          {QStringLiteral("VrVenda"), preco},
                                                          {QStringLiteral("Qtd"), 10.0}});
    }
    void supervisor(const QString &senha, bool hashed = true)
    {
        store.insert(QStringLiteral("USUARIOS"),
                     {{QStringLiteral("LOGIN"), QStringLiteral("SUP")},
                      {QStringLiteral("NOME"), QStringLiteral("SUPERVISOR")},
                      {QStringLiteral("STATUS"), QStringLiteral("S")},
                      {QStringLiteral("SENHA"), hashed ? Passwords::hash(senha) : senha}});
    }
    qint64 pedidoGravado(double numero, const QVariantMap &extra = {})
    {
        QVariantMap v{{QStringLiteral("Nº Controle"), numero},
                      {QStringLiteral("Data"), hoje},
                      {QStringLiteral("MODELO"), QStringLiteral("EM ABERTO")},
                      {QStringLiteral("Valor2"), 0.0}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            v[it.key()] = it.value();
        return store.insert(QStringLiteral("tbControle"), v);
    }

    QStringList caixas() const { return dialogs.texts(); }
};
