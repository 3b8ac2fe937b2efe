#pragma once

#include <QByteArray>
#include <QByteArrayList>

// The text receipt as the tests expect it, written out by hand: a case gives the lines it
// changes, each already padded (the field's width less the characters of its text), and this
// puts them in the receipt's frame.
namespace CupomEsperado
{

inline QByteArray sp(int n)
{
    return QByteArray(n, ' ');
}

inline const QByteArray crlf = "\r\n";
inline const QByteArray regra = QByteArray(54, '-') + crlf;

struct Totais {
    QByteArray subtotal, desconto, total;
};

// `cabecalho`: the four header lines; `data`: the date line; `itens`: one line per item.
// Lines without their CR LF.
inline QByteArray cupom(const QByteArrayList &cabecalho, const QByteArray &pedido,
                        const QByteArray &cliente, const QByteArray &data,
                        const QByteArrayList &itens, const Totais &t, const QByteArray &vendedor)
{
    const QByteArray on = "\x0f";
    const QByteArray off = "\x12";
    QByteArray b = on;
    for (const QByteArray &l : cabecalho)
        b += l + crlf;
    b += regra;
    b += pedido + crlf;
    b += cliente + crlf;
    b += data + crlf;
    b += crlf;
    b += "QTDE. PRODUTO                    VALOR UN  VALOR TOTAL" + crlf;
    b += regra;
    for (const QByteArray &l : itens)
        b += l + crlf;
    b += on + regra;
    b += "SUB-TOTAL R$...:" + sp(20) + off + t.subtotal + crlf + on;
    b += "DESCONTO R$....:" + sp(20) + off + t.desconto + crlf + on;
    b += "VALOR TOTAL R$.:" + sp(20) + off + t.total + crlf + on;
    b += regra;
    b += vendedor + crlf;
    b += regra;
    b += "AGRADECEMOS A PREFERENCIA !" + sp(23) + crlf;
    b += regra;
    b += "%$%#@&*&%$#@$@#%$%$&%$%&*%$#@!%$#@!@#%$#@#$%#@%&*&%$#@" + crlf;
    b += crlf + crlf + crlf + crlf + crlf;
    return b;
}

// The header of a CONFIG.INI with NOME "LOJA QUILON", ENDERECO "RUA A, 12", BAIRRO "CENTRO",
// CIDADE "ILHEUS", TELEFONE "(73)3231-0000", CNPJ "12.345.678/0001-90", IE "123.456".
inline const QByteArrayList cabecalhoPadrao{"LOJA QUILON" + sp(39), "RUA A, 12 - CENTRO" + sp(32),
                                            "ILHEUS - Fone: (73)3231-0000" + sp(22),
                                            "CNPJ.: 12.345.678/0001-90 - I.E: 123.456" + sp(10)};

} // namespace CupomEsperado
