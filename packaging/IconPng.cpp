// Build tool: renders the program's SVG icon to the PNG sizes of the hicolor theme, so the
// package ships them without a second copy in the sources.
//
//     quilon_icon_png ICON.svg OUTDIR SIZE...   writes OUTDIR/<SIZE>x<SIZE>/apps/quilon.png

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char *argv[])
{
    // No display at build time.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fputs("uso: quilon_icon_png ICONE.svg PASTA TAMANHO...\n", stderr);
        return 2;
    }
    QSvgRenderer svg(args[1]);
    if (!svg.isValid()) {
        std::fprintf(stderr, "quilon_icon_png: SVG inválido: %s\n", qPrintable(args[1]));
        return 1;
    }
    for (const QString &word : args.mid(3)) {
        bool ok = false;
        const int size = word.toInt(&ok);
        if (!ok || size <= 0) {
            std::fprintf(stderr, "quilon_icon_png: tamanho inválido: %s\n", qPrintable(word));
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            svg.render(&p, QRectF(0, 0, size, size));
        }
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args[2]).arg(size);
        const QString file = folder + QStringLiteral("/quilon.png");
        if (!QDir().mkpath(folder) ||
            !image.convertToFormat(QImage::Format_ARGB32).save(file, "PNG")) {
            std::fprintf(stderr, "quilon_icon_png: não foi possível gravar %s\n",
                         qPrintable(file));
            return 1;
        }
    }
    return 0;
}
