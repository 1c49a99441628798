// The graphics library: the plot driver, graphs and grids, the display
// devices with their file drivers (PostScript, HP-GL, plot(5)), the ASCII
// plot and the writers for outside programs. The front end reaches it only
// through its hooks record (frontend/vectors/plot_hooks.h), which
// plotting_install fills; start-up then calls disp_init (display.h) unless
// it runs in batch mode.
#pragma once

void plotting_install();

// Every graph, setting and device state back to its first value (tests).
void plotting_reset();
