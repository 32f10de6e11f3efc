#include "pages/runtimeform.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QUiLoader>
#include <QVBoxLayout>

QWidget* loadRuntimeForm(QDialog* dialog, const QString& resource)
{
    QWidget* form = nullptr;
    QFile file(resource);
    if (file.open(QIODevice::ReadOnly)) {
        QUiLoader loader;
        form = loader.load(&file, dialog);
        file.close();
    }
    auto* layout = new QVBoxLayout;
    if (form) {
        // A form whose widgets sit at fixed places has no layout to tell the
        // box its size: it would be squeezed to nothing. Its drawn size is
        // the least it needs.
        if (!form->layout())
            form->setMinimumSize(form->size());
        layout->addWidget(form);
    }
    dialog->setLayout(layout);
    return form;
}

template<class T>
T* formChild(QDialog* dialog, const char* name)
{
    if (T* w = dialog->findChild<T*>(QLatin1String(name)))
        return w;
    auto* standIn = new T(dialog);
    standIn->setObjectName(QLatin1String(name));
    standIn->hide();
    return standIn;
}

template QCheckBox* formChild<QCheckBox>(QDialog*, const char*);
template QGroupBox* formChild<QGroupBox>(QDialog*, const char*);
template QLineEdit* formChild<QLineEdit>(QDialog*, const char*);
template QPushButton* formChild<QPushButton>(QDialog*, const char*);
template QRadioButton* formChild<QRadioButton>(QDialog*, const char*);
template QTableWidget* formChild<QTableWidget>(QDialog*, const char*);
