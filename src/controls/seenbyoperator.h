#pragma once

class QWidget;

// Whether the operator sees `w` and can click it: it is shown, lies (at least
// partly) inside what its ancestors show, and no other widget covers it.
bool seenByOperator(const QWidget* w);
