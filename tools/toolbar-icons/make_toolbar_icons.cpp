// Draws the main window's toolbar pictures into PNG files, once, so the
// program shows them without drawing text at run time: a coloured disc with
// one bold character, at 24 and 48 pixels. Run it after changing a picture:
//
//   cmake --build build --target make_toolbar_icons
//   QT_QPA_PLATFORM=offscreen build/tools/toolbar-icons/make_toolbar_icons shell/toolbar
//
// and commit the files it writes.
#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_toolbar_icons <folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    struct Look
    {
        const char *key;
        QRgb colour;
        const char16_t *glyph;
    };
    static const Look looks[] = {
        {"birthday", 0xE5736B, u"寿"}, {"fee", 0xE9A23B, u"¥"},     {"bank", 0x3C8DBC, u"银"},
        {"survey", 0x8E6CC2, u"问"},   {"overtime", 0x5AA469, u"假"}, {"stock", 0x8D6E63, u"库"},
        {"upload", 0x2E86AB, u"报"},   {"operator", 0x546E7A, u"员"}, {"help", 0x26A69A, u"?"},
        {"exit", 0xC0392B, u"退"},     {"other", 0x607D8B, u"·"},
    };
    for (const Look &l : looks)
        for (const int size : {24, 48}) {
            const qreal s = size / 48.0;
            QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            p.setBrush(QColor(l.colour));
            p.setPen(Qt::NoPen);
            const QRectF disc(3 * s, 3 * s, 42 * s, 42 * s);
            p.drawEllipse(disc);
            QFont f(QStringLiteral("Noto Sans CJK SC"));
            f.setPixelSize(qRound(24 * s));
            f.setBold(true);
            p.setFont(f);
            p.setPen(Qt::white);
            p.drawText(disc, Qt::AlignCenter, QString::fromUtf16(l.glyph));
            p.end();
            const QString file = out.filePath(QStringLiteral("%1-%2.png").arg(QLatin1String(l.key)).arg(size));
            if (!image.save(file)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    return 0;
}
