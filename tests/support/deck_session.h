// The program's front end inside a test process: the simulator's tables
// (SIMinit), the front end's record, the constant plot, a command session,
// and decks sourced from text exactly as the program sources them. Test
// helpers run command lines and look at the plots the runs make.
// Header-only, for the tests that link the front end.
#pragma once

#include "support/vector_plots.h"

#include "frontend/breaks/breakpoints.h"
#include "frontend/cmdlang/control.h"
#include "frontend/deck/source.h"
#include "frontend/runs/runs.h"
#include "frontend/simif/circuits.h"
#include "frontend/startup/startup.h"

#include "circuit/device.h"
#include "circuit/frontend_interface.h"
#include "circuit/siminterface.h"
#include "circuit/util/text.h"
#include "input/symtab.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

class DeckSession : public VectorSession {
public:
    DeckSession()
    {
        SIMinit();
        int32_t on = 1;
        cp_vset(&on, "brief", CP_BOOL);
    }
    ~DeckSession()
    {
        circ_list_free();
        db_reset();
        activeFrontEnd = nullptr;
        activeSimulator = nullptr;
        DEVlistRelease();
    }

    // Sources the deck as the program does with a deck file; standard
    // output and standard error of the sourcing are kept in out and err.
    void load(const std::string& text)
    {
        capture([&] { inp_source_deck(stream_of(text), false, nullptr); });
    }

    // Runs one command line; its output streams are kept as for load.
    void command(const std::string& line)
    {
        capture([&] { cp_evloop(line.c_str()); });
    }

    template <typename F>
    void capture(F&& work)
    {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        work();
        std::fflush(stdout);
        out = testing::internal::GetCapturedStdout() + output();
        err = testing::internal::GetCapturedStderr();
    }

    std::string out;
    std::string err;
};

// The first plot whose identifier is exactly id.
inline plot_record* plot_named(const char* id)
{
    for (plot_record* p = plot_first; p; p = p->pl_link) {
        if (std::string(p->pl_id) == id)
            return p;
    }
    return nullptr;
}

// The vector of that name in the plot (ignoring case), or null.
inline vec_record* vector_in(plot_record* plot, const char* name)
{
    for (vec_record* v = plot ? plot->pl_dvecs : nullptr; v; v = v->vr_next) {
        if (txt_equal_nocase(v->vr_name, name))
            return v;
    }
    return nullptr;
}

inline int vector_count(const plot_record* plot)
{
    int n = 0;
    for (const vec_record* v = plot ? plot->pl_dvecs : nullptr; v; v = v->vr_next)
        n++;
    return n;
}

// The RC step of the program tests: 1 kohm into 1 uF, tau = 1 ms.
inline const char* const rc_deck = "rc step\n"
                                   "V1 1 0 pulse(0 1 0 1n 1n 10m 20m)\n"
                                   "R1 1 2 1k\n"
                                   "C1 2 0 1u\n"
                                   ".tran 10u 5m\n"
                                   ".print tran v(2)\n"
                                   ".end\n";

// 9 V over 2k and 7k: V(2) = 7 V, 1 mA.
inline const char* const divider_deck = "divider\n"
                                        "V1 1 0 9\n"
                                        "R1 1 2 2k\n"
                                        "R2 2 0 7k\n"
                                        ".op\n"
                                        ".end\n";
