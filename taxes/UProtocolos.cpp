#include "UProtocolos.h"

#include "Connection.h"
#include "Prompt.h"
#include "UDM1.h"
#include "UGlobais.h"

#include <stdexcept>

TTipoProtocolo TipoProtocoloDaLetra(QChar Letra)
{
    for (size_t i = 1; i < TiposProtocolo.size(); ++i)
        if (QString(Letra.toUpper()) == TiposProtocolo[i])
            return TTipoProtocolo(i);
    return TTipoProtocolo::tpSemProtocolo;
}

QString TextoEstadoProtocolo(int Estado)
{
    switch (Estado) {
    case epCriacao:
        return QStringLiteral("Criação");
    case epConferencia1:
        return QStringLiteral("Conferência 1");
    case epConferencia2:
        return QStringLiteral("Conferência 2");
    case epNaCentral:
        return QStringLiteral("Na Central");
    case epSaiuParaEntrega:
        return QStringLiteral("Saiu Para Entrega");
    case epEntregue:
        return QStringLiteral("Entregue");
    case epRecusado:
        return QStringLiteral("Recusado");
    case epFechado:
        return QStringLiteral("Fechado");
    case epNaoEncontrado:
        return QStringLiteral("Não Encontrado");
    default:
        return {};
    }
}

QDate CompetenciaDoTexto(const QString &Texto)
{
    const QString t = Texto.trimmed();
    bool okMes = false, okAno = false;
    const int mes = t.mid(0, 2).toInt(&okMes);
    const int ano = t.mid(3, 4).toInt(&okAno);
    if (!okMes || !okAno || t.mid(3, 4).size() != 4 || mes < 1 || mes > 12)
        return {};
    return QDate(ano, mes, 1);
}

bool PedirCompetenciaProtocolo(QDate &Competencia)
{
    for (;;) {
        ui::PromptRequest r;
        r.Kind = ui::PromptKind::Input;
        r.Caption = QStringLiteral("Protocolo");
        r.Text = QStringLiteral("Informe o mês/ano de competência.");
        r.Value = QDate::currentDate().toString(QStringLiteral("MM/yyyy"));
        const ui::PromptAnswer a = ui::Prompts().Ask(r);
        if (a.Button != ui::IdOk)
            return false;
        Competencia = CompetenciaDoTexto(a.Value);
        if (Competencia.isValid())
            return true;
    }
}

TProtocolos::TProtocolos() : FConexao(*DM1->FDConnection)
{
}

TProtocolos::TProtocolos(data::Connection &Conexao) : FConexao(Conexao)
{
}

TReturnBoolean TProtocolos::GerarProtocolo(int Cliente, int Responsavel, bool SomenteSetor)
{
    TReturnBoolean r;
    r.Clear();
    // FOR UPDATE: a second workstation protocolling the same client waits here
    // and then reads the links the first one wrote, finding nothing left.
    QString sql =
        QStringLiteral("SELECT ig.idImpostoGerado FROM impostos_gerados ig "
                       "LEFT JOIN impostosgerados_por_protocolo ipp ON ipp.idImpostoGerado = ig.idImpostoGerado "
                       "JOIN impostos im ON im.idImposto = ig.idImposto "
                       "WHERE ig.ocorrencia <> 'N' AND ig.dtGeracao IS NOT NULL AND ipp.idImpostoGerado IS NULL "
                       "AND ig.idPessoa = %1")
            .arg(Cliente);
    if (SomenteSetor)
        sql += QStringLiteral(" AND im.idSetor = %1").arg(IdSetorLogado.toInt());
    sql += QStringLiteral(" ORDER BY ig.idImposto, ig.idImpostoGerado FOR UPDATE");
    const data::Rows candidatos = FConexao.Query(sql);
    if (candidatos.IsEmpty()) {
        r.HasError = false;
        r.Mensage = QStringLiteral("Não haviam impostos pendentes.");
        return r;
    }
    const qint64 id = FConexao.Scalar(QStringLiteral("SELECT getId('protocolos')")).toLongLong();
    const QString competencia = Competencia.isValid()
                                    ? QLatin1Char('\'') + Competencia.toString(Qt::ISODate) + QLatin1Char('\'')
                                    : QStringLiteral("NULL");
    FConexao.Exec(QStringLiteral("INSERT INTO protocolos (idProtocolo, idPessoa, idResponsavel, tipo, competencia) "
                                 "VALUES (%1, %2, %3, '%4', %5)")
                      .arg(id)
                      .arg(Cliente)
                      .arg(Responsavel)
                      .arg(TiposProtocolo[size_t(Tipo)])
                      .arg(competencia));
    Protocolo = int(id);
    QString ligacoes =
        QStringLiteral("INSERT INTO impostosgerados_por_protocolo (idProtocolo, idImpostoGerado) VALUES ");
    for (qsizetype i = 0; i < candidatos.Data.size(); ++i)
        ligacoes += (i ? QStringLiteral(",(") : QStringLiteral("(")) + QString::number(id) + QLatin1Char(',') +
                    QString::number(candidatos.Data[i].value(0).toLongLong()) + QLatin1Char(')');
    FConexao.Exec(ligacoes);
    GravarHistorico(epCriacao);
    r.HasError = false;
    r.Value = true;
    r.Mensage = QString::number(candidatos.Data.size()) + QStringLiteral(" impostos protocolados.");
    return r;
}

int TProtocolos::GerarProtocolos(bool SomenteProprios)
{
    QString sql =
        QStringLiteral("SELECT DISTINCT ig.idPessoa FROM impostos_gerados ig "
                       "LEFT JOIN impostosgerados_por_protocolo ipp ON ipp.idImpostoGerado = ig.idImpostoGerado "
                       "WHERE ipp.idImpostoGerado IS NULL AND ig.dtGeracao IS NOT NULL");
    if (SomenteProprios)
        sql += QStringLiteral(" AND ig.idPessoa IN (SELECT idPessoa FROM setores_por_pessoa WHERE idFuncionario = %1)")
                   .arg(IdOperadorLogado.toInt());
    sql += QStringLiteral(" ORDER BY ig.idPessoa");
    int feitos = 0;
    const data::Rows clientes = FConexao.Query(sql);
    for (const QVariantList &c : clientes.Data)
        if (GerarProtocolo(c.value(0).toInt(), IdOperadorLogado.toInt(), true).Value)
            ++feitos;
    return feitos;
}

void TProtocolos::GravarHistorico(int Estado)
{
    if (Protocolo <= 0)
        throw std::runtime_error("Informe o numero do protocolo.");
    // The server's clock: "latest state" compares rows of many workstations.
    FConexao.Exec(QStringLiteral("INSERT INTO protocolos_historico (idProtocolo, idOperador, tipo, descricao, "
                                 "dtHrRegistro) VALUES (%1, %2, %3, %4, NOW())")
                      .arg(Protocolo)
                      .arg(Operador)
                      .arg(Estado)
                      .arg(FConexao.Quote(Observacao)));
}

void TProtocolos::SetCriacao()
{
    GravarHistorico(epCriacao);
}

void TProtocolos::SetConferencia1()
{
    GravarHistorico(epConferencia1);
}

void TProtocolos::SetConferencia2()
{
    GravarHistorico(epConferencia2);
}

void TProtocolos::SetNaCentral()
{
    GravarHistorico(epNaCentral);
}

void TProtocolos::SetSaiuParaEntrega(int Despachante)
{
    Operador = Despachante;
    GravarHistorico(epSaiuParaEntrega);
}

void TProtocolos::SetEntregue()
{
    GravarHistorico(epEntregue);
}

void TProtocolos::SetRecusado()
{
    GravarHistorico(epRecusado);
}

void TProtocolos::SetFechado()
{
    GravarHistorico(epFechado);
}

void TProtocolos::SetNaoEncontrado()
{
    GravarHistorico(epNaoEncontrado);
}
