// The preset file beside the executable: window geometry, the environment
// file chosen last, the page chosen last and the 20 pages.
#include "app/Form1.h"

void TForm1::OpenDatFile() {
    Fmx = 50;
    Fmy = 50;
    Fmw = 480;
    Fmh = 320;
    P4w = 240;
    JFile.clear();
    LayN = 1;
}

void TForm1::SaveDatFile() {}
