/*
 * Forwards each of two commands to its handler through a pointer read at every call, so a handler
 * set later takes effect at once; without one, stderr gets the message.
 */
#include "frontend/cmdlang/extension.h"

#include <cstdio>

void (*cp_codemodel_handler)(WordListNode* arguments) = nullptr;

void cp_codemodel_command(WordListNode* arguments)
{
    if (!cp_codemodel_handler) {
        std::fprintf(stderr, "%s: command is not implemented\n", "codemodel");
        return;
    }
    cp_codemodel_handler(arguments);
}

void (*cp_eprint_handler)(WordListNode* arguments) = nullptr;

void cp_eprint_command(WordListNode* arguments)
{
    if (!cp_eprint_handler) {
        std::fprintf(stderr, "%s: command is not implemented\n", "eprint");
        return;
    }
    cp_eprint_handler(arguments);
}
