#pragma once
// What a clerk would see wrong in a window, checked at the fonts the machine
// really has: a label whose text does not fit it (cut), a label whose text
// runs under a control beside it (covered), a label or edit that sticks out
// of the panel holding it, a flat edit (no frame) whose background does not
// stand out from that panel. Show the window first.
#include <QStringList>

class QWidget;

namespace kolvar::test {

// One line per problem, naming the control; empty when the window looks right.
QStringList problemasDeAparencia(QWidget* janela);

}  // namespace kolvar::test
