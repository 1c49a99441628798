// The least and greatest value of a vector, for the plot driver, the
// incremental plot, the ASCII plot and the Fourier report.
#pragma once

struct vec_record;

// (least, greatest) over a real vector's values, or over a complex vector's
// real parts (real_part true) or imaginary parts (false). The scan starts
// from (+inf, -inf), so an empty vector gives that pair. The pair lives in
// one static buffer that the next call overwrites: callers copy it at once.
const double* vec_minmax(const vec_record* v, bool real_part);
