// Command-language initialisation and the general commands: the help
// family (general_help.cpp), option, state and quit (general_circuit.cpp),
// and echo, cdump, cd, dump, bug, version, aspice, jobs and rspice
// (general.cpp).
//
// cp_language_init, in this order: the lexer; the completion trees (unless
// completion is off); the variables program, prompt, noglob and brief; the
// aliases begin, endif, endwhile, endforeach, endrepeat, enddowhile and ?;
// the constant vectors (pi, e, boltz, ...) of the constant plot and the
// standard functions (max, min, vdb, vm, vp, gd, ...); the comment character '*' of command files; sourcepath and the system
// script spinit; the page sizes from the environment.
#pragma once

struct WordListNode;

void cp_language_init();

void com_echo(WordListNode* words);
void com_cdump(WordListNode* words);
void com_quit(WordListNode* words);
void com_cd(WordListNode* words);
void com_dump(WordListNode* words);
void com_option(WordListNode* words);
void com_state(WordListNode* words);
void com_bug(WordListNode* words);
// No words: the full banner (nothing in pipe mode), as start-up prints it;
// -s... the short banner, -f... the long one; any other text is compared
// with the version text.
void com_version(WordListNode* words);
// aspice and jobs; rspice.
void com_aspice(WordListNode* words);
void com_rspice(WordListNode* words);
// help and tutorial (the command help texts stand in for the
// documentation browser), oldhelp and newhelp.
void com_help(WordListNode* words);
void com_oldhelp(WordListNode* words);
void com_newhelp(WordListNode* words);

// Ends the program as quit does, with the given status; a batch run in
// which a card was reported as an error ends with 1 (ft_batch_exit_status).
[[noreturn]] void ft_quit(int status);

// Installs the hooks through which the variable store and the utilities
// reach the command language (start-up and tests call it).
void cp_install_hooks();
