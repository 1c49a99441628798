// The debug log of the B3SOIFD and B3SOIDD loads: the log of an instance
// ("b3soiddn.log", "b3soiddp.log", ...) is opened for appending at the
// start of its evaluation when debug > 3 and closed at its end. A line
// asked for at a level the instance's debug exceeds is written when the
// log is open and dropped otherwise; at debug 0 nothing is opened.
#pragma once

#include "devices/soi/common/b3soifd_eval.h"

#include <cstdio>

class B3SOIFDlog {
public:
    B3SOIFDlog(const B3SOIFDinstance* here, const char* path);
    ~B3SOIFDlog();
    B3SOIFDlog(const B3SOIFDlog&) = delete;
    B3SOIFDlog& operator=(const B3SOIFDlog&) = delete;

    bool open() const
    {
        return file_ != nullptr;
    }
    // Writes when the log is open and debug > level.
    [[gnu::format(printf, 3, 4)]] void line(int level, const char* format, ...);
    // The end of an evaluation (the currents, charges, stamps and the body
    // chain), rhs the instance's right-hand-side terms by local node;
    // then the log is closed.
    void finish(const B3SOIFDmodel* m, const CircuitRecord* c, bool selfHeat, const double* rhs);

private:
    const B3SOIFDinstance* here_;
    std::FILE* file_;
};
