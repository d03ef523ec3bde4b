// Our label-printer component: keeps the model, resolution, port and heat,
// opens the port when activated, gathers the objects of one label and sends
// it in the model's language when asked to print. The port name goes through
// the workstation's port table, never straight to a path.
#pragma once

#include "Etiqueta.h"
#include "MapaPortas.h"

#include <QList>
#include <QString>
#include <memory>

namespace dev
{

class ImpressoraEtiqueta
{
public:
    ImpressoraEtiqueta() = default;
    ~ImpressoraEtiqueta();
    ImpressoraEtiqueta(const ImpressoraEtiqueta &) = delete;
    ImpressoraEtiqueta &operator=(const ImpressoraEtiqueta &) = delete;

    // Settings; they take effect at the next Ativar.
    QString Porta;
    ModeloEtiqueta Modelo = ModeloEtiqueta::Nenhum;
    DpiEtiqueta Dpi = DpiEtiqueta::Dpi203;
    int Temperatura = 10;
    bool LimparMemoria = false;
    MapaPortas Mapa;

    // Opens the port; throws ErroPorta (also for model "none").
    void Ativar();
    // Closes the port and drops an unprinted label; never throws.
    void Desativar();
    bool Ativo() const { return bool(m_porta); }
    // Rows counted from the bottom edge (PPLA) or from the top.
    bool OrigemInferior() const;

    void ImprimirTexto(double verticalMm, double horizontalMm, int fonte, int multH, int multV, const QString &texto);
    void ImprimirBarras(double verticalMm, double horizontalMm, double alturaMm, int barraLarga, int barraFina,
                        bool mostrarCodigo, const QString &codigo);
    // Sends the gathered label with its copies and feed and starts a new one.
    void Imprimir(int copias, int avanco);

    // The objects gathered since the last Imprimir (for the preview).
    const QList<ObjetoEtiqueta> &Objetos() const { return m_objetos; }

private:
    std::unique_ptr<dev::Porta> m_porta;
    std::unique_ptr<LinguagemEtiqueta> m_linguagem;
    QList<ObjetoEtiqueta> m_objetos;
};

} // namespace dev
