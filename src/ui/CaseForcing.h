#pragma once

class QLineEdit;

// Turns letters to upper or lower case as they are typed, for boxes bound to no field
// (login, password and search boxes); bound boxes get the same from their binder.
void forceUpperCase(QLineEdit *edit);
void forceLowerCase(QLineEdit *edit);
