/*
 * Hands the command line to runMarlit2014 and returns its result as the exit code.
 */
#include "Marlit2014U.h"

int main(int argc, char** argv)
{
    return runMarlit2014(argc, argv);
}
