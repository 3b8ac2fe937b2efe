/*
 * Builds, for each printed layout, the map from slot names to texts that TForm2::preencher
 * applies. Each function's keys are the slot names of one layout, so a slot with no key prints
 * blank. Amounts are framed in asterisks, and place and date are joined as "city - UF, date".
 */
#include "TextosImpressos.h"

namespace TextosImpressos
{
namespace
{

QString localEData(const QString &cidade, const QString &uf, const QString &data)
{
    // For example, "Campinas", "SP" and "16 de dezembro de 2026" give "Campinas - SP, 16 de
    // dezembro de 2026". Empty parts still keep their separators: " - , ".
    return cidade + QStringLiteral(" - ") + uf + QStringLiteral(", ") + data;
}

QString entreAsteriscos(const QString &valor)
{
    // For example, "1.555,20" gives "***1.555,20***".
    return QStringLiteral("***") + valor + QStringLiteral("***");
}

} // namespace

SlotTexts reciboPersonalizado(const ReciboTextos &t)
{
    // Used twice: on the receipt and on its copy below the rule.
    const QString numero = QStringLiteral("Nº ") + t.codigo;
    // The paragraph joins payer, CPF/CNPJ, the amount in words and the purpose into one slot. The
    // payer's and issuer's addresses and the footer note are not printed on this layout.
    return {
        {QStringLiteral("Lnrecibo"), numero},
        {QStringLiteral("QRLabel36"), numero},
        {QStringLiteral("QRLabel4"),
         QStringLiteral("Recebi(emos) de: ") + t.reci + QStringLiteral(" - CPF/CNPJ n° ") +
             t.cpfpagador + QStringLiteral(", A importância supra de: ") + QStringLiteral("***") +
             t.importancia + QStringLiteral("*** - ") + QStringLiteral("Referente a: ") +
             t.referente + QStringLiteral(".")},
        {QStringLiteral("lvalor"), entreAsteriscos(t.valor2)},
        {QStringLiteral("Ldata"), localEData(t.cidade, t.uf, t.diaMes)},
        {QStringLiteral("Emitente_via2"), t.emitente},
        {QStringLiteral("rg_via2"), t.rgemitente},
        {QStringLiteral("ECpf_via2"), t.cpf},
    };
}

SlotTexts reciboPadrao(const ReciboTextos &t)
{
    return {
        {QStringLiteral("QRLabel9"), QStringLiteral("Nº ") + t.codigo},
        {QStringLiteral("RCodido"), t.codigo},
        {QStringLiteral("Recebemos"), t.reci},
        {QStringLiteral("Recebemos_Endereco"), t.end},
        {QStringLiteral("Referente"), t.referente},
        {QStringLiteral("Emitente_Baixo"), t.emitente},
        {QStringLiteral("Endereco_emitenteBaixo"), t.end2},
        {QStringLiteral("CpfEmitente"), t.cpf},
        {QStringLiteral("obs"), t.obsRecibo},
        {QStringLiteral("QRimportancia"),
         QStringLiteral("A importância supra de: ***") + t.importancia + QStringLiteral("*** ")},
        {QStringLiteral("QRLabel10"), entreAsteriscos(t.valor2)},
        {QStringLiteral("QRLabel13"), localEData(t.cidade, t.uf, t.diaMes)},
    };
}

SlotTexts notaPromissoria(const NotaTextos &t)
{
    // There are thirteen keys, one for each slot laid out in montarQuickRep4.
    return {
        {QStringLiteral("numero_nota"), QStringLiteral("Nº ") + t.codigo},
        {QStringLiteral("QRLabel42"), QStringLiteral("Ou a sua Ordem a quantia de ***** ") +
                                          t.importancia + QStringLiteral(" ***** ") +
                                          QStringLiteral(" Em moeda corrente deste País ")},
        {QStringLiteral("QRLabel40"), entreAsteriscos(t.valor)},
        {QStringLiteral("Aos"), t.aos},
        {QStringLiteral("EmitenteNota"), t.emitente},
        {QStringLiteral("Cpf_emitente"), t.cpfEmitente},
        {QStringLiteral("End_emitente"), t.endEmitente},
        {QStringLiteral("Obs_Nota"), t.obs},
        {QStringLiteral("QRLabel39"), t.pagarei},
        {QStringLiteral("QRLabel7"), t.cpf},
        {QStringLiteral("QRLabel51"), localEData(t.cidade, t.uf, t.dataeMes)},
        {QStringLiteral("QRLabel50"), QStringLiteral("Vencimento, ") + t.dia +
                                          QStringLiteral(" de ") + t.mes + QStringLiteral(" de ") +
                                          t.ano},
        {QStringLiteral("QRLabel54"), t.cidade + QStringLiteral(" - ") + t.uf},
    };
}

} // namespace TextosImpressos
