#include "UJanelaDoCliente.h"

#include "Query.h"
#include "UDM1.h"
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
    return aCliente.Id == 0 ? aLegenda : aLegenda + QStringLiteral(" - ") + aCliente.RazaoSocial;
}

void TJanelaDoCliente::LerClienteDaLista(QWidget *aJanela, const QString &aLegenda)
{
    FCliente = ClienteDaLista();
    aJanela->setWindowTitle(LegendaDoCliente(aLegenda, FCliente));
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
        if (aTexto.isEmpty() || !coluna)
            return;
        aviso = new QLabel(aJanela);
        aviso->setObjectName(QStringLiteral("lblOutroCliente"));
        aviso->setWordWrap(true);
        aviso->setStyleSheet(
            QStringLiteral("QLabel { background: #FFF2B3; color: #800000; font-weight: bold; padding: 6px; }"));
        coluna->insertWidget(0, aviso);
    }
    aviso->setText(aTexto);
    aviso->setVisible(!aTexto.isEmpty());
}

TJanelaDoCliente::~TJanelaDoCliente()
{
    QObject::disconnect(FVigiaAviso);
}

void TJanelaDoCliente::AvisarCliente(const TClienteDaLista &aPedido)
{
    auto *janela = dynamic_cast<QWidget *>(this);
    if (!janela)
        return;
    const TClienteDaLista proprio = ClienteDaJanela();
    QString texto;
    if (aPedido.Id != proprio.Id)
        texto = aPedido.Id == 0
                    ? QStringLiteral("Esta janela é de %1; a lista de pessoas não tem um cliente escolhido.")
                          .arg(proprio.RazaoSocial)
                    : QStringLiteral("Esta janela continua sendo de %1, não de %2 (o cliente escolhido na lista de "
                                     "pessoas): há trabalho em aberto nela, algo digitado ou uma ficha aberta. Para "
                                     "ver %2, termine ou feche esse trabalho e peça de novo.")
                          .arg(proprio.RazaoSocial, aPedido.RazaoSocial);
    MostrarAvisoDeCliente(janela, texto);
    for (QWidget *ficha : MDI->Dependentes(janela))
        MostrarAvisoDeCliente(ficha, texto);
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
    if (trocar)
        aberta->TrocarDeCliente();
    if (aberta)
        aberta->AvisarCliente(pedido);
    if (const TFormClass *classe = FormularioRegistrado(aClasse))
        MDI->CriaForm(*classe);
}
