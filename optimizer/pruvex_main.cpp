// The program wpruvex: the serial optimizer.
#include "pruvex.h"

int main(int argc, char** argv)
{
    return PruvexMain(argc, argv);
}
