#include "rfmodule.h"

int RFModule(char*, int, FILE*)
{
    return 0;
}
