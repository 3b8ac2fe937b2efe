/*
 * Dialog that turns a typed number into an EAN-13 code, shows it as text and as a barcode symbol,
 * and previews a label sheet for it. BtnGerarClick asks Ean13::generate for the data part, the
 * check digit and the full code, and writes them into the fields only when generation succeeds.
 * Printing reads the 13-digit field, so it prints whatever was generated last. The three result
 * widgets are visible only while both the number and the check digit are filled, and closing the
 * dialog clears those two, which hides them again.
 */
#include "TFGeraCodigoBarra.h"
#include "ui_TFGeraCodigoBarra.h"

#include "AppContext.h"
#include "Ean13.h"
#include "Ean13LabelSheet.h"
#include "Report.h"

TFGeraCodigoBarra::TFGeraCodigoBarra(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), ui(std::make_unique<Ui::TFGeraCodigoBarra>())
{
    ui->setupUi(this);
    connect(ui->BtnGerar, &QPushButton::clicked, this, &TFGeraCodigoBarra::BtnGerarClick);
    connect(ui->BtnLimpar, &QPushButton::clicked, this, &TFGeraCodigoBarra::BtnLimparClick);
    connect(ui->BtnImprimir, &QPushButton::clicked, this, &TFGeraCodigoBarra::BtnImprimirClick);
    connect(ui->Edit1BarraGerar, &QLineEdit::textChanged, this,
            &TFGeraCodigoBarra::Edit1BarraGerarChange);
    connect(ui->EditDigito, &QLineEdit::textChanged, this,
            &TFGeraCodigoBarra::AtualizaVisibilidade);
    // Applies the visibility rule to the fields' starting contents before any textChanged signal
    // has fired.
    AtualizaVisibilidade();
}

TFGeraCodigoBarra::~TFGeraCodigoBarra() = default;

void TFGeraCodigoBarra::BtnGerarClick()
{
    // Only the Generated outcome goes on; both failures return before any field changes.
    const Ean13::Result r = Ean13::generate(ui->Edit1BarraGerar->text());
    switch (r.outcome) {
    case Ean13::Outcome::WrongLength:
        m_ctx.dialogs.message(
            QStringLiteral("Entre com digitos Menor ou Igual a 10 caracteres ou Igual 12"),
            QString(), Dialogs::Kind::Plain, this);
        return;
    case Ean13::Outcome::ConversionError:
        // Nothing is written before the whole code is known.
        m_ctx.dialogs.error(r.error, this);
        return;
    case Ean13::Outcome::Generated:
        break;
    }
    // Writing the number fires Edit1BarraGerarChange, which at that moment still points the symbol
    // at the old 13-digit text. The lines below then replace that text with the new code.
    ui->Edit1BarraGerar->setText(r.dataPart);
    ui->EditDigito->setText(QString::number(r.checkDigit));
    ui->Edit1Barra->setText(r.code);
    ui->Label4->setText(r.code);
    ui->QRAsBarcode1->setCode(r.code);
    AtualizaVisibilidade();
}

void TFGeraCodigoBarra::BtnLimparClick()
{
    // Edit1Barra is left untouched, so the last code can still be printed. Emptying these two
    // fields hides it through the textChanged connections.
    ui->Edit1BarraGerar->clear();
    ui->EditDigito->clear();
}

void TFGeraCodigoBarra::BtnImprimirClick()
{
    const QString code = ui->Edit1Barra->text();
    // Edit1Barra stays empty only until the first successful generation, because clearing never
    // touches it.
    if (code.isEmpty()) {
        m_ctx.dialogs.message(
            QStringLiteral("Não exite codigo de barra a ser impresso gere antes!!"), QString(),
            Dialogs::Kind::Plain, this);
        return;
    }
    Report sheet;
    Ean13LabelSheet::build(sheet, code);
    sheet.preview(m_ctx, this);
}

void TFGeraCodigoBarra::Edit1BarraGerarChange()
{
    // Editing the number recomputes nothing: the symbol follows the 13-digit field.
    ui->QRAsBarcode1->setCode(ui->Edit1Barra->text());
    AtualizaVisibilidade();
}

void TFGeraCodigoBarra::AtualizaVisibilidade()
{
    const bool shown = !ui->Edit1BarraGerar->text().isEmpty() && !ui->EditDigito->text().isEmpty();
    ui->Label3->setVisible(shown);
    ui->Edit1Barra->setVisible(shown);
    ui->Label4->setVisible(shown);
}

void TFGeraCodigoBarra::done(int result)
{
    BtnLimparClick();
    QDialog::done(result);
}
