// The six commands that draw or export vectors, all through plotit.
#pragma once

struct WordListNode;

void com_plot_driver(WordListNode* words);
void com_asciiplot_driver(WordListNode* words);
void com_hardcopy_driver(WordListNode* words);
void com_gnuplot_driver(WordListNode* words);
void com_wrdata_driver(WordListNode* words);
void com_xgraph_driver(WordListNode* words);
