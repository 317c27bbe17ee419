// Stands in for the action groups until they are built.
#include "engine/action_group.h"

void ActionGroupInit() {}
