// Filling the visible page from the layer-name lines of an environment file.
#include "app/Form1.h"

void TForm1::Button4Click() {}

void TForm1::LoadJwfNames() {}
