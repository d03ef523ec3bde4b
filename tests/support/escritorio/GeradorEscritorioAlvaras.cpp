/*
 * Seeds the templates for pending items, then the permits of each client with their pending items
 * and responsible employees. Permits are drawn in C++ and inserted in bulk; the rest is derived
 * from them by SQL on the server. Since the server assigns the keys, both steps note the highest
 * id before inserting and treat only higher ones as their own.
 */
#include "GeradorEscritorio.h"

#include "Connection.h"

namespace fixture
{

namespace
{

const char *const Pendencias[] = {
    "PROJETO DE COMBATE A INCENDIO", "LAUDO TECNICO", "ART DO RESPONSAVEL",   "PLANTA BAIXA",
    "CONTRATO DE LOCACAO",           "HABITE-SE",     "TAXA DE FISCALIZACAO", "CERTIFICADO DE DEDETIZACAO"};

} // namespace

void GeradorEscritorio::ModelosPendencia()
{
    data::Connection &c = m_c;
    const qint64 ultimoModelo =
        c.Scalar(QStringLiteral("SELECT COALESCE(MAX(idPendenciaBase), 0) FROM pendencias_base")).toLongLong();
    QList<QVariantList> modelos;
    for (const char *p : Pendencias)
        modelos << QVariantList{QString::fromLatin1(p)};
    Inserir(QStringLiteral("pendencias_base"), {QStringLiteral("descricao")}, modelos);
    // Reading back in key order puts the ids in the order of Pendencias, so the first entry of the
    // list is the lowest id; Alvaras relies on that.
    for (const QVariantList &l :
         c.Query(QStringLiteral("SELECT idPendenciaBase FROM pendencias_base WHERE idPendenciaBase > %1 ORDER BY "
                                "idPendenciaBase")
                     .arg(ultimoModelo))
             .Data)
        IdsModelosPendencia << l[0].toInt();
    c.Commit();
}

// Every client's six permits in a spread of answers: held and valid, held and
// expired (some without an expiry date), not held, and, one client in
// eleven, none of its rows at all; the city hall's exemption fields in every
// answer; pending items from the templates on about one permit in five; the
// permits' responsible employee on most clients.
void GeradorEscritorio::Alvaras()
{
    data::Connection &c = m_c;
    QList<int> clientes = IdsClientes;
    // The fallback takes only people marked as clients, whereas IdsClientes also holds the
    // suppliers, employees and accredited firms that Clientes() made. It fills the local copy and
    // leaves IdsClientes alone.
    if (clientes.isEmpty())
        for (const QVariantList &l :
             c.Query(QStringLiteral("SELECT idPessoa FROM pessoas WHERE tpCliente = 'S' ORDER BY idPessoa")).Data)
            clientes << l[0].toInt();
    if (IdsModelosPendencia.isEmpty())
        ModelosPendencia();
    const QList<int> &idsModelos = IdsModelosPendencia;
    // Only the rows made here are touched below, whatever the database already holds.
    const qint64 ultimoAlvara = c.Scalar(QStringLiteral("SELECT COALESCE(MAX(idAlvara), 0) FROM alvaras")).toLongLong();

    std::uniform_int_distribution<int> cem(0, 99), dias(-400, 400);
    const QDate hoje = QDate::currentDate();
    QList<QVariantList> alvaras;
    for (int i = 0; i < clientes.size(); ++i) {
        if (i % 11 == 10)
            continue;
        for (int tipo = 0; tipo < 6; ++tipo) {
            // One draw settles several answers. 3 gives status 0 without an expiry date, 42 gives
            // status 0 with an expiry up to 400 days either side of today, and 85 gives status 1
            // without dates.
            const int sorte = cem(m_aleatorio);
            const int status = sorte < 70 ? 0 : 1;
            const QDate validade = status == 0 && sorte >= 5 ? hoje.addDays(dias(m_aleatorio)) : QDate();
            const QVariant data = validade.isValid() ? QVariant(validade) : QVariant();
            // A braced list is evaluated from left to right, so the draws inside keep a fixed
            // order for a given seed. An expiry of 2025-06-15 gives an issue date of 2024-06-15
            // and a protocol date of 2024-06-05. For type 5, a sorte of 42 sets both the
            // exemption's protocol date and its status, 43 only the status, 44 neither.
            alvaras << QVariantList{clientes[i],
                                    tipo,
                                    cem(m_aleatorio) < 60 ? 0 : 1,
                                    status,
                                    tipo == 2 ? cem(m_aleatorio) % 6 : 0,
                                    validade.isValid() ? QVariant(validade.addYears(-1).addDays(-10)) : QVariant(),
                                    validade.isValid() ? QVariant(validade.addYears(-1)) : QVariant(),
                                    data,
                                    tipo == 5 ? cem(m_aleatorio) % 2 : 1,
                                    tipo == 5 && sorte % 3 == 0 ? QVariant(hoje.addDays(-sorte)) : QVariant(),
                                    tipo == 5 && sorte % 3 != 2 ? QVariant(sorte % 2) : QVariant(),
                                    tipo == 5 ? cem(m_aleatorio) % 2 : 1,
                                    tipo == 5 ? cem(m_aleatorio) % 2 : 1};
        }
    }
    Inserir(QStringLiteral("alvaras"),
            {QStringLiteral("idPessoa"), QStringLiteral("tipoAlvara"), QStringLiteral("comunicado"),
             QStringLiteral("status"), QStringLiteral("tipoLicenca"), QStringLiteral("dtProtocolo"),
             QStringLiteral("dtEmissao"), QStringLiteral("dtValidade"), QStringLiteral("pedidoIsencao"),
             QStringLiteral("dtProtocoloIsencao"), QStringLiteral("statusIsencao"),
             QStringLiteral("declaracaoInatividade"), QStringLiteral("termoTRC")},
            alvaras);
    // A fifth of the permits carry one or two pending items.
    const QString novos = QStringLiteral("a.idAlvara > %1").arg(ultimoAlvara);
    // The template is the first id plus the permit's id modulo the number of templates. With eight
    // templates from id 1, permit 15 gets template 1 + 7 = 8. This counts on the templates having
    // consecutive ids, because the join drops a permit whose computed id doesn't exist.
    c.Exec(QStringLiteral("INSERT INTO alvaras_pendencias (idAlvara, idItem, idPendenciaBase, descricao) "
                          "SELECT a.idAlvara, 1, pb.idPendenciaBase, pb.descricao FROM alvaras a JOIN pendencias_base "
                          "pb ON pb.idPendenciaBase = %1 + MOD(a.idAlvara, %2) WHERE %3 AND MOD(a.idAlvara, 5) = 0")
               .arg(idsModelos.value(0))
               .arg(idsModelos.size())
               .arg(novos));
    // Multiples of 10 are also multiples of 5, so these permits have had item 1 from the statement
    // above. Item 2 uses the first template.
    c.Exec(QStringLiteral("INSERT INTO alvaras_pendencias (idAlvara, idItem, idPendenciaBase, descricao) "
                          "SELECT a.idAlvara, 2, pb.idPendenciaBase, pb.descricao FROM alvaras a JOIN pendencias_base "
                          "pb ON pb.idPendenciaBase = %1 WHERE %2 AND MOD(a.idAlvara, 10) = 0")
               .arg(idsModelos.value(0))
               .arg(novos));
    // ELT needs at least one id to choose from, so without operators the employees are left as
    // they are.
    if (!IdsOperadores.isEmpty()) {
        QStringList ids;
        for (int id : IdsOperadores)
            ids << QString::number(id);
        // ELT counts from 1: with eight operators, person 20 has remainder 4 and gets the fifth
        // id. People whose id is a multiple of 7 are left out.
        c.Exec(QStringLiteral("UPDATE pessoas p JOIN (SELECT DISTINCT a.idPessoa FROM alvaras a WHERE %1) n ON "
                              "n.idPessoa = p.idPessoa SET p.idFuncionarioAlvara = ELT(1 + MOD(p.idPessoa, %2), %3) "
                              "WHERE MOD(p.idPessoa, 7) <> 0")
                   .arg(novos)
                   .arg(ids.size())
                   .arg(ids.join(QLatin1Char(','))));
    }
    c.Commit();
}

} // namespace fixture
