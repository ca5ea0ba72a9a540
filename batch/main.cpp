#include "BatchOptions.h"
#include "BatchRun.h"
#include "app/Startup.h"
#include "config-paneweaver.h"
#include "platform/Application.h"

#include <iostream>

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const pw::batch::ParsedArguments parsed = pw::batch::parseArguments(args);

    if (std::holds_alternative<pw::batch::HelpRequest>(parsed)) {
        std::cout << pw::batch::usageText().toStdString();
        return 0;
    }
    if (std::holds_alternative<pw::batch::VersionRequest>(parsed)) {
        std::cout << "paneweaver-batch " << pw::config::kVersion << "\n";
        return 0;
    }
    if (const auto* e = std::get_if<pw::batch::UsageError>(&parsed)) {
        std::cerr << "paneweaver-batch: " << e->reason.toStdString() << "\n"
                  << "Try 'paneweaver-batch --help'.\n";
        return 2;
    }

    // No display is needed: the window is built and rendered off-screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    pw::Application app(argv[0]);
    prepareApplication();
    return pw::batch::runBatch(std::get<pw::batch::BatchOptions>(parsed), std::cout, std::cerr);
}
