#include "UConsultasConfig.h"

#include "ClienteHttp.h"
#include "UCripto.h"
#include "UFuncoesBD.h"
#include "UGetSerial.h"

#include <QApplication>
#include <QProgressDialog>
#include <QWindow>

namespace
{

const QString kGrupo = QStringLiteral("CONSULTAS");
constexpr int kVarianteConta = 2; // the alphabet of passwords

QString Texto(data::Connection &c, const char *chave, const QString &padrao = QString())
{
    return GetConfig(kGrupo, QString::fromLatin1(chave), padrao, c).toString().trimmed();
}

} // namespace

TConsultasConfig TConsultasConfig::Ler(data::Connection &c)
{
    TConsultasConfig r;
    r.ApiCnpj = Texto(c, "ApiCnpjEndereco", QStringLiteral("https://receitaws.com.br"));
    r.Receita = Texto(c, "ReceitaEndereco");
    r.Cep = Texto(c, "CepEndereco", QStringLiteral("https://viacep.com.br"));
    r.CepUsuario = DescriptografarTabela(Texto(c, "CepUsuario"), ChaveCripto, kVarianteConta);
    r.CepSenha = DescriptografarTabela(Texto(c, "CepSenha"), ChaveCripto, kVarianteConta);
    const int segundos = Texto(c, "TempoLimite").toInt();
    if (segundos > 0)
        r.TempoLimite = segundos;
    return r;
}

void TConsultasConfig::GravarContaCep(data::Connection &c, const QString &usuario, const QString &senha)
{
    SetConfig(kGrupo, QStringLiteral("CepUsuario"), Criptografar(usuario, ChaveCripto, kVarianteConta), c);
    SetConfig(kGrupo, QStringLiteral("CepSenha"), Criptografar(senha, ChaveCripto, kVarianteConta), c, true);
}

TEsperaDaConsulta::TEsperaDaConsulta(br::ClienteHttp &http, QWidget *dono) : FHttp(&http), FDono(dono)
{
    auto *espera = new QProgressDialog(QStringLiteral("Consultando..."), QStringLiteral("Cancelar"), 0, 0, dono);
    espera->setObjectName(QStringLiteral("dlgEsperaConsulta"));
    // Not modal to Qt: a modal box blocks the form's window at once, while
    // the window system hands the keyboard to the box only a moment later,
    // and Qt drops a key for a blocked window before any filter sees it. The
    // filter below holds the rest of the program itself.
    FCaixa = espera;
    espera->setMinimumDuration(0);
    espera->setAutoReset(false);
    espera->setAutoClose(false);
    espera->reset();
    QObject::connect(espera, &QProgressDialog::canceled, &http, &br::ClienteHttp::Cancelar);
    QObject::connect(&http, &QObject::destroyed, espera, &QObject::deleteLater);
    // Tied to this object: a request after it is gone keys nothing away.
    QObject::connect(&http, &br::ClienteHttp::Iniciou, this, [this, espera = QPointer<QProgressDialog>(espera)] {
        // Before the box takes the focus: where the operator is typing.
        if (!FAlvo)
            FAlvo = QApplication::focusWidget();
        FEsperando = true;
        qApp->installEventFilter(this);
        if (espera)
            espera->show();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    });
    QObject::connect(&http, &br::ClienteHttp::Terminou, this, [this, espera = QPointer<QProgressDialog>(espera)] {
        FEsperando = false;
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
        if (espera)
            espera->hide();
        // The form's window takes the keyboard back, where the window system
        // does not give it back by itself, and the field typed into takes
        // the next key at once: a key between the box going and the window
        // coming back would reach neither.
        if (FDono && !QApplication::activeWindow())
            FDono->window()->activateWindow();
        QWidget *foco = QApplication::focusWidget();
        if (FAlvo && FAlvo->isVisible() && (!foco || (espera && (foco == espera || espera->isAncestorOf(foco)))))
            FAlvo->setFocus(Qt::OtherFocusReason);
    });
}

TEsperaDaConsulta::~TEsperaDaConsulta()
{
    qApp->removeEventFilter(this);
    if (FTeclas.empty() || !FDono)
        return;
    // Once the handler's own moves are over (the fields filled, a notice
    // shown), to whichever control of the form has the focus by then: a Tab
    // typed ahead moves on as it would have.
    auto teclas = std::make_shared<std::vector<std::unique_ptr<QKeyEvent>>>(std::move(FTeclas));
    QMetaObject::invokeMethod(
        FDono.data(),
        [teclas, dono = FDono, alvo = FAlvo] {
            for (const auto &t : *teclas) {
                if (!dono)
                    return;
                QWidget *w = dono->window()->focusWidget();
                if (!w)
                    w = alvo;
                if (!w)
                    return;
                QCoreApplication::sendEvent(w, t.get());
            }
        },
        Qt::QueuedConnection);
}

QWidget *TEsperaDaConsulta::Digitado() const
{
    return FTeclas.empty() ? nullptr : FAlvo.data();
}

bool TEsperaDaConsulta::NaCaixa(QObject *aObjeto) const
{
    if (!FCaixa)
        return false;
    if (aObjeto->isWidgetType())
        return static_cast<QWidget *>(aObjeto)->window() == FCaixa;
    return aObjeto->isWindowType() && aObjeto == FCaixa->windowHandle();
}

bool TEsperaDaConsulta::eventFilter(QObject *aObjeto, QEvent *aEvento)
{
    if (!FEsperando)
        return QObject::eventFilter(aObjeto, aEvento);
    const QEvent::Type t = aEvento->type();
    // What a modal box would refuse elsewhere: the pointer, drops, closing.
    const bool ponteiro = aEvento->isPointerEvent() || t == QEvent::ContextMenu || t == QEvent::DragEnter ||
                          t == QEvent::DragMove || t == QEvent::Drop || (t == QEvent::Close && aEvento->spontaneous());
    if (ponteiro && !NaCaixa(aObjeto)) {
        aEvento->ignore();
        return true;
    }
    if (t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::ShortcutOverride)
        return QObject::eventFilter(aObjeto, aEvento);
    auto *tecla = static_cast<QKeyEvent *>(aEvento);
    // Accepted, so that neither a shortcut nor a parent takes it meanwhile.
    aEvento->accept();
    if (t == QEvent::ShortcutOverride)
        return true;
    if (tecla->key() == Qt::Key_Escape) {
        if (t == QEvent::KeyPress && FHttp)
            FHttp->Cancelar();
        return true;
    }
    FTeclas.push_back(std::unique_ptr<QKeyEvent>(tecla->clone()));
    return true;
}
