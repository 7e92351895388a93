/*
 * Reads the port from the command line, starts the service and blocks until its server stops. The
 * exit code is 1 if the server couldn't listen.
 */
#include "DevService.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <csignal>
#include <cstdio>

// Serves the demo account on 127.0.0.1 (port 3000 unless told otherwise) until it is stopped.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-devservice"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local development service for the Velmora desktop client"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on."),
        QStringLiteral("port"), QStringLiteral("3000"));
    parser.addOption(portOption);
    // Needs the application object above. Help and unknown options end the program here, before a
    // port is opened.
    parser.process(app);

    velmora::dev::DevService service(parser.value(portOption).toInt());
    if (!service.isListening()) {
        std::fprintf(stderr, "velmora-devservice: port %s is not free\n", qPrintable(parser.value(portOption)));
        return 1;
    }
    std::printf("velmora-devservice: listening on http://127.0.0.1:%d/\n", service.port());
    // Output to a pipe is buffered, so without the flush a waiting program might not see the line
    // while the service runs.
    std::fflush(stdout);
    service.waitUntilStopped();
    return 0;
}
