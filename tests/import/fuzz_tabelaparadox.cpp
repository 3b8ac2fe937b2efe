// libFuzzer target for the Paradox table reader: any bytes as a .DB file (and, after it, as its
// .MB file) must end in rows or an ErroParadox, never in a crash or a hang.
//
// Input: four bytes (little-endian) with the size of the .DB part, the .DB bytes, the .MB bytes.

#include "TabelaParadox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir *dir = new QTemporaryDir;
    if (size < 4)
        return 0;
    const size_t db = std::min<size_t>(size - 4, size_t(data[0]) | size_t(data[1]) << 8 |
                                                     size_t(data[2]) << 16 |
                                                     size_t(data[3]) << 24);
    const QString tabela = dir->filePath(QStringLiteral("t.db"));
    const QString memo = dir->filePath(QStringLiteral("t.mb"));
    {
        QFile f(tabela);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(reinterpret_cast<const char *>(data + 4), qint64(db));
    }
    QFile::remove(memo);
    if (size - 4 > db) {
        QFile f(memo);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(reinterpret_cast<const char *>(data + 4 + db), qint64(size - 4 - db));
    }
    try {
        TabelaParadox t(tabela);
        t.abrir(QStringLiteral("abcd"));
        QVariantList valores;
        for (int i = 0; i < t.registros(); ++i)
            t.ler(i, valores);
    } catch (const ErroParadox &) {
    }
    return 0;
}
