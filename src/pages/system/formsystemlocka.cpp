#include "pages/system/formsystemlocka.h"

#include "pages/standinface.h"

FormSystemLockA::FormSystemLockA(QWidget* parent)
    : CPage(parent)
{
    addStandInFace(this, QStringLiteral("面板解锁"));
}
