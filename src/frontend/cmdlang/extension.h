// Commands whose handlers live in the code-model layer, a library above the
// front end. The command table holds the forwarders below; the layer fills
// the pointers at start-up. While a pointer is null its command answers
// "%s: command is not implemented".
#pragma once

struct WordListNode;

extern void (*cp_codemodel_handler)(WordListNode* arguments);

void cp_codemodel_command(WordListNode* arguments);

extern void (*cp_eprint_handler)(WordListNode* arguments);

void cp_eprint_command(WordListNode* arguments);
