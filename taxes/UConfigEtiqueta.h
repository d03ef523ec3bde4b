// The label printer settings of one label family and sector: twelve keys in
// a group of the database's settings, shared by the sector, and the port,
// which belongs to the workstation: a name of its port table, kept in the
// local configuration file (section "Etiquetas", one key per group), so that
// no value of the shared database ever names a device.
#pragma once

#include "Etiqueta.h"

#include <QString>
#include <QStringList>

namespace data
{
class Connection;
}

struct TConfigEtiqueta {
    QString porta;
    int modelo = 0; // dev::ModeloEtiqueta
    int dpi = 0;    // dev::DpiEtiqueta
    int qtdeColunas = 3;
    int avanco = 600;
    int borda = 4;
    int intervalo = 3;
    int largura = 30;
    int altura = 20;
    int margemSuperior = 1;
    int margemEsquerda = 1;
    QString logoMarca;
    int temperatura = 10;

    // What the settings dialog shows for a group never saved.
    static TConfigEtiqueta PadraoDialogo(int qtdeColunas);
    // What the tax and parcel labels print with where a key is missing.
    static TConfigEtiqueta PadraoImpressao();

    // Each key of the group, `padrao`'s value where it is missing or empty;
    // the port from this workstation's file.
    static TConfigEtiqueta Ler(const QString &Grupo, const TConfigEtiqueta &padrao, data::Connection &Conexao);
    // Writes the database keys and commits them in one go (rolled back whole
    // on an error), then the port into the workstation's file.
    void Gravar(const QString &Grupo, data::Connection &Conexao) const;

    dev::ModeloEtiqueta Modelo() const;
    dev::DpiEtiqueta Dpi() const;
};

// The keys in the order they are written.
QStringList ChavesConfigEtiqueta();

// The workstation's port of a group; empty when none was chosen here.
QString PortaEtiqueta(const QString &Grupo);
void GravarPortaEtiqueta(const QString &Grupo, const QString &Porta);
// The port names this workstation offers: the usual local names and every
// name of its port table.
QStringList PortasEtiquetaDaEstacao();
