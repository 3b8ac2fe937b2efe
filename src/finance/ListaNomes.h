#pragma once

#include <QString>
#include <QStringList>

class QComboBox;

// The pick lists of the receivables and payables windows: names kept in a text file, one a
// line, in list order. Files are written in UTF-8; a file that is not UTF-8 is read as Latin-1,
// the way earlier installations wrote it.
namespace ListaNomes
{

// Throws StoreError with the file's own error when it cannot be read.
QStringList ler(const QString &arquivo);
// Replaces the whole file; throws StoreError when it cannot be written.
void gravar(const QString &arquivo, const QStringList &nomes);

// Puts the names into a combo box, keeping the text it shows.
void carregar(QComboBox *combo, const QStringList &nomes);
QStringList itens(const QComboBox *combo);
// The combo box's text is the entry chosen in its list (not merely a typed equal text).
bool escolhido(const QComboBox *combo);

} // namespace ListaNomes
