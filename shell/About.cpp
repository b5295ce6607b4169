/*
 * Draws and lays out the about dialog. The banner and the round logo are painted in code into
 * pixmaps, so no image files are loaded, and the constructor stacks them with the edition text,
 * the web address and a close button. Clicking the address goes to the desktop's browser, with a
 * message as the fallback.
 */
#include "About.h"
#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include "core/Messages.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPixmap banner()
{
    QPixmap pm(420, 90);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 420, 90);
    g.setColorAt(0, QColor(0x2E, 0x86, 0xAB));
    g.setColorAt(1, QColor(0x5A, 0xA4, 0x69));
    // Covers the whole pixmap, whose content is undefined until something is painted on it.
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(28);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pm.rect().adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("养老院管理系统"));
    return pm;
}

QPixmap logo()
{
    QPixmap pm(64, 64);
    // Clears the undefined content of a new pixmap, so the corners outside the circle let the
    // dialog show through.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xE9, 0xA2, 0x3B));
    p.setPen(Qt::NoPen);
    p.drawEllipse(4, 4, 56, 56);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(32);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("寿"));
    return pm;
}
}

TFabout::TFabout(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("关于"));
    auto *lay = new QVBoxLayout(this);
    // No margin at the top and sides lets the banner reach the window's edges; the rows below
    // bring their own spacing.
    lay->setContentsMargins(0, 0, 0, 12);
    auto *top = new QLabel(this);
    top->setPixmap(banner());
    lay->addWidget(top);

    auto *mid = new QHBoxLayout;
    mid->setContentsMargins(20, 8, 20, 8);
    auto *pic = new QLabel(this);
    pic->setPixmap(logo());
    mid->addWidget(pic);
    auto *texts = new QVBoxLayout;
    // The version macro has to expand to a string literal, or QStringLiteral does not compile.
    auto *edition = new QLabel(QStringLiteral("Ardvale 养老院管理系统 单机版 %1").arg(QStringLiteral(ARDVALE_VERSION)), this);
    QFont ef = edition->font();
    ef.setBold(true);
    ef.setItalic(true);
    edition->setFont(ef);
    edition->setObjectName(QStringLiteral("edition"));
    texts->addWidget(edition);
    auto *web = new QHBoxLayout;
    web->addWidget(new QLabel(QStringLiteral("网址："), this));
    // A QLabel does not open links by itself unless told to; it emits linkActivated, which is
    // handled below.
    auto *link = new QLabel(QStringLiteral("<a href=\"https://ardvale.example.org/\">https://ardvale.example.org/</a>"), this);
    // Without a browser the desktop cannot open the address: say so, and show it.
    connect(link, &QLabel::linkActivated, this, [this](const QString &address) {
        if (!QDesktopServices::openUrl(QUrl(address)))
            Msg::info(QStringLiteral("本机没有可以打开网页的浏览器。\n网址：%1").arg(address), this);
    });
    link->setObjectName(QStringLiteral("address"));
    web->addWidget(link);
    web->addStretch();
    texts->addLayout(web);
    mid->addLayout(texts, 1);
    lay->addLayout(mid);

    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    bottom->addSpacing(16);
    lay->addLayout(bottom);
    // Comes last because sizeHint() has to take in the finished layout.
    setFixedSize(sizeHint());
}
