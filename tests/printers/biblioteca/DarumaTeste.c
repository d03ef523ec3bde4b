/* A stand-in for the printer maker's library: the four entry points the
   driver calls. Each call is appended to the file named by DARUMA_TESTE_LOG
   (records end in 0x1E); statuses come from DARUMA_TESTE_BUSCAR,
   DARUMA_TESTE_IMPRIMIR and DARUMA_TESTE_BMP (1 when unset). */
#include <stdio.h>
#include <stdlib.h>

static int Status(const char *variavel)
{
    const char *s = getenv(variavel);
    return s ? atoi(s) : 1;
}

static void Registrar(const char *texto)
{
    const char *arquivo = getenv("DARUMA_TESTE_LOG");
    FILE *f = arquivo ? fopen(arquivo, "ab") : NULL;
    if (!f)
        return;
    fputs(texto, f);
    fputc(0x1E, f);
    fclose(f);
}

int eBuscarPortaVelocidade_DUAL_DarumaFramework(void)
{
    Registrar("buscar");
    return Status("DARUMA_TESTE_BUSCAR");
}

int iImprimirTexto_DUAL_DarumaFramework(const char *texto, int tamanho)
{
    (void)tamanho;
    Registrar(texto);
    return Status("DARUMA_TESTE_IMPRIMIR");
}

int iEnviarBMP_DUAL_DarumaFramework(const char *arquivo)
{
    Registrar(arquivo);
    return Status("DARUMA_TESTE_BMP");
}

int iAcionarGaveta_DUAL_DarumaFramework(void)
{
    Registrar("gaveta");
    return 1;
}
