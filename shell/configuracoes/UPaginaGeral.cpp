/*
 * Builds a form of check boxes and edits and moves their values between the widgets and two
 * stores: database settings reached with GetConfig and SetConfig, and an ini object that holds
 * just the backup flag. Carregar fills the widgets, and the two saving methods read them straight
 * back. Carregar therefore has to run before a save, or the constructor's initial states would
 * overwrite the stored settings. Group and key names are repeated in loading and saving and must
 * stay identical on both sides.
 */
#include "UPaginaGeral.h"

#include "CheckBoxEx.h"
#include "UConfig.h"
#include "UConfiguracoesLayout.h"
#include "UFuncoesBD.h"
#include "UGetSerial.h"
#include "UString.h"

#include <QTimeEdit>

using namespace cfglayout;

namespace
{

const QString kInfoGeral = QStringLiteral("InfoGeral");

// The support number the installation ships with (a deployment setting).
QString WhatsAppPadrao()
{
    // An unset variable gives a null string, so with no stored number the field starts out empty
    // and Validar will not accept it.
    return qEnvironmentVariable("ESCRITORIO_SUPORTE_WHATSAPP");
}

} // namespace

TPaginaGeral::TPaginaGeral(TfrmConfiguracoes &janela) : TPaginaConfiguracao(janela, "tsGeral")
{
    auto *f = new QFormLayout(this);
    edtSerial = Linha<TEditCaixaLivre>(f, QStringLiteral("Serial da maquina:"), "edtSerial");
    edtSerial->SetReadOnlyEx(true);
    const auto caixa = [&](const QString &legenda, const char *nome) {
        auto *c = Novo<TCheckBoxEx>(this, nome);
        c->setText(legenda);
        f->addRow(c);
        return c;
    };
    cbRecalcPrecoVenda = caixa(QStringLiteral("Recalcular preço de venda automaticamente"), "cbRecalcPrecoVenda");
    cbBloquearEstoqueNegativo = caixa(QStringLiteral("Bloquear estoque negativo"), "cbBloquearEstoqueNegativo");
    cbObrigadoSPED = caixa(QStringLiteral("Obrigado ao SPED"), "cbObrigadoSPED");
    cbBackup = caixa(QStringLiteral("Fazer backup apartir desse Terminal"), "cbBackup");
    cbEstoqueProducao = caixa(QStringLiteral("Calcular estoque da composição"), "cbEstoqueProducao");
    cbModuloProducao = caixa(QStringLiteral("Ativar módulo de produção"), "cbModuloProducao");
    cbScanntech = caixa(QStringLiteral("Ativar módulo de promoção Scanntech"), "cbScanntech");
    cbGeracaoAuto = caixa(QStringLiteral("Geração Automática do SPED"), "cbGeracaoAuto");
    cbObrigatoriedadeLote = caixa(QStringLiteral("Obrigatoriedade de informar Lote na Venda"), "cbObrigatoriedadeLote");
    // The row is hidden, but the box is still loaded and saved, so a stored ObrigatoriedadeLote
    // value survives a save from this page.
    MostrarLinha(f, cbObrigatoriedadeLote, false);
    edtHrUltimoCaixa = Linha<QTimeEdit>(f, QStringLiteral("Horário de fechamento do último caixa"), "edtHrUltimoCaixa");
    // Set before timeChanged is connected, so the range handler does not run during construction.
    edtHrUltimoCaixa->setTime(QTime(18, 0));
    MostrarLinha(f, edtHrUltimoCaixa, false);
    edtWhatsapp = Linha<TEditCaixaLivre>(f, QStringLiteral("Whatsapp suporte:"), "edtWhatsapp");
    // With a mask set, text() also returns the mask's brackets and dash, even when no digit was
    // typed. Validar and GravarBanco strip them for that reason.
    edtWhatsapp->setInputMask(QStringLiteral("(99) 9 9999-9999"));
    connect(cbEstoqueProducao, &QCheckBox::clicked, this, [this] { cbEstoqueProducaoClick(); });
    connect(edtHrUltimoCaixa, &QTimeEdit::timeChanged, this, [this] { edtHorarioFechaCaixaPropertiesChange(); });
}

void TPaginaGeral::Carregar()
{
    data::Connection &c = Conexao();
    // The default goes through the same text form as a stored value, so a single conversion back
    // to bool serves both cases.
    const auto logico = [&c](const QString &grupo, const char *chave, bool padrao) {
        return cfg::TextoParaLogico(
            GetConfig(grupo, QString::fromLatin1(chave), cfg::LogicoParaTexto(padrao), c).toString());
    };
    edtSerial->setText(GetSerialMaquina());
    cbRecalcPrecoVenda->setChecked(logico(kInfoGeral, "RecalcPrecoVenda", false));
    cbBloquearEstoqueNegativo->setChecked(logico(kInfoGeral, "BloquearEstoqueNegativo", true));
    cbObrigadoSPED->setChecked(logico(kInfoGeral, "ObrigadoSPEDA", true));
    cbGeracaoAuto->setChecked(logico(kInfoGeral, "SPEDAutomatico", false));
    cbObrigatoriedadeLote->setChecked(logico(kInfoGeral, "ObrigatoriedadeLote", false));
    cbScanntech->setChecked(logico(QStringLiteral("Scanntech"), "Ativado", false));
    cbBackup->setChecked(ConfigIni->BackupAutomatico());
    // These two settings are kept as "S" or "N" rather than as logical text. The comparison is
    // exact: a missing key, "N" or a lower-case "s" all read as off.
    const auto sn = [&c](const char *chave) {
        return GetConfig(QStringLiteral("Estoque"), QString::fromLatin1(chave), QStringLiteral("N"), c).toString() ==
               QLatin1String("S");
    };
    cbEstoqueProducao->setChecked(sn("CALCULAR_PRODUCAO_PROPRIA"));
    // Must come before MODULO_PRODUCAO is loaded, because it unchecks cbModuloProducao. The other
    // way round, the stored value would be lost on every load.
    cbEstoqueProducaoClick();
    cbModuloProducao->setChecked(sn("MODULO_PRODUCAO"));
    edtWhatsapp->setText(GetConfig(kInfoGeral, QStringLiteral("WhatsApp"), WhatsAppPadrao(), c).toString());
}

bool TPaginaGeral::Validar(TReturnBoolean &r)
{
    // A plain isEmpty() on the text would never be true here, since the mask characters are part
    // of it.
    if (RemoveCaracteresEspeciais(edtWhatsapp->text(), true).isEmpty())
        return Falhou(r, QStringLiteral("O número do WhatsApp não pode ser vazio."), edtWhatsapp);
    return true;
}

void TPaginaGeral::GravarArquivo(TConfigIni &cfg)
{
    cfg.SetBackupAutomatico(cbBackup->isChecked());
}

void TPaginaGeral::GravarBanco(TGravacaoConfiguracao &g)
{
    // Writes go through the connection handed in with the save, not through the page's own
    // Conexao().
    data::Connection &c = g.Conexao;
    SetConfig(kInfoGeral, QStringLiteral("RecalcPrecoVenda"), cbRecalcPrecoVenda->isChecked(), c);
    SetConfig(kInfoGeral, QStringLiteral("BloquearEstoqueNegativo"), cbBloquearEstoqueNegativo->isChecked(), c);
    SetConfig(kInfoGeral, QStringLiteral("ObrigadoSPEDA"), cbObrigadoSPED->isChecked(), c);
    SetConfig(kInfoGeral, QStringLiteral("SPEDAutomatico"), cbGeracaoAuto->isChecked(), c);
    SetConfig(kInfoGeral, QStringLiteral("ObrigatoriedadeLote"), cbObrigatoriedadeLote->isChecked(), c);
    SetConfig(QStringLiteral("Scanntech"), QStringLiteral("Ativado"), cbScanntech->isChecked(), c);
    // Counterpart of the "S" test in Carregar; writing the bool directly would not read back as
    // on.
    const auto sn = [](const QCheckBox *b) { return b->isChecked() ? QStringLiteral("S") : QStringLiteral("N"); };
    SetConfig(QStringLiteral("Estoque"), QStringLiteral("CALCULAR_PRODUCAO_PROPRIA"), sn(cbEstoqueProducao), c);
    SetConfig(QStringLiteral("Estoque"), QStringLiteral("MODULO_PRODUCAO"), sn(cbModuloProducao), c);
    SetConfig(kInfoGeral, QStringLiteral("WhatsApp"), RemoveCaracteresEspeciais(edtWhatsapp->text(), true), c);
}

// Clears the production module whenever the composition box is clicked, whether it was turned on
// or off, so the module has to be chosen again afterwards.
void TPaginaGeral::cbEstoqueProducaoClick()
{
    cbModuloProducao->setChecked(false);
}

// Clamps the time to 18:00 through 23:00: 17:30 becomes 18:00 and 23:30 becomes 23:00. setTime
// emits timeChanged again, but the second pass finds a time within the limits and ends there.
void TPaginaGeral::edtHorarioFechaCaixaPropertiesChange()
{
    const QTime t = edtHrUltimoCaixa->time();
    if (t < QTime(18, 0))
        edtHrUltimoCaixa->setTime(QTime(18, 0));
    else if (t > QTime(23, 0))
        edtHrUltimoCaixa->setTime(QTime(23, 0));
}
