#pragma once

// Prints a printing-shop order (tipografiedoc) on its form and shows the
// preview; `inPrevizualizare` is true while the preview is open. The user is
// told when the form cannot be made, and nothing is printed.
void tiparesteComandaTipografie(int idTipografieDoc, bool &inPrevizualizare);
