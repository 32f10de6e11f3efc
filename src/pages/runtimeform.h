#pragma once

class QDialog;
class QString;
class QWidget;

// Loads an embedded ".ui" form with `dialog` as its parent and makes it the
// whole of the dialog (in a vertical box layout); a form without a layout of
// its own keeps at least its drawn size. Null when the resource is missing;
// the dialog then has an empty layout.
QWidget* loadRuntimeForm(QDialog* dialog, const QString& resource);

// The child `name` of `dialog`; never null (a stand-in widget owned by the
// dialog when the form lacks it, so a damaged resource cannot crash a slot).
template<class T>
T* formChild(QDialog* dialog, const char* name);
