/*
 * Hands the process arguments to runQuandel and returns its result.
 */
#include "QuandelMain.h"

int main(int argc, char** argv)
{
    return runQuandel(argc, argv);
}
