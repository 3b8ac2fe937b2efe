#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Where the text receipt's bytes go. NAOFISCAL of CONFIG.INI names one of:
// - an absolute path: a file (replaced) or a device such as /dev/usb/lp0 or /dev/ttyUSB0;
// - a Windows port: LPT1 to LPT3 (/dev/usb/lp0... when there, else /dev/lp0...), COM1 to COM4
//   (/dev/ttyS0...);
// - anything else: a queue of the system's print service (CUPS), which gets the bytes as a
//   raw job.
// A failure gives the system's own reason and nothing more is sent.
class SaidaNaoFiscal
{
public:
    enum class Tipo { Caminho, Fila };
    // Whether a device path is there (the system's, unless a test hands its own).
    using Existe = std::function<bool(const QString &caminho)>;

    explicit SaidaNaoFiscal(const QString &naoFiscal, const Existe &existe = {});

    Tipo tipo() const { return m_tipo; }
    // The path, or the queue's name.
    QString alvo() const { return m_alvo; }

    // The print service to ask (a host, "host:port" or a socket path); none: the system's.
    void setServidorCups(const QString &servidor) { m_servidor = servidor; }

    // Sends every byte; false with the reason in erro() when any part could not go.
    bool envia(const QByteArray &bytes, const QString &titulo = QString());
    QString erro() const { return m_erro; }

    // The print service's queues, for the configuration window; none when it cannot be asked.
    static QStringList filas(const QString &servidor = QString());

    // How long a device may take a piece of the receipt before it counts as not answering.
    static constexpr int EsperaDoDispositivoMs = 15000;

private:
    bool escreveNoCaminho(const QByteArray &bytes);
    bool enviaParaFila(const QByteArray &bytes, const QString &titulo);

    Tipo m_tipo = Tipo::Caminho;
    QString m_nome;
    QString m_alvo;
    QString m_servidor;
    QString m_erro;
};
