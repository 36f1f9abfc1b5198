// frecuencias: the window of the flood-frequency analysis.

#include "program.h"

int main(int argc, char* argv[])
{
    return frecuencias::RunProgram(argc, argv);
}
