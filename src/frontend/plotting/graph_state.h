// The drawing state that all graphs share: counters for the curves of the
// graph being built, the point characters and the last tick list text.
#pragma once

struct GraphDrawingState {
    int curveCount;        // curves added so far (legend placement)
    int linestyleCounter;  // the last line style (or point character) given
    int colorCounter;      // the last colour given
    char pointChars[128];
    char ticlistText[512];
};

extern GraphDrawingState gr_state;
