// The order document: numbering, kind, lock and unlock, search, customer, delete and exit.
#include "JanelaVenda.h"

#include "StockBalance.h"

#include <QAction>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>

// Each test builds its own JanelaVenda, with its own store and dialog queue.
class TestPedido : public QObject
{
    Q_OBJECT
private slots:
    void sairComAlteracaoPendente_data();
    void sairComAlteracaoPendente();
    // QtTest always calls initTestCase before the first test function, even though
    // sairComAlteracaoPendente is declared above it.
    void initTestCase() { Formats::installBrazilianLocale(); }

    void numeracao_data();
    void numeracao();
    void f9DuasVezes();
    void numeroInicial();
    void tipoDoDocumento();
    void desbloqueio_data();
    void desbloqueio();
    void lembreteDePedidoFinalizado();
    void localizarPorNumero();
    void painelLocalizar();
    void gradeDeBuscaAplicaBloqueio();
    void clientePorCodigo();
    void clientePelaPesquisa();
    void janelasDeClienteDadas();
    void enderecoDeEntrega();
    void documentoVazio();
    void excluirMantemItens();
    void ajudaESaida();
    void ordemDeTabulacao();
};

void TestPedido::numeracao_data()
{
    // Column existentes lists the order numbers stored before opening. antes names a search done
    // before F9, and esperado is the number F9 must give.
    QTest::addColumn<QList<int>>("existentes");
    QTest::addColumn<QString>("antes");
    QTest::addColumn<int>("esperado");
    QTest::newRow("tabela vazia") << QList<int>{} << QString() << 1;
    // The new number is the highest plus one: 7 + 1 = 8. The gap at 5 is not reused.
    QTest::newRow("maior + 1, com buraco") << QList<int>{1, 2, 3, 4, 6, 7} << QString() << 8;
    // Searching by name moves the cursor to ANA, which is number 4 and not the highest. The next
    // number is still 9 + 1 = 10.
    QTest::newRow("depois de ordenar por nome") << QList<int>{3, 9, 4} << "nome" << 10;
    // The PENDENTE filter hides 9, the highest number, yet 10 is still expected. The number comes
    // from the whole table, not from the filtered view.
    QTest::newRow("com filtro que esconde o maior") << QList<int>{3, 9, 4} << "andamento" << 10;
}

void TestPedido::numeracao()
{
    QFETCH(QList<int>, existentes);
    QFETCH(QString, antes);
    QFETCH(int, esperado);
    JanelaVenda t;
    const QStringList nomes{QStringLiteral("CARLA"), QStringLiteral("ZULMIRA"),
                            QStringLiteral("ANA")};
    // Names cycle through the three in the list. Only number 9 is EM ABERTO, so the PENDENTE
    // filter shows the other two.
    for (int i = 0; i < existentes.size(); ++i)
        t.pedidoGravado(existentes[i], {{"Nome", nomes[i % 3]},
                                        {"MODELO", existentes[i] == 9 ? "EM ABERTO" : "PENDENTE"}});
    QVERIFY(t.abre());

    if (antes == QLatin1String("nome")) {
        t.clica("btnLocalizar");
        t.clica("RbLocCliente");
        t.digita("EditLocCliente", QStringLiteral("AN"));
        QCOMPARE(t.janela->tabelaControle().value("Nome").toString(), QStringLiteral("ANA"));
    } else if (antes == QLatin1String("andamento")) {
        t.clica("btnLocalizar");
        t.clica("RbLocAndamento");
        auto *combo = t.w<QComboBox>("ComboLocAndamento");
        // Two Down presses from the start reach PENDENTE.
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentText(), QStringLiteral("PENDENTE"));
        QCOMPARE(t.janela->tabelaControle().recordCount(), 2);
        // The yes is queued before the panel closes, so the question about keeping the filter gets
        // it.
        t.dialogs.answerYes(); // keep the filter
        t.clica("BtnSairLocalizar");
        QVERIFY(t.janela->tabelaControle().filtered());
    }

    t.tecla(Qt::Key_F9);
    QCOMPARE(t.numeroAtual(), double(esperado));
    // Ctrl+G stores the new order while the filter or search position is still in place.
    t.tecla(Qt::Key_G, Qt::ControlModifier);
    // The stored new order is still the one in front of the operator, whatever the search
    // panel left behind.
    QCOMPARE(t.numeroAtual(), double(esperado));
    // The number field shows the number zero-padded to five digits, for example 8 as "00008".
    QCOMPARE(t.texto("DBEditNumero"), QStringLiteral("%1").arg(esperado, 5, 10, QLatin1Char('0')));
    // Stored once, and no number twice in the table (a filtered view may no longer show it).
    QCOMPARE(t.sql("SELECT COUNT(*) FROM tbControle WHERE [Nº Controle] = :n", {{"n", esperado}})
                 .toInt(),
             1);
    // The count of distinct numbers equals the orders stored before plus one, so no number appears
    // twice.
    QCOMPARE(t.sql("SELECT COUNT(DISTINCT [Nº Controle]) FROM tbControle").toInt(),
             existentes.size() + 1);
    // novo reads one column of the new order's row, found by its number, using the bracketed
    // column name.
    auto novo = [&](const char *f) {
        return t.sql(QStringLiteral("SELECT [%1] FROM tbControle WHERE [Nº Controle] = :n").arg(f),
                     {{"n", esperado}});
    };
    QCOMPARE(novo("MODELO").toString(), QStringLiteral("EM ABERTO"));
    QCOMPARE(novo("FormaDePagamento").toString(), QStringLiteral("DINHEIRO"));
    QCOMPARE(novo("Data").toDate(), JanelaVenda::hoje);
    QCOMPARE(novo("Datevento").toDate(), JanelaVenda::hoje);
    // A new order starts with no kind stored.
    QVERIFY(novo("Status").isNull());
    QCOMPARE(t.texto("Edit_Qtd"), QStringLiteral("01"));
    QVERIFY(t.semSurpresas());
}

void TestPedido::f9DuasVezes()
{
    JanelaVenda t;
    QVERIFY(t.abre());
    // The first F9 stores order 1 straight away, since it exists before any Ctrl+G. The second F9
    // opens order 2.
    t.tecla(Qt::Key_F9);
    t.tecla(Qt::Key_F9);
    QCOMPARE(t.sql("SELECT COUNT(*) FROM tbControle WHERE [Nº Controle] = 1").toInt(), 1);
    QCOMPARE(t.numeroAtual(), 2.0);
    t.tecla(Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(t.sql("SELECT COUNT(*) FROM tbControle").toInt(), 2);
    QCOMPARE(t.sql("SELECT MAX([Nº Controle]) FROM tbControle").toInt(), 2);
}

void TestPedido::numeroInicial()
{
    JanelaVenda t;
    t.pedidoGravado(1);
    t.pedidoGravado(2);
    QVERIFY(t.abre());
    // With orders 1 and 2 stored, the window opens on the last one.
    QCOMPARE(t.numeroAtual(), 2.0);
    t.janela->findChild<QAction *>("AlterarNumeroInicial")->trigger();
    QVERIFY(t.w("PanelNumeroInicial")->isVisible());
    t.digita("DBEditNumeroInicial", QStringLiteral("500"));
    t.clica("BtnGravarSairNumero");
    QVERIFY(!t.w("PanelNumeroInicial")->isVisible());
    // Setting the initial number to 500 makes 500 the highest stored number, so the next F9 gives
    // 501.
    QCOMPARE(t.sql("SELECT MAX([Nº Controle]) FROM tbControle").toInt(), 500);
    t.tecla(Qt::Key_F9);
    QCOMPARE(t.numeroAtual(), 501.0);
}

void TestPedido::tipoDoDocumento()
{
    JanelaVenda t;
    t.pedidoGravado(1, {{"MODELO", "FINALIZADO"}, {"Status", "Orçamento"}});
    QVERIFY(t.abre());

    // A finished document keeps its kind.
    t.tecla(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(t.dialogs.lastText(),
             QStringLiteral("Prezado Operador:\r\nVenda ja finalizada Não Possivel mais "
                            "Alteração!\r\n     Para Inserir Nova Venda Tecle (F9)!"));
    QCOMPARE(t.janela->tabelaControle().value("Status").toString(), QStringLiteral("Orçamento"));
    QVERIFY(!t.janela->tabelaControle().isEditing());

    t.tecla(Qt::Key_F9);
    // A new order starts with RbVenda unchecked.
    QVERIFY(!t.w<QRadioButton>("RbVenda")->isChecked());
    t.tecla(Qt::Key_P, Qt::ControlModifier);
    QVERIFY(t.w<QRadioButton>("RbVenda")->isChecked());
    t.tecla(Qt::Key_O, Qt::ControlModifier);
    // The two radio buttons exclude each other: choosing Orçamento unchecks Venda.
    QVERIFY(t.w<QRadioButton>("RbOrcamento")->isChecked());
    QVERIFY(!t.w<QRadioButton>("RbVenda")->isChecked());
    t.tecla(Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(t.pedido("Status").toString(), QStringLiteral("Orçamento"));
    // Clicking RbVenda on an order stored as Orçamento changes the kind that the next Ctrl+G
    // stores.
    t.clica("RbVenda");
    t.tecla(Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(t.pedido("Status").toString(), QStringLiteral("Pedido de Venda"));
}

void TestPedido::desbloqueio_data()
{
    // Column guardada is the supervisor password and hash says whether it is stored hashed.
    // digitada is what is typed and aceita is whether the window must unlock.
    QTest::addColumn<QString>("guardada");
    QTest::addColumn<bool>("hash");
    QTest::addColumn<QString>("digitada");
    QTest::addColumn<bool>("aceita");
    QTest::newRow("senha certa") << "segredo" << true << "segredo" << true;
    // "SEGREDO" is accepted against the hashed "segredo", so typed letters are lowercased before
    // the comparison.
    QTest::newRow("letras viram minúsculas") << "segredo" << true << "SEGREDO" << true;
    QTest::newRow("senha errada") << "segredo" << true << "segred" << false;
    // A password stored in clear text is still accepted, while an empty one is refused.
    QTest::newRow("senha antiga em claro") << "1234" << false << "1234" << true;
    QTest::newRow("em branco") << "1234" << false << "" << false;
}

void TestPedido::desbloqueio()
{
    QFETCH(QString, guardada);
    QFETCH(bool, hash);
    QFETCH(QString, digitada);
    QFETCH(bool, aceita);
    JanelaVenda t;
    t.supervisor(guardada, hash);
    t.pedidoGravado(1, {{"MODELO", "FINALIZADO"}, {"Status", "Pedido de Venda"}});
    t.pedidoGravado(2);
    QVERIFY(t.abre());

    t.clica("btnAnterior"); // to the finished order: the window locks
    QCOMPARE(t.numeroAtual(), 1.0);
    QVERIFY(t.w("btnAlterarVenda")->isVisible());
    QVERIFY(!t.w("DBEditCodCliente")->isEnabled());
    QVERIFY(!t.w("Br_finalizar")->isEnabled());
    QVERIFY(!t.w("GroupTipo")->isEnabled());
    QVERIFY(!t.w("DBGrid1")->isEnabled());
    // The discount field becomes read-only while locked rather than disabled.
    QVERIFY(t.edit("DbDesconto")->isReadOnly());

    t.clica("btnAlterarVenda");
    QVERIFY(t.w("PanelSenha")->isVisible());
    t.digita("EditSenha", digitada);
    t.clica("BtnOkSenha");
    // On refusal the message is shown, the panel stays with its field cleared, the window stays
    // locked and MODELO stays FINALIZADO. The return ends this row.
    if (!aceita) {
        QCOMPARE(t.dialogs.lastText(),
                 QStringLiteral("Senha Do Administrador Errada! Digite a Senha do Usuário SUP "
                                "Corretamente para continuar!"));
        QVERIFY(t.w("PanelSenha")->isVisible());
        QVERIFY(t.texto("EditSenha").isEmpty());
        QVERIFY(!t.w("DBEditCodCliente")->isEnabled());
        QCOMPARE(t.pedido("MODELO").toString(), QStringLiteral("FINALIZADO"));
        return;
    }
    QVERIFY(!t.w("PanelSenha")->isVisible());
    QVERIFY(!t.w("btnAlterarVenda")->isVisible());
    QVERIFY(t.w("DBEditCodCliente")->isEnabled());
    QVERIFY(t.w("DBEditCodCliente")->hasFocus());
    QVERIFY(!t.edit("DbDesconto")->isReadOnly());
    // Unlocking sets the progress combo to EM ABERTO, which Ctrl+G stores over FINALIZADO.
    QCOMPARE(t.w<QComboBox>("ComboAndamento")->currentText(), QStringLiteral("EM ABERTO"));
    t.tecla(Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(t.pedido("MODELO").toString(), QStringLiteral("EM ABERTO"));
}

void TestPedido::lembreteDePedidoFinalizado()
{
    JanelaVenda t;
    t.pedidoGravado(1, {{"MODELO", "FINALIZADO"}, {"Status", "Pedido de Venda"}});
    QVERIFY(t.abre());
    const QString lembrete =
        QStringLiteral("Pedido de Venda já Finalizado para alterá-la clique no botão Alterar venda "
                       "abaixo!");
    // F4 opens the address panel even for a finished order, but entering its fields shows the
    // reminder.
    t.tecla(Qt::Key_F4);
    QVERIFY(t.w("PanelEndereco")->isVisible());
    t.w("DBEditEndereco")->setFocus(Qt::TabFocusReason);
    QCOMPARE(t.dialogs.lastText(), lembrete);
    t.dialogs.clear();
    // Focus gained by mouse raises the same reminder as focus gained by Tab, exactly once per
    // entry.
    t.w("DBEditUf")->setFocus(Qt::MouseFocusReason);
    QCOMPARE(t.caixas(), QStringList{lembrete});
}

void TestPedido::localizarPorNumero()
{
    JanelaVenda t;
    for (int n : {1, 2, 3})
        t.pedidoGravado(n);
    QVERIFY(t.abre());
    // The answer is queued before F8, so the input dialog gets "2" and the window moves to order
    // 2.
    t.dialogs.answer(QStringLiteral("2"));
    t.tecla(Qt::Key_F8);
    QCOMPARE(t.dialogs.boxes().last().caption, QStringLiteral("Localizar "));
    QCOMPARE(t.numeroAtual(), 2.0);
    t.dialogs.answer(QStringLiteral("7"));
    // A click on the number label opens the same search. 7 is not stored, so the message appears
    // and the window stays on order 2.
    QTest::mouseClick(t.w("LabelNumero"), Qt::LeftButton);
    QCOMPARE(t.dialogs.lastText(), QStringLiteral("Não localizado !!!"));
    QCOMPARE(t.numeroAtual(), 2.0);
}

void TestPedido::painelLocalizar()
{
    JanelaVenda t;
    t.pedidoGravado(1, {{"MODELO", "EM ABERTO"}});
    t.pedidoGravado(2, {{"MODELO", "EM ATENDIMENTO"}});
    t.pedidoGravado(3, {{"MODELO", "ENTREGUE"}});
    QVERIFY(t.abre());
    Table &controle = t.janela->tabelaControle();

    t.clica("btnLocalizar");
    t.clica("RbLocAndamento");
    // The progress search is page 2 of the panel's stacked pages.
    QCOMPARE(t.w<QStackedWidget>("PaginasLocalizar")->currentIndex(), 2);
    auto *combo = t.w<QComboBox>("ComboLocAndamento");
    QTest::keyClick(combo, Qt::Key_Down); // "EM ABERTO*" leaves "EM ATENDIMENTO" out
    QCOMPARE(controle.recordCount(), 1);
    QCOMPARE(controle.value("MODELO").toString(), QStringLiteral("EM ABERTO"));

    // Choosing a mode removes the filter.
    t.clica("RbLocNumero");
    QVERIFY(!controle.filtered());
    QCOMPARE(controle.recordCount(), 3);
    // Typing a number in the number mode moves the window straight to that order.
    t.digita("EditLocNumero", QStringLiteral("3"));
    QCOMPARE(t.numeroAtual(), 3.0);

    t.clica("RbLocAndamento");
    // The combo keeps its earlier choice across the mode switch, so one more Down reaches
    // PENDENTE. No order has that status, so the view shows no records.
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), QStringLiteral("PENDENTE"));
    QCOMPARE(controle.recordCount(), 0);
    // Answering no to keeping the filter removes it when the panel closes, and all three orders
    // show again.
    t.dialogs.answerNo();
    t.clica("BtnSairLocalizar");
    QCOMPARE(t.dialogs.boxes().last().caption, QStringLiteral("Filtro de Registro"));
    QCOMPARE(t.dialogs.lastText(), QStringLiteral("Deseja manter o filtro no formulário?"));
    QVERIFY(!t.w("PanelLocalizar")->isVisible());
    QVERIFY(!controle.filtered());
    QCOMPARE(controle.recordCount(), 3);
    QVERIFY(t.semSurpresas());
}

void TestPedido::gradeDeBuscaAplicaBloqueio()
{
    JanelaVenda t;
    t.pedidoGravado(1, {{"MODELO", "FINALIZADO"}, {"Status", "Pedido de Venda"}});
    t.pedidoGravado(2);
    QVERIFY(t.abre());
    t.clica("btnLocalizar");
    t.clica("RbLocNumero");
    auto *grade = t.w<QTableView>("GridLocNumero");
    // clicaLinha clicks the centre of column 1 in the given row of the search grid.
    auto clicaLinha = [&](int row) {
        const QRect r = grade->visualRect(grade->model()->index(row, 1));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, r.center());
    };
    // Choosing a finished order from the search grid locks the window, as the navigation buttons
    // do. Choosing order 2 unlocks it again.
    clicaLinha(0);
    QCOMPARE(t.numeroAtual(), 1.0);
    QVERIFY(t.w("btnAlterarVenda")->isVisible());
    QVERIFY(!t.w("Br_finalizar")->isEnabled());
    clicaLinha(1);
    QCOMPARE(t.numeroAtual(), 2.0);
    QVERIFY(!t.w("btnAlterarVenda")->isVisible());
    QVERIFY(t.w("Br_finalizar")->isEnabled());
}

void TestPedido::clientePorCodigo()
{
    JanelaVenda t;
    t.store.insert("tbCliente", {{"Codigo", 7},
                                 {"Nome", "MARIA DAS DORES"},
                                 {"CIC", "123.456.789-00"},
                                 {"RG", "12.345"},
                                 {"Endereco", "RUA A, 10"},
                                 {"Cidade", "RECIFE"},
                                 {"UF", "PE"},
                                 {"CARRO", "BOA VISTA"},
                                 {"ANO", "X"},
                                 {"Celular", "(81)9999-0000"},
                                 {"Fone", "(81)3333-0000"},
                                 {"CEP", "50000-000"}});
    QVERIFY(t.abre());
    t.novoPedido();
    // Typing the code with Enter copies the customer's details into the header, and Ctrl+G stores
    // them.
    t.digita("DBEditCodCliente", QStringLiteral("7"), true);
    QCOMPARE(t.texto("DBEditNome"), QStringLiteral("MARIA DAS DORES"));
    QCOMPARE(t.texto("DBEditUf"), QStringLiteral("PE"));
    t.tecla(Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(t.pedido("Codigo").toInt(), 7);
    QCOMPARE(t.pedido("Cic").toString(), QStringLiteral("123.456.789-00"));
    QCOMPARE(t.pedido("Rg").toString(), QStringLiteral("12.345"));
    QCOMPARE(t.pedido("CARRO").toString(), QStringLiteral("BOA VISTA"));
    QCOMPARE(t.pedido("FONE").toString(), QStringLiteral("(81)3333-0000"));
    QCOMPARE(t.pedido("CEP").toString(), QStringLiteral("50000-000"));

    // The no is queued for the question about registering, so no registry opens for the unknown
    // code 99.
    t.dialogs.answerNo();
    t.digita("DBEditCodCliente", QStringLiteral("99"), true);
    QCOMPARE(t.dialogs.boxes().last().caption, QStringLiteral("Erro"));
    QCOMPARE(t.dialogs.lastText(),
             QStringLiteral("Este código de cliente não foi cadastrado, cadastrar agora?"));
    QVERIFY(t.semSurpresas());
}

void TestPedido::clientePelaPesquisa()
{
    JanelaVenda t;
    t.store.insert("tbCliente", {{"Codigo", 1}, {"Nome", "ANTÔNIO PRADO"}, {"Cidade", "OLINDA"}});
    t.store.insert(
        "tbCliente",
        {{"Codigo", 2}, {"Nome", "MARIA LUZ"}, {"Cidade", "RECIFE"}, {"Fone", "(81)3333-1111"}});
    QVERIFY(t.abre());
    t.novoPedido();
    bool escolheu = false;
    // The handler runs on the modal search dialog. It types "MAR", which leaves MARIA LUZ current,
    // and clicks her row to choose her.
    t.quandoAbrir([&](QDialog *pesquisa) {
        QCOMPARE(pesquisa->windowTitle(), QStringLiteral("Pesquisar Cliente"));
        auto *busca = pesquisa->findChild<QLineEdit *>("Edit1");
        QTest::keyClicks(busca, QStringLiteral("MAR"));
        auto *grade = pesquisa->findChild<QTableView *>("DBGrid1");
        const QRect r = grade->visualRect(grade->currentIndex().siblingAtColumn(1));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, r.center());
        escolheu = true;
    });
    t.tecla(Qt::Key_F3);
    QVERIFY(escolheu);
    QCOMPARE(t.texto("DBEditNome"), QStringLiteral("MARIA LUZ"));
    // The window must be active again after the search closes, with the focus in the code field.
    QVERIFY(t.reativa());
    QVERIFY(t.w("EditCodigoBarra")->hasFocus());
    t.tecla(Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(t.pedido("Codigo").toInt(), 2);
    QCOMPARE(t.pedido("FONE").toString(), QStringLiteral("(81)3333-1111"));

    // "..." on a row that is no document opens nothing.
    JanelaVenda vazio;
    QVERIFY(vazio.abre());
    // The second fixture has no stored order. The "..." button shows the notice, and no modal
    // dialog is left open.
    vazio.clica("BtnBuscaCliente");
    QCOMPARE(
        vazio.dialogs.lastText(),
        QStringLiteral("Atenção! Clique no botão Nova Venda para iniciar uma Pedido de Venda"));
    QVERIFY(!QApplication::activeModalWidget());
}

void TestPedido::janelasDeClienteDadas()
{
    // The window opens the customer registry's windows it was given, and only those.
    JanelaVenda t;
    QVERIFY(t.abre());
    // Each list records the parent widget passed on each opening of the lookup or the registry.
    QList<QWidget *> pesquisas, cadastros;
    CustomerWindows janelas;
    // The fake lookup hands JOANA back through the receiver at once, as a search window would on a
    // choice.
    janelas.lookup = [&](AppContext &, CustomerReceiver &receptor, QWidget *parent) {
        pesquisas << parent;
        CustomerData joana;
        joana.codigo = 9;
        joana.nome = QStringLiteral("JOANA");
        joana.uf = QStringLiteral("PB");
        receptor.receiveCustomer(joana);
    };
    janelas.registry = [&](AppContext &, QWidget *parent) { cadastros << parent; };
    t.janela->setCustomerWindows(janelas);

    // With no order, nothing opens.
    t.tecla(Qt::Key_F3);
    QVERIFY(pesquisas.isEmpty());
    QCOMPARE(t.dialogs.lastText(),
             QStringLiteral("Atenção! Clique no botão Nova venda para iniciar uma Venda ou "
                            "Orçamento"));

    t.novoPedido();
    t.tecla(Qt::Key_F3);
    // The lookup is opened once, with the sales window itself as its parent.
    QCOMPARE(pesquisas, QList<QWidget *>{t.janela.get()});
    QCOMPARE(t.texto("DBEditNome"), QStringLiteral("JOANA"));
    QCOMPARE(t.texto("DBEditUf"), QStringLiteral("PB"));
    QVERIFY(t.w("EditCodigoBarra")->hasFocus());
    t.clica("BtnBuscaCliente");
    QCOMPARE(pesquisas.size(), 2);
    // A click on the customer-code label is a third way to open the lookup.
    QTest::mouseClick(t.w("LabelCodCliente"), Qt::LeftButton);
    QCOMPARE(pesquisas.size(), 3);

    // An unknown code offers the registry.
    t.dialogs.answerYes();
    // The yes is queued for "register now?", so the unknown code 77 opens the registry once.
    t.digita("DBEditCodCliente", QStringLiteral("77"), true);
    QCOMPARE(cadastros, QList<QWidget *>{t.janela.get()});
    t.tecla(Qt::Key_G, Qt::ControlModifier);
    // The fake registry stores nothing, so the name chosen earlier is still the one saved.
    QCOMPARE(t.pedido("Nome").toString(), QStringLiteral("JOANA"));

    // Without them the keys and buttons open nothing.
    t.janela->setCustomerWindows({});
    t.dialogs.clear();
    t.tecla(Qt::Key_F3);
    t.clica("BtnBuscaCliente");
    QCOMPARE(pesquisas.size(), 3);
    QVERIFY(t.caixas().isEmpty());
    QVERIFY(t.semSurpresas());
}

void TestPedido::enderecoDeEntrega()
{
    JanelaVenda t;
    t.pedidoGravado(4, {{"Status", "Pedido de Venda"}});
    QVERIFY(t.abre());
    t.tecla(Qt::Key_F4);
    QVERIFY(t.w("PanelEndereco")->isVisible());
    // Text typed in lowercase is stored in uppercase, in the address field as well as in the notes
    // that go to Negociação.
    t.digita("DBEditEndereco", QStringLiteral("rua nova, 5"));
    QCOMPARE(t.texto("DBEditEndereco"), QStringLiteral("RUA NOVA, 5"));
    t.digita("DBEditObs", QStringLiteral("entregar a tarde"));
    // "1430" typed into the time field becomes 14:30.
    t.digita("DBEditHora", QStringLiteral("1430"));
    t.clica("BtnSairSalvar");
    QVERIFY(!t.w("PanelEndereco")->isVisible());
    // After Sair e Salvar the save button is disabled, so nothing is left pending.
    QVERIFY(!t.w("btngravar")->isEnabled());
    QCOMPARE(t.pedido("Endereco").toString(), QStringLiteral("RUA NOVA, 5"));
    QCOMPARE(t.pedido("Negociação").toString(), QStringLiteral("ENTREGAR A TARDE"));
    QCOMPARE(t.pedido("Horadaentrega").toTime(), QTime(14, 30));
}

void TestPedido::documentoVazio()
{
    JanelaVenda t;
    t.produto(7891000100103, "CABO USB", 4);
    // The window is built directly instead of through abre, on a store with no order, so it opens
    // on an empty document.
    t.janela = std::make_unique<TFormControle>(t.ctx);
    t.janela->show();
    QVERIFY(QTest::qWaitForWindowActive(t.janela.get()));
    const QString atencao =
        QStringLiteral("Atenção! Clique no botão Nova venda para iniciar uma Venda ou Orçamento");
    QCOMPARE(t.caixas(), QStringList{atencao});
    QVERIFY(t.w("EditCodigoBarra")->hasFocus());

    // Nothing starts an order by the back door: no item, no header.
    t.dialogs.clear();
    // A scan, Ctrl+P, F11 and a click on RbVenda are each refused while there is no order.
    t.escaneia(QStringLiteral("7891000100103"));
    t.tecla(Qt::Key_P, Qt::ControlModifier);
    t.tecla(Qt::Key_F11);
    t.clica("RbVenda");
    QVERIFY(!t.w<QRadioButton>("RbVenda")->isChecked());
    QVERIFY(t.caixas().contains(atencao));
    QCOMPARE(t.sql("SELECT COUNT(*) FROM tbControle").toInt(), 0);
    QCOMPARE(t.sql("SELECT COUNT(*) FROM tbItem").toInt(), 0);
    // The empty document also leaves nothing in tbreceber.
    QCOMPARE(t.sql("SELECT COUNT(*) FROM tbreceber").toInt(), 0);
}

void TestPedido::excluirMantemItens()
{
    JanelaVenda t;
    const double codigo = 7891000100103;
    t.produto(codigo, "CABO USB", 4);
    QVERIFY(t.abre());
    t.novoPedido();
    t.escaneia(QStringLiteral("7891000100103"));
    t.escaneia(QStringLiteral("7891000100103"));
    t.tecla(Qt::Key_G, Qt::ControlModifier);
    const QVariant chave = t.janela->tabelaControle().value("Chave");
    // Two units of the product count as sold once the order is stored.
    QCOMPARE(StockBalance::sold(t.store.db(), codigo), 2.0);

    // The yes is queued for the confirmation box, which comes first, before the success message.
    t.dialogs.answerYes();
    t.clica("btndeletar");
    QCOMPARE(t.dialogs.boxes().at(0).caption, QStringLiteral("Exclusão"));
    QCOMPARE(t.dialogs.boxes().at(0).text,
             QStringLiteral(" Deseja realmente apagar este registro? "));
    QCOMPARE(t.dialogs.lastText(), QStringLiteral("Registro Excluída com sucesso!"));
    QCOMPARE(t.sql("SELECT COUNT(*) FROM tbControle").toInt(), 0);
    // The header is deleted, but its two item rows stay with the same Link.
    QCOMPARE(
        t.sql("SELECT COUNT(*) FROM tbItem WHERE Link = :l AND Codigo IS NOT NULL", {{"l", chave}})
            .toInt(),
        2);
    // After the header is deleted the product counts zero units sold, even though the item rows
    // remain.
    QCOMPARE(StockBalance::sold(t.store.db(), codigo), 0.0);
    QCOMPARE(StockBalance::balance(t.store.db(), codigo, StockBalance::EntryForm::Product), 10.0);
}

void TestPedido::ajudaESaida()
{
    JanelaVenda t;
    t.pedidoGravado(1, {{"Status", "Orçamento"}});
    QVERIFY(t.abre());
    QStringList legenda;
    QString titulo;
    // The handler reads the help dialog's title and every label, then closes it with its own
    // button.
    t.quandoAbrir([&](QDialog *ajuda) {
        titulo = ajuda->windowTitle();
        for (QLabel *l : ajuda->findChildren<QLabel *>())
            legenda << l->text();
        QTest::mouseClick(ajuda->findChild<QPushButton *>("BtnFecharAjuda"), Qt::LeftButton);
    });
    t.clica("btnAjuda");
    QCOMPARE(titulo, QStringLiteral("Ajuda OS"));
    for (const char *s : {"Teclas de Atalho Comandos", "- Localizar Clientes", "Consulta Preço",
                          "Nova Venda / Orçamento", "Imp. Impressora ñ Fiscal"})
        QVERIFY2(legenda.contains(QString::fromUtf8(s)), s);
    QVERIFY(legenda.join(' ').contains(QStringLiteral("Ctrl+Alt+C")));

    // Answering no to the exit question keeps the window open, and a later yes closes it.
    t.dialogs.answerNo();
    t.clica("btnsair");
    QCOMPARE(t.dialogs.boxes().last().caption, QStringLiteral("SAIR"));
    QCOMPARE(t.dialogs.lastText(), QStringLiteral("Deseja mesmo sair da tela de Venda?"));
    QVERIFY(t.janela->isVisible());
    t.dialogs.answerYes();
    t.clica("btnsair");
    QVERIFY(!t.janela->isVisible());
    QVERIFY(t.semSurpresas());
}

void TestPedido::sairComAlteracaoPendente_data()
{
    // Column resposta answers the yes/no/cancel box about the pending change, and fecha says
    // whether the window must close. tipo is the Status expected in the store, where an empty
    // string stands for a null column, since toString gives "".
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<bool>("fecha");
    QTest::addColumn<QString>("tipo");
    QTest::newRow("sim grava") << "sim" << true << "Orçamento";
    QTest::newRow("não descarta") << "nao" << true << "";
    QTest::newRow("cancelar fica") << "cancelar" << false << "";
}

void TestPedido::sairComAlteracaoPendente()
{
    // Ctrl+O, then Sair: the kind chosen is not dropped without a word.
    QFETCH(QString, resposta);
    QFETCH(bool, fecha);
    QFETCH(QString, tipo);
    JanelaVenda t;
    t.pedidoGravado(1);
    QVERIFY(t.abre());
    // Ctrl+O on the stored order changes its kind and leaves the header in edit mode.
    t.tecla(Qt::Key_O, Qt::ControlModifier);
    QVERIFY(t.janela->tabelaControle().isEditing());
    t.dialogs.answerYes();   // "Deseja mesmo sair da tela de Venda?"
    // This second queued answer goes to the yes/no/cancel box that follows the exit question.
    t.dialogs.answerNamed(resposta);
    t.clica("btnsair");
    QCOMPARE(t.dialogs.boxes().last().function, QStringLiteral("yesNoCancel"));
    QCOMPARE(t.janela->isVisible(), !fecha);
    QCOMPARE(t.sql("SELECT Status FROM tbControle").toString(), tipo);
    QVERIFY(t.semSurpresas());
}

void TestPedido::ordemDeTabulacao()
{
    // Tab and Shift+Tab go through the header, then the item entry, whatever panel holds them.
    JanelaVenda t;
    t.pedidoGravado(4, {{"Status", "Pedido de Venda"}});
    QVERIFY(t.abre());
    const QStringList ordem{
        "DBEditCodCliente", "BtnBuscaCliente", "ComboVendedor", "ComboAndamento", "DBEditData",
        "RbVenda",          "EditCodigoBarra", "Edit_Qtd",      "DbDesconto",     "DBGrid1"};
    // The focus starts on the first field, and each Tab records the widget that receives it.
    t.w(ordem.first().toLatin1())->setFocus(Qt::TabFocusReason);
    QStringList vistos{QApplication::focusWidget()->objectName()};
    for (int i = 1; i < ordem.size(); ++i) {
        t.tecla(Qt::Key_Tab);
        vistos << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(vistos, ordem);
    // And back from the grid: Tab and Shift+Tab leave it.
    QStringList volta{QApplication::focusWidget()->objectName()};
    for (int i = 1; i < ordem.size(); ++i) {
        // Shift+Tab walks back from the grid. Each name is prepended, so the list can be compared
        // in forward order.
        t.tecla(Qt::Key_Backtab, Qt::ShiftModifier);
        volta.prepend(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(volta, ordem);
    QVERIFY(t.semSurpresas());
}

// QTEST_MAIN creates the QApplication and runs the private slots of TestPedido.
QTEST_MAIN(TestPedido)
#include "test_pedido.moc"
