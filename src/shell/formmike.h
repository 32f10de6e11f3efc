#pragma once

#include <QWidget>

// Frame of the microphone test page, to be filled in (its knobs, table and
// test-file button come with the page's own work). Not a model observer.
class FormMike : public QWidget
{
    Q_OBJECT
public:
    explicit FormMike(QWidget* parent = nullptr);
};
