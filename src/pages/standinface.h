#pragma once

class QWidget;
class QLabel;
class QString;

// Framed title panel for a page whose controls are not laid out yet: keeps the
// page visible and recognisable inside the skinned window. Returns the label,
// which fills the page behind any child pages.
QLabel* addStandInFace(QWidget* page, const QString& title);
