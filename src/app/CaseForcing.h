#pragma once

class QLineEdit;

// Turns letters to upper or lower case as they are typed (name and password boxes).
void forceUpperCase(QLineEdit *edit);
void forceLowerCase(QLineEdit *edit);

// Enter in these boxes moves the focus to the next control instead of reaching the dialog.
void enterMovesFocus(QLineEdit *edit);
