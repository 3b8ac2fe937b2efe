#pragma once

#include <QMap>
#include <QString>

// What the receipt page shows, as the edits show it (saved or not); each member is named
// after the receipt field it shows.
struct ReciboTextos {
    QString codigo;      // "RECIBO Nº" as displayed ("000012")
    QString reci;        // payer
    QString cpfpagador;  // payer's CPF or CNPJ
    QString valor2;      // amount as shown ("1.555,20")
    QString end;         // payer's address
    QString importancia; // amount in words
    QString referente;   // what the payment is for
    QString cidade;
    QString uf;
    QString diaMes; // date of issue as text ("16 de dezembro de 2026")
    QString emitente;
    QString cpf;        // issuer's CPF or CNPJ
    QString rgemitente; // issuer's RG or state registration
    QString end2;       // issuer's address
    QString obsRecibo;  // footer note
};

// What the promissory-note page shows; each member is named after the note field.
struct NotaTextos {
    QString codigo;      // "Nota Promissória Nº" as displayed ("00007")
    QString valor;       // amount as shown
    QString importancia; // amount in words
    QString dia;         // due date, as the three combo boxes show it
    QString mes;
    QString ano;
    QString aos;     // the due date or term in the note's own words
    QString pagarei; // payee
    QString cpf;     // payee's CPF or CNPJ
    QString cidade;
    QString uf;
    QString dataeMes; // date of issue as text
    QString emitente; // issuer (debtor)
    QString cpfEmitente;
    QString endEmitente;
    QString obs; // footer note
};

// The text of every slot of a printed layout, by the slot's name.
using SlotTexts = QMap<QString, QString>;

// How the printed receipts and note put the texts on screen together.
namespace TextosImpressos
{

// Personalised receipt (QuickRep1).
SlotTexts reciboPersonalizado(const ReciboTextos &t);
// Standard receipt (QuickRep2).
SlotTexts reciboPadrao(const ReciboTextos &t);
// Promissory note (QuickRep4).
SlotTexts notaPromissoria(const NotaTextos &t);

} // namespace TextosImpressos
