#include "UVerificaResponsavel.h"

#include "Connection.h"
#include "UDM1.h"
#include "UGlobais.h"

#include <stdexcept>

bool VerificaResponsavel(qint64 Pessoa, qint64 Funcionario)
{
    try {
        return DM1->FDConnection
                   ->Scalar(QStringLiteral("SELECT COUNT(*) AS Qtde FROM setores_por_pessoa WHERE idPessoa = %1 AND "
                                           "idFuncionario = %2")
                                .arg(Pessoa)
                                .arg(Funcionario))
                   .toInt() > 0;
    } catch (const std::exception &e) {
        throw std::runtime_error(std::string("Erro ao Consulta Responsável.\r") + e.what());
    }
}
