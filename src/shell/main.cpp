/*
 * Hands the whole run to kdsp::runKdsp and returns its status.
 */
#include "shell/startup.h"

int main(int argc, char* argv[])
{
    return kdsp::runKdsp(argc, argv);
}
