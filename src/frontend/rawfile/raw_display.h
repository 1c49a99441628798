// The listing of the current plot's vectors, as display and let without
// words give it: the plot's title, name and date, then one line per vector
// (sorted by name unless nosort is set), through the pager.
#pragma once

// "There are no vectors currently active." when the current plot has none.
void raw_display_vectors();
