#include "Startup.h"

int main(int, char** argv)
{
    return runPaneweaver(argv[0]);
}
