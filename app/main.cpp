/*
 * Decodes each argument as a file name and starts the window program.
 */
#include "Startup.h"
#include "io/FileName.h"

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(pw::decodeFileName(argv[i]));
    return pw::runPaneweaver(argv[0], arguments);
}
