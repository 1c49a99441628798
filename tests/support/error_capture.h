// The command error stream (current and standard, which the command loop
// restores) sent to a temporary file that a test reads back. Header-only,
// for the tests that link the front end.
#pragma once

#include "support/frontend_session.h"

#include "frontend/cmdlang/words.h"

#include <cstdio>
#include <string>

class ErrorCapture {
public:
    ErrorCapture()
    {
        errors_ = std::tmpfile();
        cp_std_err = cp_cur_err = errors_;
    }
    ~ErrorCapture()
    {
        cp_std_err = cp_cur_err = stderr;
        std::fclose(errors_);
    }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    // Everything written to the error stream so far; the file is emptied.
    std::string errors()
    {
        std::string text = take_temporary_text(&errors_);
        cp_std_err = cp_cur_err = errors_;
        return text;
    }

private:
    FILE* errors_ = nullptr;
};
