/*
 * Reads and writes the pick-list text files and moves their names in and out of combo boxes. ler()
 * decodes a file and drops empty lines; gravar() replaces a file in one step; carregar() refills a
 * box without losing the text the operator typed.
 */
#include "ListaNomes.h"

#include "StoreError.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QStringDecoder>

namespace ListaNomes
{

QStringList ler(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw StoreError(QStringLiteral("Não foi possível abrir o arquivo %1: %2")
                             .arg(QFileInfo(arquivo).fileName(), f.errorString()));
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8.decode(bytes);
    // A single invalid UTF-8 sequence makes the whole file be read again as Latin-1.
    if (utf8.hasError())
        texto = QString::fromLatin1(bytes);
    QStringList nomes;
    for (QString linha : texto.split(QLatin1Char('\n'))) {
        // Lines ending in CRLF lose the carriage return, and empty lines are dropped.
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        if (!linha.isEmpty())
            nomes << linha;
    }
    return nomes;
}

void gravar(const QString &arquivo, const QStringList &nomes)
{
    QSaveFile f(arquivo);
    QByteArray bytes;
    for (const QString &n : nomes)
        bytes += n.toUtf8() + '\n';
    // QSaveFile replaces the target only on commit(), so a failed write leaves the old file in
    // place.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw StoreError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                             .arg(QFileInfo(arquivo).fileName(), f.errorString()));
}

void carregar(QComboBox *combo, const QStringList &nomes)
{
    // An unchanged list is left alone, so the box keeps its selection and cursor.
    if (itens(combo) == nomes)
        return;
    // Refilling a box clears what it shows; the text typed or shown stays.
    const QString texto = combo->currentText();
    const int cursor = combo->lineEdit() ? combo->lineEdit()->cursorPosition() : 0;
    const QSignalBlocker quieto(combo);
    combo->clear();
    combo->addItems(nomes);
    const int i = combo->findText(texto, Qt::MatchExactly);
    // The index becomes -1 when the shown text is not one of the loaded names.
    combo->setCurrentIndex(i);
    if (combo->isEditable()) {
        combo->setEditText(texto);
        combo->lineEdit()->setCursorPosition(cursor);
    }
}

QStringList itens(const QComboBox *combo)
{
    QStringList r;
    for (int i = 0; i < combo->count(); ++i)
        r << combo->itemText(i);
    return r;
}

bool escolhido(const QComboBox *combo)
{
    const int i = combo->currentIndex();
    // A typed text equal to an item still counts if the current index points at that item; an
    // index of -1 never does.
    return i >= 0 && combo->itemText(i) == combo->currentText();
}

} // namespace ListaNomes
