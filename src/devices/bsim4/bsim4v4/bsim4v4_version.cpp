// The internal version of a BSIM4v4 model's version text.
#include "devices/bsim4/bsim4v4/bsim4v4_defs.h"

#include <cstring>

int BSIM4v4versionCode(const char* version)
{
    // Compared whole, in this order; no message for a text not listed.
    struct Name {
        const char* text;
        int code;
    };
    constexpr Name names[] = {
        { "4.2.1", 421 },
        { "4.21", 421 },
        { "4.3.0", 430 },
        { "4.30", 430 },
        { "4.3", 430 },
        { "4.4.0", 440 },
        { "4.40", 440 },
        { "4.4", 440 },
    };
    for (const Name& n : names) {
        if (version && std::strcmp(version, n.text) == 0)
            return n.code;
    }
    return 420;
}
