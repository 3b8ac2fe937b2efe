#pragma once

#include <QString>

// The company header and the non-fiscal printer read from CONFIG.INI beside the program.
// Missing file or keys take the defaults, without a message.
struct ConfigIni {
    QString nome;
    QString endereco;
    QString bairro;
    QString cidade;
    QString telefone;
    QString naoFiscal; // the non-fiscal printer's device
    QString cnpj;
    QString ie;

    static QString defaultNome();
    static ConfigIni read(const QString &iniFile);

    // CONFIG.INI in the program folder; when that folder cannot be written (an installation
    // under /usr, say) and holds no CONFIG.INI, the one in the user's configuration folder.
    static QString pathFor(const QString &programFolder);
};
