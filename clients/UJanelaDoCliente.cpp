/*
 * Keeps a window tied to one client while the client list moves on. A request reads the list's
 * current row, finds a window of that class already open, decides whether it may turn, runs the
 * caller's check for the client that will be shown, and then turns the window or puts a notice in
 * it. FCliente is the client the window's rows and caption stand for, so it changes together with
 * them. The notice is removed by a later request or by a watch on focus changes.
 */
#include "UJanelaDoCliente.h"

#include "Query.h"
#include "UDM1.h"
#include "UFormFilho.h"
#include "UMDI.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

TClienteDaLista ClienteDaLista()
{
    const data::Query *p = DM1->zqPessoas;
    if (!p->Active() || p->IsEmpty())
        return {};
    return {p->FieldByName(QStringLiteral("idPessoa"))->AsLargeInt(),
            p->FieldByName(QStringLiteral("razaoSocial"))->AsString()};
}

QString LegendaDoCliente(const QString &aLegenda, const TClienteDaLista &aCliente)
{
    // An Id of 0 means no client, and the caption then stays bare, without a trailing dash.
    return aCliente.Id == 0 ? aLegenda : aLegenda + QStringLiteral(" - ") + aCliente.RazaoSocial;
}

void TJanelaDoCliente::LerClienteDaLista(QWidget *aJanela, const QString &aLegenda)
{
    FCliente = ClienteDaLista();
    aJanela->setWindowTitle(LegendaDoCliente(aLegenda, FCliente));
}

void TJanelaDoCliente::TrocarPara(QWidget *aJanela, const QString &aLegenda, const std::function<void()> &aLer)
{
    // FCliente is set before aLer because aLer reads the rows by it. If the reading throws, the
    // old client is put back and the caption, not yet touched, still matches it.
    const TClienteDaLista antes = FCliente;
    FCliente = ClienteDaLista();
    try {
        aLer();
    } catch (...) {
        FCliente = antes;
        throw;
    }
    aJanela->setWindowTitle(LegendaDoCliente(aLegenda, FCliente));
}

QList<QWidget *> TJanelaDoCliente::JanelasAbertas() const
{
    // This class is not a widget itself; the cast crosses to the widget the same object also is,
    // and gives null when there is none.
    const auto *janela = dynamic_cast<const QWidget *>(this);
    return janela ? MDI->Dependentes(janela) : QList<QWidget *>();
}

bool TJanelaDoCliente::ListaLivre(const QWidget *aLista, const data::DataSet &aDados)
{
    return MDI->Dependentes(aLista).isEmpty() && !aDados.Editing();
}

void MostrarAvisoDeCliente(QWidget *aJanela, const QString &aTexto)
{
    auto *aviso = aJanela->findChild<QLabel *>(QStringLiteral("lblOutroCliente"), Qt::FindDirectChildrenOnly);
    if (!aviso) {
        auto *coluna = qobject_cast<QVBoxLayout *>(aJanela->layout());
        // The label is made only when there is something to say, and only in a window laid out as
        // a vertical column; elsewhere the text is dropped.
        if (aTexto.isEmpty() || !coluna)
            return;
        aviso = NovoAviso(aJanela, QStringLiteral("lblOutroCliente"), true);
        coluna->insertWidget(0, aviso);
    }
    aviso->setText(aTexto);
    aviso->setVisible(!aTexto.isEmpty());
}

TJanelaDoCliente::~TJanelaDoCliente()
{
    // The watch calls back into this object but is bound to the widget, which may outlive this
    // part during destruction, so it is cut here.
    QObject::disconnect(FVigiaAviso);
}

void TJanelaDoCliente::AvisarCliente(const TClienteDaLista &aPedido, const QString &aMotivo)
{
    auto *janela = dynamic_cast<QWidget *>(this);
    if (!janela)
        return;
    const TClienteDaLista proprio = ClienteDaJanela();
    const QString motivo = !aMotivo.isEmpty() ? aMotivo
                                              : QStringLiteral("há trabalho em aberto nela, %1. Para ver %2, termine "
                                                               "ou feche esse trabalho e peça de novo.")
                                                    .arg(TrabalhoQueSegura(), aPedido.RazaoSocial);
    QString texto;
    // When the client asked for is the window's own, the text stays empty, which hides an earlier
    // notice here and in the windows opened from it.
    if (aPedido.Id != proprio.Id)
        texto = aPedido.Id == 0
                    ? QStringLiteral("Esta janela é de %1; a lista de pessoas não tem um cliente escolhido.")
                          .arg(proprio.RazaoSocial)
                    : QStringLiteral("Esta janela continua sendo de %1, não de %2 (o cliente escolhido na lista de "
                                     "pessoas): %3")
                          .arg(proprio.RazaoSocial, aPedido.RazaoSocial, motivo);
    MostrarAvisoDeCliente(janela, texto);
    for (QWidget *aberta : JanelasAbertas())
        MostrarAvisoDeCliente(aberta, texto);
    // At most one watch lives at a time: the previous one goes before a new one is made, or is
    // simply dropped when there is no notice.
    QObject::disconnect(FVigiaAviso);
    if (texto.isEmpty())
        return;
    FVigiaAviso = QObject::connect(qApp, &QApplication::focusChanged, janela, [this, janela] {
        if (janela->property("TMDILiberado").toBool() || !PodeTrocarDeCliente())
            return;
        QObject::disconnect(FVigiaAviso);
        MostrarAvisoDeCliente(janela, QString());
    });
}

void AbrirJanelaDoCliente(const QString &aClasse, const std::function<bool(qint64)> &aConferir)
{
    if (!MDI)
        return;
    const TClienteDaLista pedido = ClienteDaLista();
    TJanelaDoCliente *aberta = nullptr;
    for (QWidget *w : MDI->Abertos())
        if (TMDI::NomeClasse(w) == aClasse)
            aberta = dynamic_cast<TJanelaDoCliente *>(w);
    // With the window on client 7 and the list on 9, a free window turns and the check gets 9; a
    // held one stays and the check gets 7. An empty list never turns a window.
    const bool trocar =
        aberta && pedido.Id != 0 && aberta->ClienteDaJanela().Id != pedido.Id && aberta->PodeTrocarDeCliente();
    // The check is for the client whose window comes forward.
    const qint64 mostrado = aberta && !trocar ? aberta->ClienteDaJanela().Id : pedido.Id;
    if (aConferir && !aConferir(mostrado)) {
        // Nothing came forward for anyone: a notice of an earlier request goes.
        if (aberta)
            aberta->AvisarCliente(aberta->ClienteDaJanela());
        return;
    }
    if (trocar) {
        try {
            // This must come before the notice below: once turned, the window's client equals the
            // requested one and the notice clears.
            aberta->TrocarDeCliente();
        } catch (...) {
            // Still whole on its own client: it comes forward saying so, and the error is told.
            aberta->AvisarCliente(
                pedido, QStringLiteral("não foi possível ler os dados de %1; tente de novo.").arg(pedido.RazaoSocial));
            MDI->TrazerParaFrente(dynamic_cast<QWidget *>(aberta));
            throw;
        }
    }
    if (aberta)
        aberta->AvisarCliente(pedido);
    if (const TFormClass *classe = FormularioRegistrado(aClasse))
        MDI->CriaForm(*classe);
}
