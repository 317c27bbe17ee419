// The program's entry point: hands over to the application shell. The command line is not read.
#include "engine/app_shell.h"

int main() { return AppMain(); }
