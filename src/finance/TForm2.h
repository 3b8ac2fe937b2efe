#pragma once

#include "Report.h"
#include "TextosImpressos.h"

#include <QImage>
#include <QStringList>

#include <map>
#include <memory>

class Database;
class Table;
struct AppContext;
class QWidget;

// The printed receipts and promissory note: three one-page A4 layouts whose text slots the
// receipts window fills before each print. Never shown on screen; it reads no table but the
// company logo.
class TForm2
{
public:
    explicit TForm2(Database &db);
    ~TForm2();
    TForm2(const TForm2 &) = delete;
    TForm2 &operator=(const TForm2 &) = delete;

    // Opens Tlogo over the logo table and takes its picture for the logo boxes (none when
    // the table has no row or no picture). Throws StoreError when the table cannot be read.
    void abrirLogo();
    Table &Tlogo() { return *m_tlogo; }

    Report &QuickRep1() { return *m_quickRep1; } // personalised receipt
    Report &QuickRep2() { return *m_quickRep2; } // standard receipt
    Report &QuickRep4() { return *m_quickRep4; } // promissory note

    // The names of a layout's text slots.
    QStringList slotNames(const Report &layout) const;

    // Sets every slot of the layout: those missing from `textos` are left blank, so that
    // nothing of an earlier print remains.
    void preencher(Report &layout, const SlotTexts &textos);
    void preencherReciboPersonalizado(const ReciboTextos &t);
    void preencherReciboPadrao(const ReciboTextos &t);
    void preencherNota(const NotaTextos &t);

    // The logo as the personalised receipt prints it: faded, since the paragraph of the
    // receipt is printed over it.
    static QImage marcaDagua(const QImage &logo);

private:
    void montarQuickRep1();
    void montarQuickRep2();
    void montarQuickRep4();

    // A text slot of a layout, empty until filled.
    ReportElement &slot(Report &layout, ReportBand &band, const QString &name);

    std::unique_ptr<Table> m_tlogo;
    std::map<const Report *, QStringList> m_slots;
    std::unique_ptr<Report> m_quickRep1, m_quickRep2, m_quickRep4;
};

enum class ModeloRecibo { Personalizado, Padrao };

// The receipts window's print buttons: a new layout form, its logo opened, the slots filled
// from the texts on screen, and the preview of the chosen layout. A store error is shown in
// the standard error box and nothing is previewed.
void imprimirRecibo(AppContext &ctx, ModeloRecibo modelo, const ReciboTextos &textos,
                    QWidget *parent = nullptr);
void imprimirNota(AppContext &ctx, const NotaTextos &textos, QWidget *parent = nullptr);
