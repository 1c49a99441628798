// The three file devices of the display table: Encapsulated PostScript,
// HP-GL and the binary plot(5) format. Each writes one graph per file, in
// the order init (at DevSwitch), openGraph (the file named by the graph's
// device data), drawing, close (at the switch back).
#pragma once

struct graph_record;

// PostScript (monochrome with dash patterns, or in colour with the
// variable hcopypscolor).
int PS_Init();
int PS_NewViewport(graph_record* graph);
int PS_Close();
int PS_DrawLine(int x1, int y1, int x2, int y2);
int PS_Arc(int x0, int y0, int radius, double start, double sweep);
int PS_Text(const char* text, int x, int y);
int PS_SetLinestyle(int style);
int PS_SetColor(int color);
int PS_Update();

// HP-GL pen-plotter text.
int GL_Init();
int GL_NewViewport(graph_record* graph);
int GL_Close();
int GL_DrawLine(int x1, int y1, int x2, int y2);
int GL_Arc(int x0, int y0, int radius, double start, double sweep);
int GL_Text(const char* text, int x, int y);
int GL_SetLinestyle(int style);
int GL_SetColor(int color);
int GL_Update();

// plot(5) records.
int plot5_init();
int plot5_open_graph(graph_record* graph);
int plot5_close();
int plot5_draw_line(int x1, int y1, int x2, int y2);
int plot5_draw_arc(int x0, int y0, int radius, double start, double sweep);
int plot5_draw_text(const char* text, int x, int y);
int plot5_set_linestyle(int style);
int plot5_update();

// The settings each file device keeps between hardcopies, back to their
// first values (tests).
void ps_device_reset();
void gl_device_reset();
void plot5_device_reset();
