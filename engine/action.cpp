// Stands in for the actions until they are built.
#include "engine/action.h"

void ActionInit() {}
void ActionFrame() {}
