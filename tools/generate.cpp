// Command-line entry that regenerates Strawlot's committed pictures and icon into a folder.
#include "artwork.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    // Painting text-free pictures needs no screen; offscreen keeps this usable on build machines.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2 || args[1].startsWith('-')) {
        err << "usage: strawlot-assets ASSETS_DIR\n"
               "Writes the title pictures, the lying match and the icons into ASSETS_DIR.\n";
        return 2;
    }
    const QString outDir = args[1];
    if (!QDir().mkpath(outDir)) {
        err << "strawlot-assets: cannot create " << outDir << "\n";
        return 1;
    }
    const QString problem = strawlot::artwork::writeAll(outDir);
    if (!problem.isEmpty()) {
        err << "strawlot-assets: " << problem << "\n";
        return 1;
    }
    QTextStream out(stdout);
    for (const QString &file : strawlot::artwork::generatedFiles())
        out << QDir(outDir).filePath(file) << "\n";
    return 0;
}
