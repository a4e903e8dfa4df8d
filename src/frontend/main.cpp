/*
 * Passes the command line to RunFrontEnd and returns its exit code.
 */
#include "frontend/application.h"

int main(int argc, char** argv) { return vorlen::RunFrontEnd(argc, argv); }
