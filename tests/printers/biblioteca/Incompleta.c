/* A library that lacks the driver's entry points. */
int iAcionarGaveta_DUAL_DarumaFramework(void)
{
    return 1;
}
