/*
 * Tests how TForm2 prints the two receipt layouts and the promissory note. TextosImpressos turns
 * the on-screen fields (ReciboTextos, NotaTextos) into one text per named slot. The preencher
 * methods load those texts into the layouts QuickRep1, QuickRep2 and QuickRep4, and
 * layout(m_agora) turns a layout into a Document of DocItems measured in millimetres.
 * imprimirRecibo and imprimirNota show a layout as a preview, which PreviewRecorder captures, and
 * ReportPainter::savePdf writes a Document that pdftotext reads back. initTestCase lays the three
 * filled layouts out once for the geometry rows. Most other tests build their own TempStore and
 * form.
 */
#include "FinanceFixture.h"

#include "Extens.h"
#include "ReportPainter.h"
#include "ReportPreviewer.h"
#include "TForm2.h"
#include "Table.h"
#include "TempStore.h"
#include "TextosImpressos.h"
#include "Typed.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The printed receipts and promissory note: how the texts on screen make up each slot,
// where every element lies on the A4 page, wrapping and cutting, the company logo, a
// second print, and the words as a PDF carries them.
class TestImpressos : public QObject
{
    Q_OBJECT

    const QDateTime m_agora{QDate(2026, 12, 16), QTime(9, 30, 15)};

    // Spells out an amount typed as the operator would type it, by reading it through Typed::money
    // and passing the result to Extens::Extenso. The value is dereferenced, so the text must be a
    // valid amount. "1555,20" gives "Um Mil, e Quinhentos e Cinqüenta e Cinco Reais, e Vinte
    // Centavos.", as composition shows.
    static QString extenso(const QString &typed)
    {
        return Extens::Extenso(*Typed::money(typed).value);
    }

    // Screen texts shared by both receipt layouts, with every field filled so that each slot has
    // some text.
    static ReciboTextos recibo()
    {
        ReciboTextos t;
        t.codigo = QStringLiteral("000012");
        t.reci = QStringLiteral("MARIA DAS DORES");
        t.cpfpagador = QStringLiteral("123.456.789-09");
        t.valor2 = QStringLiteral("1.555,20");
        t.end = QStringLiteral("RUA DAS FLORES, 10");
        t.importancia = extenso(QStringLiteral("1555,20"));
        t.referente = QStringLiteral("CONSERTO DE BICICLETA");
        t.cidade = QStringLiteral("CAMPINAS");
        t.uf = QStringLiteral("SP");
        t.diaMes = QStringLiteral("16 de dezembro de 2026");
        t.emitente = QStringLiteral("LOJA QUILON LTDA");
        t.cpf = QStringLiteral("12.345.678/0001-95");
        t.rgemitente = QStringLiteral("123.456.789.110");
        t.end2 = QStringLiteral("AV. BRASIL, 500");
        t.obsRecibo = QStringLiteral("PAGO EM DINHEIRO");
        return t;
    }

    // Note texts. The due date comes from dia, mes and ano, while aos is separate free text.
    static NotaTextos nota()
    {
        NotaTextos t;
        t.codigo = QStringLiteral("00007");
        t.valor = QStringLiteral("21.000,50");
        t.importancia = extenso(QStringLiteral("21000,50"));
        t.dia = QStringLiteral("05");
        t.mes = QStringLiteral("Março");
        t.ano = QStringLiteral("2027");
        t.aos = QStringLiteral("CINCO DE MARÇO DE DOIS MIL E VINTE E SETE");
        t.pagarei = QStringLiteral("JOSÉ SILVA");
        t.cpf = QStringLiteral("987.654.321-00");
        t.cidade = QStringLiteral("SANTOS");
        t.uf = QStringLiteral("SP");
        t.dataeMes = QStringLiteral("16 de dezembro de 2026");
        t.emitente = QStringLiteral("ANA PEREIRA");
        t.cpfEmitente = QStringLiteral("111.222.333-44");
        t.endEmitente = QStringLiteral("RUA DO PORTO, 7");
        t.obs = QStringLiteral("SEM PROTESTO");
        return t;
    }

    // Encodes the image as PNG bytes in memory, the form in which the tests store a logo in the
    // logo table.
    static QByteArray png(const QImage &image)
    {
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        image.save(&buf, "PNG");
        return bytes;
    }

    static Report &layoutOf(TForm2 &form, int which)
    {
        // 1 selects the personalised receipt and 2 the standard one. Any other number selects the
        // note, and the tests pass 4 for it.
        return which == 1 ? form.QuickRep1() : which == 2 ? form.QuickRep2() : form.QuickRep4();
    }

    // The form with every layout filled from the fixtures.
    static void fill(TForm2 &form)
    {
        // Both receipts get the same ReciboTextos, so a slot name can be checked against either
        // composition.
        form.preencherReciboPersonalizado(recibo());
        form.preencherReciboPadrao(recibo());
        form.preencherNota(nota());
    }

    static QString pdfText(const QString &pdf, const QRectF &mm = QRectF())
    {
        // The test run stops with qFatal, not a test failure, when pdftotext cannot be found.
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (tool.isEmpty())
            qFatal("pdftotext (poppler-utils) é necessário para este teste");
        QStringList args{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
        if (!mm.isNull()) {
            // At 72 dpi a pixel is a point.
            const double pt = 72.0 / 25.4;
            // The origin is truncated down, while the width and height get one pixel added before
            // truncation, so the crop is never smaller than the box.
            args << QStringLiteral("-r") << QStringLiteral("72") << QStringLiteral("-x")
                 << QString::number(int(mm.x() * pt)) << QStringLiteral("-y")
                 << QString::number(int(mm.y() * pt)) << QStringLiteral("-W")
                 << QString::number(int(mm.width() * pt + 1)) << QStringLiteral("-H")
                 << QString::number(int(mm.height() * pt + 1));
        }
        // "-" makes pdftotext write to standard output, which is read below.
        args << pdf << QStringLiteral("-");
        QProcess p;
        p.start(tool, args);
        p.waitForFinished(60000);
        // simplified() folds line breaks and runs of spaces into single spaces, so the output can
        // be compared with DocItem lines joined by spaces.
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    }

    // The three layouts filled from the fixtures, laid out once.
    QMap<int, Document> m_filled;

private Q_SLOTS:
    // The store and form only exist within this function. The Documents are copied into m_filled
    // by value and stay usable after both are gone.
    void initTestCase()
    {
        TempStore store;
        TForm2 form(store.db());
        fill(form);
        for (int which : {1, 2, 4})
            m_filled.insert(which, layoutOf(form, which).layout(m_agora));
    }
    void composition();
    void everySlotIsComposed();
    void geometry_data();
    void geometry();
    void onePageEach();
    void wrappingAndCutting();
    void automaticWidthGrows();
    void secondPrintShowsOnlyItsTexts();
    void companyLogo();
    void noLogo();
    void backgroundPictures();
    void printButtonsPreviewTheChosenLayout();
    void logoTableErrorStopsThePrint();
    void pdfCarriesTheWords_data();
    void pdfCarriesTheWords();
};

void TestImpressos::composition()
{
    const SlotTexts p = TextosImpressos::reciboPersonalizado(recibo());
    // Both number slots of the personalised receipt are "Nº " followed by the code.
    QCOMPARE(p.value("Lnrecibo"), QStringLiteral("Nº 000012"));
    QCOMPARE(p.value("QRLabel36"), QStringLiteral("Nº 000012"));
    // The paragraph joins payer, document, spelled amount framed by *** and the "referente" text
    // into one sentence.
    QCOMPARE(p.value("QRLabel4"),
             QStringLiteral("Recebi(emos) de: MARIA DAS DORES - CPF/CNPJ n° 123.456.789-09, "
                            "A importância supra de: ***Um Mil, e Quinhentos e Cinqüenta e "
                            "Cinco Reais, e Vinte Centavos.*** - Referente a: CONSERTO DE "
                            "BICICLETA."));
    QCOMPARE(p.value("lvalor"), QStringLiteral("***1.555,20***"));
    // Place and date are "CITY - UF, date".
    QCOMPARE(p.value("Ldata"), QStringLiteral("CAMPINAS - SP, 16 de dezembro de 2026"));
    QCOMPARE(p.value("Emitente_via2"), QStringLiteral("LOJA QUILON LTDA"));
    QCOMPARE(p.value("rg_via2"), QStringLiteral("123.456.789.110"));
    QCOMPARE(p.value("ECpf_via2"), QStringLiteral("12.345.678/0001-95"));

    const SlotTexts s = TextosImpressos::reciboPadrao(recibo());
    QCOMPARE(s.value("QRLabel9"), QStringLiteral("Nº 000012"));
    QCOMPARE(s.value("RCodido"), QStringLiteral("000012"));
    QCOMPARE(s.value("Recebemos"), QStringLiteral("MARIA DAS DORES"));
    QCOMPARE(s.value("Recebemos_Endereco"), QStringLiteral("RUA DAS FLORES, 10"));
    QCOMPARE(s.value("Referente"), QStringLiteral("CONSERTO DE BICICLETA"));
    QCOMPARE(s.value("Emitente_Baixo"), QStringLiteral("LOJA QUILON LTDA"));
    QCOMPARE(s.value("Endereco_emitenteBaixo"), QStringLiteral("AV. BRASIL, 500"));
    QCOMPARE(s.value("CpfEmitente"), QStringLiteral("12.345.678/0001-95"));
    QCOMPARE(s.value("obs"), QStringLiteral("PAGO EM DINHEIRO"));
    // The standard receipt keeps a trailing space after the closing ***.
    QCOMPARE(s.value("QRimportancia"),
             QStringLiteral("A importância supra de: ***Um Mil, e Quinhentos e Cinqüenta e Cinco "
                            "Reais, e Vinte Centavos.*** "));
    QCOMPARE(s.value("QRLabel10"), QStringLiteral("***1.555,20***"));
    QCOMPARE(s.value("QRLabel13"), QStringLiteral("CAMPINAS - SP, 16 de dezembro de 2026"));

    const SlotTexts n = TextosImpressos::notaPromissoria(nota());
    QCOMPARE(n.value("numero_nota"), QStringLiteral("Nº 00007"));
    // The note frames the words with five asterisks and spaces, and two spaces come before "Em
    // moeda".
    QCOMPARE(n.value("QRLabel42"),
             QStringLiteral("Ou a sua Ordem a quantia de ***** Vinte e Um Mil Reais, e Cinqüenta "
                            "Centavos. *****  Em moeda corrente deste País "));
    QCOMPARE(n.value("QRLabel40"), QStringLiteral("***21.000,50***"));
    QCOMPARE(n.value("Aos"), QStringLiteral("CINCO DE MARÇO DE DOIS MIL E VINTE E SETE"));
    QCOMPARE(n.value("EmitenteNota"), QStringLiteral("ANA PEREIRA"));
    QCOMPARE(n.value("Cpf_emitente"), QStringLiteral("111.222.333-44"));
    QCOMPARE(n.value("End_emitente"), QStringLiteral("RUA DO PORTO, 7"));
    QCOMPARE(n.value("Obs_Nota"), QStringLiteral("SEM PROTESTO"));
    QCOMPARE(n.value("QRLabel39"), QStringLiteral("JOSÉ SILVA"));
    QCOMPARE(n.value("QRLabel7"), QStringLiteral("987.654.321-00"));
    QCOMPARE(n.value("QRLabel51"), QStringLiteral("SANTOS - SP, 16 de dezembro de 2026"));
    // Built from dia, mes and ano; aos is not used for it.
    QCOMPARE(n.value("QRLabel50"), QStringLiteral("Vencimento, 05 de Março de 2027"));
    // Only the place, without the date, for "Pagável em".
    QCOMPARE(n.value("QRLabel54"), QStringLiteral("SANTOS - SP"));

    // Empty screens still give the fixed pieces, and nothing of the fixtures.
    const SlotTexts vazio = TextosImpressos::reciboPersonalizado(ReciboTextos());
    QCOMPARE(vazio.value("QRLabel4"),
             QStringLiteral("Recebi(emos) de:  - CPF/CNPJ n° , A importância supra de: ****** - "
                            "Referente a: ."));
    QCOMPARE(vazio.value("Ldata"), QStringLiteral(" - , "));
}

void TestImpressos::everySlotIsComposed()
{
    TempStore store;
    TForm2 form(store.db());
    auto names = [](const SlotTexts &s) {
        QStringList k = s.keys();
        k.sort();
        return k;
    };
    auto sorted = [](QStringList l) {
        l.sort();
        return l;
    };
    // Sorting both sides makes the check independent of order. The layout's slots and the composed
    // keys must match exactly, so no slot is left without a text and no text is left without a
    // slot.
    QCOMPARE(sorted(form.slotNames(form.QuickRep1())),
             names(TextosImpressos::reciboPersonalizado(recibo())));
    QCOMPARE(sorted(form.slotNames(form.QuickRep2())),
             names(TextosImpressos::reciboPadrao(recibo())));
    QCOMPARE(sorted(form.slotNames(form.QuickRep4())),
             names(TextosImpressos::notaPromissoria(nota())));
    // Unsorted sizes: 8, 12 and 13 slots, the same counts as the keys checked in composition.
    QCOMPARE(form.slotNames(form.QuickRep1()).size(), 8);
    QCOMPARE(form.slotNames(form.QuickRep2()).size(), 12);
    QCOMPARE(form.slotNames(form.QuickRep4()).size(), 13);
}

void TestImpressos::geometry_data()
{
    QTest::addColumn<int>("layout"); // 1 personalised, 2 standard, 4 note
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("x"); // the note: from the corner of its block
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("w"); // 0: grows with the text
    QTest::addColumn<double>("pt");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<QString>("text"); // fixed texts; empty for a slot

    // Each row is named "<layout> <item>", for example "1 Lnrecibo". Style flags default to false,
    // and an empty text marks a slot whose text comes from composition.
    auto row = [](int l, const char *n, double x, double y, double w, double pt, bool b = false,
                  bool u = false, bool c = false, const QString &text = QString()) {
        QTest::addRow("%d %s", l, n)
            << l << QString::fromLatin1(n) << x << y << w << pt << b << u << c << text;
    };
    // Short constants so each row reads as bold, underline, centred in a fixed order.
    const bool B = true, U = true, C = true, N = false;
    // The system-date item prints m_agora in full, with seconds.
    row(1, "QRSysData1", 10.6, 4.2, 0, 10, N, N, N, QStringLiteral("16/12/2026 09:30:15"));
    row(1, "Lnrecibo", 12.1, 12.1, 34.1, 9, B);
    row(1, "QRLabel8", 92.5, 16.3, 0, 18, N, U, N, QStringLiteral("RECIBO"));
    row(1, "QRLabel3", 129.1, 36.0, 0, 12, N, N, N, QStringLiteral("Valor R$"));
    row(1, "lvalor", 146.1, 35.5, 40.5, 12, N, U);
    row(1, "QRLabel4", 25.4, 57.1, 161.1, 12);
    row(1, "QRMemo4", 25.4, 76.2, 161.1, 12, N, N, N,
        QStringLiteral("E, para maior clareza firmo o presente recibo para que produza o seu "
                       "efeito, dando plena, rasa e irrevogável quitação, pelo valor recebido."));
    row(1, "Ldata", 118.5, 101.6, 70.1, 10);
    row(1, "Emitente_via2", 118.5, 116.4, 70.1, 12);
    row(1, "QRLabel2", 118.5, 122.8, 0, 12, N, N, N, QStringLiteral("RG/IE Nº "));
    row(1, "rg_via2", 148.2, 122.8, 40.5, 12);
    row(1, "QRLabel5", 118.5, 131.2, 0, 12, N, N, N, QStringLiteral("CPF/CNPJ Nº "));
    row(1, "ECpf_via2", 148.2, 131.2, 40.5, 12);
    row(1, "QRLabel36", 14.8, 143.9, 34.1, 9, B);

    row(2, "QRSysData2", 10.6, 4.2, 0, 9, N, N, N, QStringLiteral("16/12/2026 09:30:15"));
    row(2, "QRLabel9", 12.1, 12.1, 34.1, 9, B);
    row(2, "QRLabel32", 23.3, 40.2, 0, 14, B, N, N, QStringLiteral("Nº"));
    row(2, "RCodido", 31.8, 40.2, 38.4, 14, B);
    row(2, "QRLabel31", 137.6, 40.2, 0, 12, N, N, N, QStringLiteral("R$"));
    row(2, "QRLabel10", 148.2, 40.2, 34.1, 12, N, U);
    row(2, "QRLabel14", 19.1, 57.1, 0, 10, N, N, N, QStringLiteral("Recebi(emos) de:"));
    row(2, "Recebemos", 48.7, 57.1, 135.7, 10);
    row(2, "Endereco", 19.1, 63.0, 0, 10, N, N, N, QStringLiteral("Endereço:"));
    row(2, "Recebemos_Endereco", 38.1, 63.0, 146.3, 10);
    row(2, "QRimportancia", 19.1, 68.5, 165.4, 10);
    row(2, "QRLabel6", 19.1, 78.1, 0, 10, N, N, N, QStringLiteral("Referente:"));
    row(2, "Referente", 38.1, 78.1, 146.3, 10);
    row(2, "QRLabel13", 19.1, 93.1, 165.4, 11);
    row(2, "Emitente", 21.2, 108.0, 0, 11, N, N, N, QStringLiteral("Emitente:"));
    row(2, "Emitente_Baixo", 40.2, 108.0, 108.2, 10);
    row(2, "QRLabel11", 21.2, 114.3, 0, 11, N, N, N, QStringLiteral("Endereço:"));
    row(2, "Endereco_emitenteBaixo", 40.2, 114.3, 108.2, 10);
    row(2, "CpfEmitente", 88.9, 121.4, 40.5, 10, N, N, C);
    row(2, "QRLabel12", 99.5, 125.4, 0, 8, N, N, N, QStringLiteral("CPF/CNPJ Nº "));
    row(2, "QRLabel59", 14.8, 133.3, 0, 8, N, N, N, QStringLiteral("Observações:"));
    row(2, "obs", 36.0, 133.3, 148.4, 10);
    row(2, "QRSysData3", 10.6, 281.5, 0, 9, N, N, N, QStringLiteral("16/12/2026 09:30:15"));

    // A slot with width 0, which therefore grows with its text like the fixed labels.
    row(4, "QRLabel50", 12.7, 8.5, 0, 10);
    row(4, "numero_nota", 82.6, 14.3, 34.1, 14, N, N, C);
    row(4, "QRLabel40", 146.1, 14.3, 34.1, 14, B, N, C);
    row(4, "QRLabel38", 14.8, 16.9, 0, 12, B, N, N, QStringLiteral("NOTA PROMISSÓRIA"));
    row(4, "QRLabel43", 14.8, 25.7, 0, 11, N, N, N, QStringLiteral("Ao (s)"));
    row(4, "Aos", 27.5, 25.4, 152.7, 10);
    row(4, "QRLabel44", 14.8, 31.2, 0, 11, B, N, N,
        QStringLiteral("pagarei por esta única via de nota promissória"));
    row(4, "QRLabel45", 14.8, 37.3, 0, 12, B, N, N, QStringLiteral("à"));
    row(4, "QRLabel39", 19.1, 36.8, 106.1, 10);   // the width of its rule
    row(4, "QRLabel1", 127.0, 37.3, 0, 10, B, N, N, QStringLiteral("CNPJ/CPF:"));
    row(4, "QRLabel7", 148.2, 36.8, 32.0, 10);
    row(4, "QRLabel42", 16.9, 46.6, 163.2, 10);
    row(4, "QRLabel41", 14.8, 59.3, 0, 11, N, N, N, QStringLiteral("Pagável em"));
    row(4, "QRLabel54", 40.2, 59.3, 0, 10);
    row(4, "QRLabel46", 14.8, 65.6, 0, 11, N, N, N, QStringLiteral("EMITENTE:"));
    row(4, "EmitenteNota", 40.2, 65.6, 0, 10);
    row(4, "QRLabel51", 118.5, 66.7, 63.8, 9, N, N, C);
    row(4, "QRLabel47", 14.8, 72.0, 0, 11, N, N, N, QStringLiteral("CPF / CNPJ"));
    row(4, "Cpf_emitente", 40.2, 72.0, 0, 10);
    row(4, "QRLabel48", 14.8, 78.3, 0, 11, N, N, N, QStringLiteral("Endereço"));
    row(4, "End_emitente", 40.2, 78.3, 76.5, 10);
    row(4, "QRLabel49", 146.1, 84.7, 0, 8, N, N, N, QStringLiteral("assinatura"));
    row(4, "QRLabel58", 10.6, 93.1, 0, 8, N, N, N, QStringLiteral("Observações:"));
    row(4, "Obs_Nota", 31.8, 93.1, 150.5, 10);
}

void TestImpressos::geometry()
{
    QFETCH(int, layout);
    QFETCH(QString, name);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, w);
    QFETCH(double, pt);
    QFETCH(bool, bold);
    QFETCH(bool, underline);
    QFETCH(bool, centred);
    QFETCH(QString, text);

    const Document &doc = m_filled.value(layout);
    // Exactly one item of that name is on the document.
    QCOMPARE(doc.find(name).size(), 1);
    const DocItem &it = *doc.find(name).first();
    QCOMPARE(it.kind, DocItem::Text);

    // The note's positions are taken from the corner of its block: 10 mm from the left edge
    // and 23.5 mm from the top edge of the paper.
    const QPointF origin = layout == 4 ? QPointF(10, 23.5) : QPointF(0, 0);
    QVERIFY2(qAbs(it.rect.left() - (origin.x() + x)) <= 0.5,
             qPrintable(QString::number(it.rect.left())));
    QVERIFY2(qAbs(it.rect.top() - (origin.y() + y)) <= 0.5,
             qPrintable(QString::number(it.rect.top())));
    if (w > 0)
        QVERIFY2(qAbs(it.rect.width() - w) <= 0.5, qPrintable(QString::number(it.rect.width())));
    QCOMPARE(it.font.family, QStringLiteral("Arial"));
    QCOMPARE(it.font.size, pt);
    QCOMPARE(it.font.bold, bold);
    QCOMPARE(it.font.underline, underline);
    // Centring is read from the AlignHCenter bit alone.
    QCOMPARE(bool(it.align & Qt::AlignHCenter), centred);

    if (text.isEmpty()) {
        // A slot: the text composed for it, shown whole for the fixtures.
        const SlotTexts composto = layout == 1   ? TextosImpressos::reciboPersonalizado(recibo())
                                   : layout == 2 ? TextosImpressos::reciboPadrao(recibo())
                                                 : TextosImpressos::notaPromissoria(nota());
        QVERIFY(composto.contains(name));
        text = composto.value(name);
        // Every slot has non-blank text for the fixtures, so a slot left empty by composition
        // would fail here.
        QVERIFY(!text.trimmed().isEmpty());
    }
    // The item holds the whole composed text, and its shown lines put together give the same
    // words, so nothing is cut for the fixtures.
    QCOMPARE(it.text, text);
    QCOMPARE(it.lines.join(QLatin1Char(' ')).simplified(), text.simplified());
}

void TestImpressos::onePageEach()
{
    TempStore store;
    TForm2 form(store.db());
    fill(form);
    for (int which : {1, 2, 4}) {
        const Document doc = layoutOf(form, which).layout(m_agora);
        // One A4 page with 10 mm margins on every side, for each layout.
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.paperSize(), QSizeF(210, 297));
        QCOMPARE(doc.page.margins, QMarginsF(10, 10, 10, 10));
    }
    QCOMPARE(form.QuickRep2().title(), QStringLiteral("Recibo"));
    QCOMPARE(form.QuickRep4().title(), QStringLiteral("notaPromissoria"));

    // The note's frame and rules.
    const Document nota = form.QuickRep4().layout(m_agora);
    const DocItem *frame = nota.pages[0].first(QStringLiteral("moldura"));
    QVERIFY(frame);
    QCOMPARE(frame->kind, DocItem::Box);
    // The frame starts at the same corner (10; 23,5) that geometry uses as the note's origin.
    QCOMPARE(frame->rect, QRectF(10, 23.5, 190, 99.5));
    const DocItem *assinatura = nota.pages[0].first(QStringLiteral("QRShape5"));
    QVERIFY(assinatura);
    // A rectangle with zero height is a horizontal rule, here the signature line.
    QCOMPARE(assinatura->rect, QRectF(128.5, 106.1, 63.8, 0));
    const DocItem *linhaData = nota.pages[0].first(QStringLiteral("linhaData"));
    QVERIFY(linhaData);
    QCOMPARE(linhaData->rect, QRectF(128.5, 93.3, 63.8, 0));
    const Document pers = form.QuickRep1().layout(m_agora);
    const DocItem *regua = pers.pages[0].first(QStringLiteral("QRShape2"));
    QVERIFY(regua);
    QCOMPARE(regua->rect, QRectF(14.8, 139.7, 180.2, 0));
}

void TestImpressos::wrappingAndCutting()
{
    TempStore store;
    TForm2 form(store.db());
    ReciboTextos t = recibo();
    // Texts far longer than their slots, to make wrapping and cutting happen.
    t.reci = QStringLiteral("MARIA DAS DORES DE ALMEIDA PRADO FONSECA E SILVA SANTOS");
    // repeated adds a trailing space after the last copy, which trimmed removes.
    t.referente = QStringLiteral("CONSERTO COMPLETO DE BICICLETA ").repeated(12).trimmed();
    t.importancia = extenso(QStringLiteral("777.777,77"));
    t.cidade = QStringLiteral("SÃO JOSÉ DOS CAMPOS DO JORDÃO ").repeated(4).trimmed();
    form.preencherReciboPersonalizado(t);
    form.preencherReciboPadrao(t);

    // A slot with a fixed height shows only the lines that fit. The shown words must be fewer than
    // the full text and must be its beginning.
    auto check = [](const DocItem &it, double heightMm) {
        // Only as many lines as the height holds are shown: the start of the text.
        QVERIFY2(!it.lines.isEmpty(), qPrintable(it.name));
        QVERIFY2(qAbs(it.rect.height() - heightMm) <= 0.01, qPrintable(it.name));
        const QString shown = it.lines.join(QLatin1Char(' ')).simplified();
        QVERIFY2(shown.size() < it.text.simplified().size(), qPrintable(it.name));
        QVERIFY2(it.text.simplified().startsWith(shown), qPrintable(shown));
    };

    const Document pers = form.QuickRep1().layout(m_agora);
    const DocItem &par = *pers.pages[0].first(QStringLiteral("QRLabel4"));
    check(par, 19.3);
    // At 12 pt, a 19,3 mm box holds three or four lines.
    QVERIFY2(par.lines.size() >= 3 && par.lines.size() <= 4, qPrintable(par.lines.join('|')));
    const DocItem &data = *pers.pages[0].first(QStringLiteral("Ldata"));
    check(data, 13.0);
    QCOMPARE(data.lines.size(), 3);

    const Document pad = form.QuickRep2().layout(m_agora);
    const DocItem &imp = *pad.pages[0].first(QStringLiteral("QRimportancia"));
    // 8,7 mm holds two lines of the spelled amount.
    QCOMPARE(imp.rect.height(), 8.7);
    QCOMPARE(imp.lines.size(), 2);
    QVERIFY(imp.text.startsWith(imp.lines.join(QLatin1Char(' '))));
    // A slot without a height shows one line.
    const DocItem &ref = *pad.pages[0].first(QStringLiteral("Referente"));
    QCOMPARE(ref.lines.size(), 1);
    QVERIFY(ref.text.startsWith(ref.lines.first()));
    QVERIFY(ref.lines.first().size() < ref.text.size());
    // Fixed texts print whole.
    const DocItem &memo = *pers.pages[0].first(QStringLiteral("QRMemo4"));
    QCOMPARE(memo.lines.join(QLatin1Char(' ')), memo.text);
    QVERIFY(memo.lines.size() >= 2);
    // The fixed paragraph ends above Ldata, which starts at 101,6 mm.
    QVERIFY(memo.rect.bottom() < 101.6); // above the place and date
}

void TestImpressos::automaticWidthGrows()
{
    TempStore store;
    TForm2 form(store.db());
    // Two notes that differ only in the issuer's name.
    NotaTextos curto = nota(), longo = nota();
    longo.emitente = QStringLiteral("ANA MARIA PEREIRA DA COSTA E SOUZA");
    form.preencherNota(curto);
    const double antes = form.QuickRep4()
                             .layout(m_agora)
                             .pages[0]
                             .first(QStringLiteral("EmitenteNota"))
                             ->rect.width();
    form.preencherNota(longo);
    const Document doc = form.QuickRep4().layout(m_agora);
    const DocItem &it = *doc.pages[0].first(QStringLiteral("EmitenteNota"));
    // A width-0 slot widens by more than 20 mm for the longer name and still shows it whole on one
    // line.
    QVERIFY(it.rect.width() > antes + 20);
    QCOMPARE(it.lines, QStringList{longo.emitente});
}

void TestImpressos::secondPrintShowsOnlyItsTexts()
{
    TempStore store;
    TForm2 form(store.db());
    fill(form);
    // Most fields are left empty, so old texts would show if filling only replaced the fields that
    // have text.
    ReciboTextos segundo;
    segundo.codigo = QStringLiteral("000013");
    segundo.reci = QStringLiteral("PEDRO");
    segundo.valor2 = QStringLiteral("2,05");
    segundo.importancia = extenso(QStringLiteral("2,05"));
    NotaTextos segunda;
    segunda.codigo = QStringLiteral("00008");
    form.preencherReciboPersonalizado(segundo);
    form.preencherReciboPadrao(segundo);
    form.preencherNota(segunda);

    // Words that appear only in the first fixtures. None may remain in any item of any layout
    // after the second fill.
    const QStringList primeiros = {
        QStringLiteral("MARIA"),    QStringLiteral("000012"), QStringLiteral("1.555,20"),
        QStringLiteral("CAMPINAS"), QStringLiteral("LOJA"),   QStringLiteral("DINHEIRO"),
        QStringLiteral("00007"),    QStringLiteral("ANA"),    QStringLiteral("SANTOS"),
        QStringLiteral("Março"),    QStringLiteral("JOSÉ"),   QStringLiteral("PROTESTO"),
        QStringLiteral("Vinte")};
    for (int which : {1, 2, 4}) {
        const Document doc = layoutOf(form, which).layout(m_agora);
        for (const DocItem &it : doc.pages[0].items)
            for (const QString &p : primeiros)
                QVERIFY2(!it.text.contains(p),
                         qPrintable(it.name + QStringLiteral(": ") + it.text));
    }
    const Document pad = form.QuickRep2().layout(m_agora);
    QCOMPARE(pad.texts(QStringLiteral("RCodido")), QStringList{QStringLiteral("000013")});
    QCOMPARE(pad.texts(QStringLiteral("Recebemos")), QStringList{QStringLiteral("PEDRO")});
    // An empty field gives an empty slot text, not the previous value.
    QCOMPARE(pad.texts(QStringLiteral("Emitente_Baixo")), QStringList{QString()});
    QCOMPARE(pad.texts(QStringLiteral("QRimportancia")),
             QStringList{QStringLiteral("A importância supra de: ***Dois Reais, e Cinco "
                                        "Centavos.*** ")});
    const Document np = form.QuickRep4().layout(m_agora);
    QCOMPARE(np.texts(QStringLiteral("numero_nota")), QStringList{QStringLiteral("Nº 00008")});
    QCOMPARE(np.texts(QStringLiteral("QRLabel39")), QStringList{QString()});
    // A payee's whole name prints on its line.
    NotaTextos longa;
    longa.pagarei = QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA");
    form.preencherNota(longa);
    QCOMPARE(form.QuickRep4().layout(m_agora).texts(QStringLiteral("QRLabel39")),
             QStringList{longa.pagarei});

    // The print buttons: two prints in a row, the second with other texts.
    ScriptedDialogs dialogs;
    FixedClock clock(m_agora);
    Session session;
    // A context built by hand on the same store, with a fixed clock so that previews are dated
    // m_agora.
    AppContext ctx{store.db(), dialogs, clock, session, QString(), nullptr};
    PreviewRecorder recorder(ctx);
    imprimirRecibo(ctx, ModeloRecibo::Padrao, recibo());
    imprimirRecibo(ctx, ModeloRecibo::Padrao, segundo);
    QCOMPARE(recorder.count(), 2);
    // Each preview keeps its own document, so the first still shows the first payer after the
    // second print.
    QCOMPARE(recorder.previews()[0].document.texts(QStringLiteral("Recebemos")),
             QStringList{QStringLiteral("MARIA DAS DORES")});
    QCOMPARE(recorder.last().texts(QStringLiteral("Recebemos")),
             QStringList{QStringLiteral("PEDRO")});
    QCOMPARE(recorder.last().texts(QStringLiteral("Referente")), QStringList{QString()});
    QVERIFY(dialogs.boxes().isEmpty());
}

void TestImpressos::companyLogo()
{
    TempStore store;
    // A solid 60×40 colour, so any pixel can stand for the whole logo.
    QImage logo(60, 40, QImage::Format_RGB32);
    logo.fill(QColor(200, 0, 40));
    // The logo is stored as PNG bytes in the Logo column.
    store.insert(QStringLiteral("logo"), {{"Logo", png(logo)}});

    TForm2 form(store.db());
    // abrirLogo reads the table. The later blocks show that a deleted row only takes effect after
    // abrirLogo runs again.
    form.abrirLogo();
    QVERIFY(form.Tlogo().isOpen());
    fill(form);

    const Document pad = form.QuickRep2().layout(m_agora);
    const DocItem *small = pad.pages[0].first(QStringLiteral("QRDBImage3"));
    QVERIFY(small);
    QCOMPARE(small->kind, DocItem::Picture);
    // The standard receipt draws the logo into a fixed 29,9 × 21,4 mm box, stretched, with the
    // image kept at its own pixel size.
    QCOMPARE(small->rect, QRectF(150.3, 105.8, 29.9, 21.4));
    QVERIFY(!small->keepAspect); // stretched
    QCOMPARE(small->image.size(), logo.size());
    QCOMPARE(small->image.pixelColor(10, 10), QColor(200, 0, 40));

    // The personalised receipt prints the logo under its paragraph, faded so that the text
    // stays legible.
    const Document pers = form.QuickRep1().layout(m_agora);
    const DocItem *big = pers.pages[0].first(QStringLiteral("QRDBImage1"));
    QVERIFY(big);
    QCOMPARE(big->rect, QRectF(69.8, 40.2, 63.8, 57.4));
    QVERIFY(!big->keepAspect);
    QCOMPARE(big->image.size(), logo.size());
    const QColor faded = big->image.pixelColor(10, 10);
    // Each channel keeps a quarter of its distance from white, using integer division: red 255 −
    // 55/4 = 242, green 255 − 255/4 = 192, blue 255 − 215/4 = 202.
    QCOMPARE(faded, QColor(255 - 55 / 4, 255 - 255 / 4, 255 - 215 / 4));
    int picture = -1, paragraph = -1;
    for (int i = 0; i < pers.pages[0].items.size(); ++i) {
        if (pers.pages[0].items[i].name == QStringLiteral("QRDBImage1"))
            picture = i;
        if (pers.pages[0].items[i].name == QStringLiteral("QRLabel4"))
            paragraph = i;
    }
    // The picture must come before the paragraph in the item list, so it is drawn first and the
    // text lies over it.
    QVERIFY(picture >= 0 && picture < paragraph);

    // A transparent logo fades towards the paper, not towards black.
    QImage clear(4, 4, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    // A fully transparent pixel comes out white, not black.
    QCOMPARE(TForm2::marcaDagua(clear).pixelColor(1, 1), QColor(Qt::white));

    // The logo removed: the next print has none.
    store.db().exec(QStringLiteral("delete from logo"));
    TForm2 again(store.db());
    again.abrirLogo();
    fill(again);
    QVERIFY(again.QuickRep2().layout(m_agora).pages[0].first("QRDBImage3")->image.isNull());
    QVERIFY(again.QuickRep1().layout(m_agora).pages[0].first("QRDBImage1")->image.isNull());
    // And the same form opened again reads the table again.
    form.abrirLogo();
    QVERIFY(form.QuickRep2().layout(m_agora).pages[0].first("QRDBImage3")->image.isNull());
}

void TestImpressos::noLogo()
{
    TempStore store;
    // A row without a picture (the main window keeps its background path in the same row).
    store.insert(QStringLiteral("logo"), {{"LogoCaminho", QStringLiteral("C:\\fundo.jpg")}});
    TForm2 form(store.db());
    form.abrirLogo();
    fill(form);
    QVERIFY(form.QuickRep2().layout(m_agora).pages[0].first("QRDBImage3")->image.isNull());
    QVERIFY(form.QuickRep1().layout(m_agora).pages[0].first("QRDBImage1")->image.isNull());

    // Bytes that are no picture print nothing either.
    store.db().exec(QStringLiteral("update logo set \"Logo\" = :b"),
                    {{QStringLiteral("b"), QByteArray("not a picture")}});
    form.abrirLogo();
    QVERIFY(form.QuickRep2().layout(m_agora).pages[0].first("QRDBImage3")->image.isNull());
}

void TestImpressos::backgroundPictures()
{
    TempStore store;
    TForm2 form(store.db());
    fill(form);
    struct Case {
        int layout;
        const char *name;
        QRectF rect;
    };
    // The standard receipt's and the note's background pictures, with their boxes in page
    // millimetres.
    for (const Case &c : {Case{2, "QRImage1", QRectF(12.7, 29.6, 178.1, 101.9)},
                          Case{4, "QRImage3", QRectF(12.1, 25.6, 186.5, 91.3)}}) {
        const Document doc = layoutOf(form, c.layout).layout(m_agora);
        const DocItem *pic = doc.pages[0].first(QLatin1String(c.name));
        QVERIFY(pic);
        QCOMPARE(pic->kind, DocItem::Picture);
        QVERIFY(qAbs(pic->rect.left() - c.rect.left()) < 1e-6);
        QVERIFY(qAbs(pic->rect.top() - c.rect.top()) < 1e-6);
        QCOMPARE(pic->rect.size(), c.rect.size());
        QVERIFY(!pic->keepAspect);
        // At least 300 dots per inch across its box, and drawn before the texts over it.
        QVERIFY(!pic->image.isNull());
        // 300 dpi across the box: 178,1 mm / 25,4 × 300 ≈ 2103,5 px for the receipt. One pixel of
        // slack allows for rounding.
        QVERIFY(pic->image.width() >= c.rect.width() / 25.4 * 300 - 1);
        QVERIFY(pic->image.height() >= c.rect.height() / 25.4 * 300 - 1);
        const auto &items = doc.pages[0].items;
        int at = -1;
        for (int i = 0; i < items.size(); ++i)
            if (items[i].name == QLatin1String(c.name))
                at = i;
        // No text item drawn before the picture may overlap its box, or the picture would cover
        // it.
        for (int i = 0; i < at; ++i)
            QVERIFY2(items[i].kind != DocItem::Text || !c.rect.intersects(items[i].rect),
                     qPrintable(items[i].name));
    }
}

void TestImpressos::printButtonsPreviewTheChosenLayout()
{
    // The fixture's clock is set to m_agora.
    FinanceFixture f(m_agora);
    PreviewRecorder recorder(f.ctx);

    imprimirRecibo(f.ctx, ModeloRecibo::Personalizado, recibo());
    QCOMPARE(recorder.count(), 1);
    QCOMPARE(recorder.last().texts(QStringLiteral("Lnrecibo")),
             QStringList{QStringLiteral("Nº 000012")});
    // Only the chosen layout is previewed, so the standard receipt's number slot is absent.
    QVERIFY(recorder.last().find(QStringLiteral("QRLabel9")).isEmpty());

    imprimirRecibo(f.ctx, ModeloRecibo::Padrao, recibo());
    QCOMPARE(recorder.last().title, QStringLiteral("Recibo"));
    QCOMPARE(recorder.last().texts(QStringLiteral("QRLabel9")),
             QStringList{QStringLiteral("Nº 000012")});
    QVERIFY(recorder.last().find(QStringLiteral("Lnrecibo")).isEmpty());

    imprimirNota(f.ctx, nota());
    QCOMPARE(recorder.count(), 3);
    QCOMPARE(recorder.last().title, QStringLiteral("notaPromissoria"));
    QCOMPARE(recorder.last().texts(QStringLiteral("QRLabel40")),
             QStringList{QStringLiteral("***21.000,50***")});
    // QRSysData1 belongs to the personalised receipt, so the note preview has no item of that
    // name.
    QCOMPARE(recorder.last().texts(QStringLiteral("QRSysData1")), QStringList());
    QVERIFY(f.dialogs.boxes().isEmpty());
    // Printing stores nothing.
    QCOMPARE(f.store.scalar(QStringLiteral("select count(*) from cadastro")).toInt(), 0);
    QCOMPARE(f.store.scalar(QStringLiteral("select count(*) from Db_Nota")).toInt(), 0);
}

void TestImpressos::logoTableErrorStopsThePrint()
{
    FinanceFixture f(m_agora);
    PreviewRecorder recorder(f.ctx);
    // With the logo table gone, reading the logo fails.
    f.store.db().exec(QStringLiteral("drop table logo"));

    imprimirNota(f.ctx, nota());
    // No preview is shown. Instead there is exactly one "error" message, and it has text.
    QCOMPARE(recorder.count(), 0);
    QCOMPARE(f.dialogs.boxes().size(), 1);
    QCOMPARE(f.dialogs.boxes().first().function, QStringLiteral("error"));
    QVERIFY(!f.dialogs.boxes().first().text.isEmpty());
}

void TestImpressos::pdfCarriesTheWords_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("words");
    // The receipt's spelled amount, shared by both receipt rows. The words contain a non-ASCII
    // letter.
    const QString recibo =
        QStringLiteral("Um Mil, e Quinhentos e Cinqüenta e Cinco Reais, e Vinte Centavos.");
    QTest::newRow("personalised") << 1 << "QRLabel4" << recibo;
    QTest::newRow("standard") << 2 << "QRimportancia" << recibo;
    QTest::newRow("note") << 4 << "QRLabel42"
                          << QStringLiteral("Vinte e Um Mil Reais, e Cinqüenta Centavos.");
}

void TestImpressos::pdfCarriesTheWords()
{
    QFETCH(int, layout);
    QFETCH(QString, slot);
    QFETCH(QString, words);
    TempStore store;
    TForm2 form(store.db());
    fill(form);
    const Document doc = layoutOf(form, layout).layout(m_agora);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("impresso.pdf"));
    QString error;
    // On failure, the error text from savePdf is shown as the failure message.
    QVERIFY2(ReportPainter::savePdf(doc, pdf, &error), qPrintable(error));

    // The words inside the slot's own box on the page, and on the page as a whole.
    const DocItem &it = *doc.find(slot).first();
    // The box is widened by 0,3 mm on the left, top and right, and its bottom is pulled up 0,3 mm
    // so the line below is not read.
    const QString inBox = pdfText(pdf, it.rect.adjusted(-0.3, -0.3, 0.3, -0.3));
    // The PDF text inside the box matches exactly the lines the item shows.
    QCOMPARE(inBox, it.lines.join(QLatin1Char(' ')).simplified());
    QVERIFY2(inBox.contains(words), qPrintable(inBox));
    const QString page = pdfText(pdf);
    // Extracting the whole page still finds "Cinqüenta", so the diaeresis survives in the PDF's
    // text.
    QVERIFY2(page.contains(QStringLiteral("Cinqüenta")), qPrintable(page));
}

QTEST_MAIN(TestImpressos)
#include "test_impressos.moc"
