/*
 * Sends a receipt's bytes to wherever the configured name points. The constructor turns the name
 * into a path (absolute paths as typed, LPT and COM ports mapped to devices) or into a
 * print-service queue, and envia picks the writer by that kind. A path is opened and written in a
 * loop that retries interrupted and full-buffer writes, waiting on poll up to
 * EsperaDoDispositivoMs for a device. A queue gets one raw CUPS job (create, start document,
 * write, finish), which is cancelled when any step fails. Each send clears m_erro first and leaves
 * the reason there on failure.
 */
#include "SaidaNaoFiscal.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cups/cups.h>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace
{

// The system's message for an errno value, as Qt formats it.
QString textoDoSistema(int codigo)
{
    return qt_error_string(codigo);
}

// A connection to the print service the caller names, or to the system's.
http_t *conectaCups(const QString &servidor)
{
    // An empty name falls back to cupsServer(), the configured default; the connection is
    // blocking, with a 30 second timeout.
    const QByteArray host = servidor.isEmpty() ? QByteArray(cupsServer()) : servidor.toUtf8();
    return httpConnect2(host.constData(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000,
                        nullptr);
}

QString ultimoErroCups()
{
    // Prefers libcups' text for the last error; when that is empty, the name of the last IPP
    // status is used instead.
    const QString texto = QString::fromUtf8(cupsLastErrorString());
    return texto.isEmpty() ? QString::fromUtf8(ippErrorString(cupsLastError())) : texto;
}

// False only when the service answers that it has no such queue (nor class).
bool filaExiste(http_t *http, const QByteArray &fila)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", fila.constData());
    ipp_t *pedido = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-name");
    // The response is freed unread: only the status libcups records matters, so any error other
    // than not-found, a failed request included, counts as the queue being there.
    ippDelete(cupsDoRequest(http, pedido, "/"));
    return cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND;
}

} // namespace

// The kind is decided once, here. A leading slash keeps the name as a path; a port name, in any
// case and with or without a colon, becomes a device numbered one below the port's digit; anything
// else is a queue name. For example COM2 gives /dev/ttyS1, and LPT1 gives /dev/usb/lp0 when the
// existence test finds it, else /dev/lp0.
SaidaNaoFiscal::SaidaNaoFiscal(const QString &naoFiscal, const Existe &existe)
    : m_nome(naoFiscal.trimmed())
{
    static const QRegularExpression porta(QStringLiteral("^(LPT[1-3]|COM[1-4]):?$"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Without an injected test, existence is checked on the real file system.
    const auto ha = existe ? existe : [](const QString &c) { return QFileInfo::exists(c); };
    if (m_nome.startsWith(u'/')) {
        m_alvo = m_nome;
    } else if (const auto m = porta.match(m_nome); m.hasMatch()) {
        const QString p = m.captured(1).toUpper();
        // The pattern guarantees the last character is a digit 1 to 4, so n runs from 0 to 3.
        const int n = p.right(1).toInt() - 1;
        if (p.startsWith(QLatin1String("COM"))) {
            m_alvo = QStringLiteral("/dev/ttyS%1").arg(n);
        } else {
            const QString usb = QStringLiteral("/dev/usb/lp%1").arg(n);
            m_alvo = ha(usb) ? usb : QStringLiteral("/dev/lp%1").arg(n);
        }
    } else {
        m_tipo = Tipo::Fila;
        m_alvo = m_nome;
    }
}

bool SaidaNaoFiscal::envia(const QByteArray &bytes, const QString &titulo)
{
    m_erro.clear();
    // An empty target only comes from a blank name, since the constructor trims it and it falls to
    // the queue branch; it is reported as not configured rather than sent.
    if (m_alvo.isEmpty()) {
        m_erro = QStringLiteral("A porta da impressora não fiscal não foi informada "
                                "(Configurações, Impressora Não Fiscal).");
        return false;
    }
    return m_tipo == Tipo::Caminho ? escreveNoCaminho(bytes) : enviaParaFila(bytes, titulo);
}

bool SaidaNaoFiscal::escreveNoCaminho(const QByteArray &bytes)
{
    // Messages show the mapped device beside the configured name, e.g. "LPT1 (/dev/usb/lp0)", so
    // both are visible.
    const QString onde = m_alvo == m_nome ? m_alvo : QStringLiteral("%1 (%2)").arg(m_nome, m_alvo);
    auto falha = [this, &onde](int codigo) {
        m_erro = QStringLiteral("Erro ao imprimir em %1: %2").arg(onde, textoDoSistema(codigo));
        return false;
    };
    const QByteArray caminho = QFile::encodeName(m_alvo);
    struct stat st {
    };
    const bool existe = ::stat(caminho.constData(), &st) == 0;
    // A file is replaced; a device is never created (a printer that is not there is an
    // error, not a new file under /dev).
    const bool dispositivo =
        existe ? !S_ISREG(st.st_mode) : m_alvo.startsWith(QLatin1String("/dev/"));
    int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
    // A device that does not take the bytes must not hold the window for ever.
    flags |= dispositivo ? O_NONBLOCK : (O_CREAT | O_TRUNC);
    // Mode 0666 only matters when O_CREAT makes a regular file; the process umask still applies to
    // it.
    const int fd = ::open(caminho.constData(), flags, 0666);
    if (fd < 0)
        return falha(errno);
    if (::isatty(fd)) {
        // A serial line would turn each LF into CR LF: the receipt's bytes go as they are.
        termios t{};
        if (::tcgetattr(fd, &t) == 0) {
            t.c_oflag &= ~tcflag_t(OPOST);
            ::tcsetattr(fd, TCSANOW, &t);
        }
    }
    const char *p = bytes.constData();
    qsizetype falta = bytes.size();
    // Partial writes advance the pointer until every byte is out. EINTR retries at once; EAGAIN
    // from the non-blocking device waits on poll for room, and a poll timeout becomes ETIMEDOUT. A
    // write of zero bytes without an error is reported as EIO, and each failure closes the
    // descriptor before returning.
    while (falta > 0) {
        const ssize_t n = ::write(fd, p, size_t(falta));
        if (n > 0) {
            p += n;
            falta -= n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd pf{fd, POLLOUT, 0};
            const int r = ::poll(&pf, 1, EsperaDoDispositivoMs);
            if (r > 0 || (r < 0 && errno == EINTR))
                continue;
            const int codigo = r == 0 ? ETIMEDOUT : errno;
            ::close(fd);
            return falha(codigo);
        }
        const int codigo = n < 0 ? errno : EIO;
        ::close(fd);
        return falha(codigo);
    }
    // An error from close still fails the send; EINTR alone is let pass.
    if (::close(fd) != 0 && errno != EINTR)
        return falha(errno);
    return true;
}

bool SaidaNaoFiscal::enviaParaFila(const QByteArray &bytes, const QString &titulo)
{
    auto falha = [this](const QString &motivo) {
        m_erro = QStringLiteral("Erro ao imprimir na fila %1 do serviço de impressão: %2")
                     .arg(m_alvo, motivo);
        return false;
    };
    http_t *http = conectaCups(m_servidor);
    if (!http)
        return falha(textoDoSistema(errno));
    const QByteArray fila = m_alvo.toUtf8();
    const QByteArray nomeDoTrabalho =
        (titulo.isEmpty() ? QStringLiteral("Cupom") : titulo).toUtf8();
    // The title names the job in the queue; an empty title becomes "Cupom".
    const int trabalho =
        cupsCreateJob(http, fila.constData(), nomeDoTrabalho.constData(), 0, nullptr);
    if (trabalho <= 0) {
        // libcups reports a queue it does not know with whatever errno it had left: the
        // service itself is asked whether the queue is there.
        QString motivo = ultimoErroCups();
        if (!filaExiste(http, fila))
            motivo = QStringLiteral("não há fila com esse nome.");
        httpClose(http);
        return falha(motivo);
    }
    // One document as CUPS_FORMAT_RAW, marked as the last one, so the bytes reach the printer
    // unfiltered; any answer other than CONTINUE from the start or the write means not every byte
    // went.
    bool ok = cupsStartDocument(http, fila.constData(), trabalho, nomeDoTrabalho.constData(),
                                CUPS_FORMAT_RAW, 1) == HTTP_STATUS_CONTINUE;
    QString motivo;
    if (ok && cupsWriteRequestData(http, bytes.constData(), size_t(bytes.size())) !=
                  HTTP_STATUS_CONTINUE) {
        ok = false;
        motivo = ultimoErroCups();
        cupsFinishDocument(http, fila.constData()); // ends the request, whatever it says
    } else if (ok) {
        ok = cupsFinishDocument(http, fila.constData()) == IPP_STATUS_OK;
    }
    if (!ok) {
        if (motivo.isEmpty())
            motivo = ultimoErroCups();
        // A job that did not get the whole receipt prints none of it.
        cupsCancelJob2(http, fila.constData(), trabalho, 0);
    }
    httpClose(http);
    return ok ? true : falha(motivo);
}

// Empty when the service cannot be reached. Instances are left out so each queue shows once by its
// own name; the sort ignores case, and removeDuplicates then drops exact repeats.
QStringList SaidaNaoFiscal::filas(const QString &servidor)
{
    QStringList nomes;
    http_t *http = conectaCups(servidor);
    if (!http)
        return nomes;
    cups_dest_t *destinos = nullptr;
    const int n = cupsGetDests2(http, &destinos);
    for (int i = 0; i < n; ++i)
        if (!destinos[i].instance)
            nomes << QString::fromUtf8(destinos[i].name);
    cupsFreeDests(n, destinos);
    httpClose(http);
    nomes.sort(Qt::CaseInsensitive);
    nomes.removeDuplicates();
    return nomes;
}
