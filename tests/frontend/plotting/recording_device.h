// A display device for the graphics tests: it records every drawing call
// and stands as the current device while it lives. Its openGraph gives the
// graph a 6 x 14 font and the device's size, as the PostScript device does
// at scale 1.
#pragma once

#include "frontend/plotting/display.h"
#include "frontend/plotting/graph.h"

#include <string>
#include <vector>

// Stands in for a real display: the constructor fills a device row with functions that append to a
// list of calls and makes that row the current device, and the destructor puts the former one
// back. Drawing code runs unchanged, and a test reads the calls in order or picks them by op. The
// functions capture nothing and find the recorder through a static pointer, so only one recorder
// may live at a time. Fields that an op does not use stay 0 or empty.
struct RecordedCall {
    std::string op;  // "line", "arc", "text", "style", "color", "clear", "update", "open"
    int a = 0, b = 0, c = 0, d = 0;
    double start = 0, sweep = 0;
    std::string text;
};

class RecordingDevice {
public:
    explicit RecordingDevice(int width = 558, int height = 558, int styles = 9, int colors = 21)
    {
        row_ = display_device {};
        row_.name = "recorder";
        row_.width = width;
        row_.height = height;
        row_.lineStyleCount = styles;
        row_.colorCount = colors;
        row_.init = [] { return 0; };
        row_.openGraph = [](graph_record* g) {
            g->font_width = 6;
            g->font_height = 14;
            g->absolute_width = active_->row_.width;
            g->absolute_height = active_->row_.height;
            add("open");
            return 0;
        };
        row_.close = [] { return 0; };
        row_.clear = [] {
            add("clear");
            return 0;
        };
        row_.drawLine = [](int x1, int y1, int x2, int y2) {
            add("line", x1, y1, x2, y2);
            return 0;
        };
        row_.drawArc = [](int x, int y, int r, double start, double sweep) {
            add("arc", x, y, r, 0, start, sweep);
            return 0;
        };
        row_.drawText = [](const char* text, int x, int y) {
            add("text", x, y, 0, 0, 0, 0, text);
            return 0;
        };
        row_.setLinestyle = [](int s) {
            add("style", s);
            return 0;
        };
        row_.setColor = [](int c) {
            add("color", c);
            return 0;
        };
        row_.update = [] { return 0; };
        row_.input = disp_generic_input;
        row_.dataToScreen = disp_data_to_screen;
        saved_ = disp_current;
        disp_current = &row_;
        active_ = this;
    }
    ~RecordingDevice()
    {
        disp_current = saved_;
        active_ = nullptr;
    }
    // A copy would hold a row that disp_current does not point to, and its destructor would clear
    // active_ under the original.
    RecordingDevice(const RecordingDevice&) = delete;
    RecordingDevice& operator=(const RecordingDevice&) = delete;

    // Copies the matching calls in the order they were made, so the result outlasts a clear of
    // calls.
    std::vector<RecordedCall> of(const std::string& op) const
    {
        std::vector<RecordedCall> out;
        for (const RecordedCall& c : calls) {
            if (c.op == op)
                out.push_back(c);
        }
        return out;
    }
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const RecordedCall& c : of("text"))
            out.push_back(c.text);
        return out;
    }

    // Open to the tests, which can clear it to forget the calls of the set-up.
    std::vector<RecordedCall> calls;

private:
    // For an arc c is the radius and d stays 0; a text uses a and b for its position.
    static void add(const char* op, int a = 0, int b = 0, int c = 0, int d = 0, double start = 0, double sweep = 0,
                    const char* text = "")
    {
        RecordedCall call;
        call.op = op;
        call.a = a;
        call.b = b;
        call.c = c;
        call.d = d;
        call.start = start;
        call.sweep = sweep;
        call.text = text;
        active_->calls.push_back(call);
    }

    display_device row_;
    display_device* saved_ = nullptr;
    // Inline, so that all sources including this header share one pointer.
    static inline RecordingDevice* active_ = nullptr;
};
