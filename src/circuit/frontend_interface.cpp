/*
 * Holds the program's single front-end pointer, null until one is installed.
 */
#include "circuit/frontend_interface.h"

FrontEndInterface* activeFrontEnd = nullptr;
