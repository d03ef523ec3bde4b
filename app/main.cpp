// The program's entry.
#include "UPrograma.h"

int main(int argc, char **argv)
{
    return ExecutarPrograma(argc, argv);
}
