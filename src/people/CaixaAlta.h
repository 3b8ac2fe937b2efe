#pragma once

class QLineEdit;

// Search boxes that are bound to no field still type in capitals, as the registry's own
// fields do (names are stored in upper case).
void forcaCaixaAlta(QLineEdit *edit);
