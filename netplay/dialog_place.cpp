// Stands in for the dialog placement until the dialogs exist.
#include "netplay/dialog_place.h"

void DialogPlace() {}
