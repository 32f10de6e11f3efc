#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QVector>

// One line of the skin manifest.
struct SkinEntry {
    QString path;    // resource path, ":/..."
    int width = 0;
    int height = 0;
    QString kind;    // which painter draws it
    QString state;   // normal, hover, pressed, checked, on, off, ... ("-" when none)
    QString label;   // text drawn into the image (a literal \n in the manifest breaks the line)
    QColor colour;   // accent colour; invalid when the manifest says "-"
};

// Reads a tab-separated manifest. Returns false and fills *error on a malformed line.
bool readManifest(const QString& fileName, QVector<SkinEntry>* entries, QString* error);

// Family name of the CJK font used for labels (loaded from the system fonts if needed).
QString skinFontFamily();

// Draws one image at the entry's exact size. Returns a null image for an unknown kind.
QImage paintSkin(const SkinEntry& entry);

// Every image on one sheet, captioned, big ones scaled down; for looking at the skin.
QImage previewSheet(const QVector<SkinEntry>& entries, const QVector<QImage>& images);
