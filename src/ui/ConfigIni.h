#pragma once

#include <QString>

// The company header and the non-fiscal printer kept in CONFIG.INI: read by the main window
// at start (the text receipt prints with those values until the next start), edited by the
// printer configuration window. Missing file or keys take the defaults, without a message.
struct ConfigIni {
    QString nome;
    QString endereco;
    QString bairro;
    QString cidade;
    QString telefone;
    QString naoFiscal; // the non-fiscal printer: a port, a device or file, or a print queue
    QString cnpj;
    QString ie;
    QString codePage; // how the receipt's text becomes bytes: WINDOWS-1252, CP850, CP860, UTF-8

    bool operator==(const ConfigIni &) const = default;

    static QString defaultNome();
    static QString defaultCodePage(); // WINDOWS-1252
    // What the main window takes for a missing key ("Não Informado")...
    static ConfigIni defaults();
    // ...and what the configuration window shows for one ("Não informado", a sample phone).
    static ConfigIni windowDefaults();

    static ConfigIni read(const QString &iniFile,
                          const ConfigIni &defaults = ConfigIni::defaults());
    // Writes every key into the file, keeping its other lines, and creates the file (and its
    // folder) when missing. False with the reason in `error` when it cannot be written.
    bool write(const QString &iniFile, QString *error = nullptr) const;

    // CONFIG.INI in the folder of the program's own files (AppContext::programFolder: the
    // user's configuration folder, see ProgramFiles).
    static QString pathFor(const QString &programFolder);
};
