// skingen: draws every skin image listed in the manifest into an output folder,
// laid out by resource path (":/z9/Z9/tt.png" -> OUTDIR/z9/Z9/tt.png).
//
//   skingen MANIFEST OUTDIR [--preview SHEET.png]

#include "skinpainter.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>

// Sets up the application, reads the manifest, then paints and writes each entry in order,
// stopping at the first failure; the preview sheet is drawn only after every image was written.
int main(int argc, char* argv[])
{
    // Falls back to the offscreen platform when none is set, so the tool runs without a display;
    // this must precede the QGuiApplication constructor, which reads the variable.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = app.arguments();
    // Accepts exactly two arguments, or four with "--preview" third; anything else exits with
    // status 2, while manifest, paint and write failures exit with 1.
    if (args.size() != 3 && !(args.size() == 5 && args[3] == QLatin1String("--preview"))) {
        std::fprintf(stderr, "usage: skingen MANIFEST OUTDIR [--preview SHEET.png]\n");
        return 2;
    }
    QVector<SkinEntry> entries;
    QString error;
    if (!readManifest(args[1], &entries, &error)) {
        std::fprintf(stderr, "skingen: %s\n", qPrintable(error));
        return 1;
    }
    // A missing label font only warns; painting still goes on.
    if (skinFontFamily().isEmpty())
        std::fprintf(stderr, "skingen: warning: CJK font (WenQuanYi Micro Hei) not found, labels will not render\n");

    const QDir out(args[2]);
    QVector<QImage> images;
    for (const SkinEntry& e : entries) {
        const QImage image = paintSkin(e);
        if (image.isNull()) {
            std::fprintf(stderr, "skingen: %s: unknown kind '%s'\n", qPrintable(e.path), qPrintable(e.kind));
            return 1;
        }
        // mid(2) drops the ":/" prefix that readManifest requires, so ":/z9/Z9/tt.png" lands at
        // OUTDIR/z9/Z9/tt.png.
        const QString target = out.filePath(e.path.mid(2));
        QDir().mkpath(QFileInfo(target).absolutePath());
        // Names ending in ".ico", in any letter case, are written as ICO; every other name as PNG,
        // whatever its extension.
        const QByteArray format = e.path.endsWith(QLatin1String(".ico"), Qt::CaseInsensitive) ? "ICO" : "PNG";
        QImageWriter writer(target, format);
        if (!writer.write(image)) {
            std::fprintf(stderr, "skingen: cannot write %s: %s\n", qPrintable(target),
                         qPrintable(writer.errorString()));
            return 1;
        }
        // Keeps images index-aligned with entries, which previewSheet relies on for its captions.
        images.append(image);
    }
    if (args.size() == 5 && !previewSheet(entries, images).save(args[4])) {
        std::fprintf(stderr, "skingen: cannot write %s\n", qPrintable(args[4]));
        return 1;
    }
    return 0;
}
