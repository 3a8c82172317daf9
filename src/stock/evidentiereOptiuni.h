#pragma once

class QWidget;

// Shows the ticked check boxes and radio buttons of the window in bold and
// the others in the normal font.
void evidentiazaOptiuniBifate(QWidget *fereastra);
