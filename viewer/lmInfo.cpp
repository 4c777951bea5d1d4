#include "viewer/lmInfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/messages.h"
#include "common/weblinks.h"

namespace lum {

namespace {

QLabel *linkLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::RichText);
    l->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()));
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

} // namespace

QString makerHomepage()
{
    return QStringLiteral(LUM_MAKER_HOMEPAGE);
}

QString makerSupportAddress()
{
    return QStringLiteral(LUM_MAKER_SUPPORT);
}

QString makerSupportMailto()
{
    // Encoded like the main window's e-mail target so that the blanks survive the opener.
    return mailtoTarget(makerSupportAddress(), QStringLiteral("Anfrage zu") + QLatin1Char(' ') + QStringLiteral("Lumerando"));
}

TfrmInfo::TfrmInfo(QWidget *parent, double screenFactor) : ViewerDialog(parent, screenFactor)
{
    setTitle(QStringLiteral("Programminformationen"));
    setCloseHint(QStringLiteral("Schließen"));
    QWidget *c = content();

    lblProgramm = new QLabel(QStringLiteral("Lumerando, Version 1.4"), c);
    QFont bold = lblProgramm->font();
    bold.setBold(true);
    lblProgramm->setFont(bold);
    lblBeschreibung = new QLabel(QStringLiteral("Der kompakte Bildbetrachter für Ihre CD- und DVD-Produktionen unter Windows®."), c);
    lblSupport = new QLabel(QStringLiteral("Aktualisierungen, Antworten auf Ihre Fragen und Unterstützung erhalten Sie"), c);
    lblHomepageText = new QLabel(QStringLiteral("auf unserer Homepage:"), c);
    lblHomepage = linkLabel(c, "lblHomepage", makerHomepage());
    lblEMailText = new QLabel(QStringLiteral("oder direkt per E-Mail:"), c);
    lblEMail = linkLabel(c, "lblEMail", makerSupportAddress());
    btnSchliessen = new QPushButton(QStringLiteral("Schließen"), c);
    btnSchliessen->setObjectName(QStringLiteral("btnSchliessen"));
    btnSchliessen->setDefault(true);

    auto *homepageRow = new QHBoxLayout;
    homepageRow->setSpacing(gap(6));
    homepageRow->addWidget(lblHomepageText);
    homepageRow->addWidget(lblHomepage);
    homepageRow->addStretch(1);
    auto *mailRow = new QHBoxLayout;
    mailRow->setSpacing(gap(6));
    mailRow->addWidget(lblEMailText);
    mailRow->addWidget(lblEMail);
    mailRow->addStretch(1);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(btnSchliessen);
    auto *layout = new QVBoxLayout(c);
    layout->setContentsMargins(gap(16), gap(11), gap(16), gap(8));
    layout->setSpacing(gap(6));
    layout->addWidget(lblProgramm);
    layout->addWidget(lblBeschreibung);
    layout->addSpacing(gap(8));
    layout->addWidget(lblSupport);
    layout->addLayout(homepageRow);
    layout->addLayout(mailRow);
    layout->addSpacing(gap(8));
    layout->addLayout(buttonRow);

    connect(lblHomepage, &QLabel::linkActivated, this, &TfrmInfo::lblHomepageClick);
    connect(lblEMail, &QLabel::linkActivated, this, &TfrmInfo::lblEMailClick);
    connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::accept);

    setContentSize(layout->sizeHint());
}

void TfrmInfo::lblHomepageClick()
{
    shellOpenOrReport(makerHomepage());
}

void TfrmInfo::lblEMailClick()
{
    shellOpenOrReport(makerSupportMailto());
}

} // namespace lum
